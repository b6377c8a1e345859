#pragma once

#include "photopicker/HLPhotoPickerDoneStep.h"
#include "platform/photos/PhotoEditorViewController.h"

#include <functional>

// The edit road: one picture opens in the photo editor on a screen's stack. The grid's edit button
// sends the edited picture, written as PNG, to the caller; the previewer decides for itself. Lives as a
// child of the screen that opened the editor.
class HLPhotoPickerEditHandOff : public QObject, public platform::photos::PhotoEditorDelegate {
    Q_OBJECT
public:
    // The editor's result and the picture it was given.
    using Finished =
        std::function<void(const platform::photos::PhotoEditorResult &, const platform::Image &)>;

    static void bottomBarDidClickEditBtn(const std::shared_ptr<HLPhotoPickerManager> &manager,
                                         const HLPhotoPickerDoneStep::Picker &picker);
    // An edit finished elsewhere (the previewer) reaches the caller the same way.
    static void photoPickerPreviewDidSendEdit(const HLPhotoPickerDoneStep::Picker &picker,
                                              const platform::Image &image);
    // Asks for the item's original picture and pushes the editor on it over the screen; a failed
    // request opens nothing. A cancel leaves closing to the editor.
    static void openEditor(const HLPhotoItemPtr &item, platform::ViewController *screen, Finished finished);

    void photoEditorDidFinish(platform::ViewController *editor,
                              const platform::photos::PhotoEditorResult &result) override;
    void photoEditorDidCancel(platform::ViewController *editor) override;

private:
    HLPhotoPickerEditHandOff(platform::ViewController *screen, platform::Image image, Finished finished);
    static void send(const HLPhotoPickerDoneStep::Picker &picker, const platform::Image &image);

    platform::Image image_;
    Finished finished_;
};
