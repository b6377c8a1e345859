#pragma once

#include "photopicker/HLPhotoPickerDoneStep.h"
#include "platform/photos/PhotoEditorViewController.h"

// The edit button's road: the first chosen picture opens in the photo editor on the picker's stack, and
// the edited picture, written as PNG, goes to the caller. Lives as a child of the picker screen.
class HLPhotoPickerEditHandOff : public QObject, public platform::photos::PhotoEditorDelegate {
    Q_OBJECT
public:
    static void bottomBarDidClickEditBtn(const std::shared_ptr<HLPhotoPickerManager> &manager,
                                         const HLPhotoPickerDoneStep::Picker &picker);
    // An edit finished elsewhere (the previewer) reaches the caller the same way.
    static void photoPickerPreviewDidSendEdit(const HLPhotoPickerDoneStep::Picker &picker,
                                              const platform::Image &image);

    void photoEditorDidFinish(platform::ViewController *editor,
                              const platform::photos::PhotoEditorResult &result) override;
    void photoEditorDidCancel(platform::ViewController *editor) override;

private:
    HLPhotoPickerEditHandOff(HLPhotoPickerDoneStep::Picker picker, platform::Image image);
    static void send(const HLPhotoPickerDoneStep::Picker &picker, const platform::Image &image);

    HLPhotoPickerDoneStep::Picker picker_;
    platform::Image image_;
};
