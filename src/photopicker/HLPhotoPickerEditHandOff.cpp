/*
 * Hands a chosen picture to the photo editor and carries the result back. openEditor loads the
 * item's original on a pool thread. On the screen it then creates a hand-off object, a child of
 * that screen, which is given to the editor and keeps the loaded picture. When the editor
 * finishes, the stored callback gets the result and that picture; finishing or cancelling deletes
 * the hand-off. The bar's edit path closes the picker and passes the edited or untouched picture
 * to send, which reports to the caller only if the caller implements the edit hook and the
 * picture's file was written.
 */
#include "photopicker/HLPhotoPickerEditHandOff.h"

#include "photopicker/HLPhotoPickerHelper.h"
#include "platform/foundation/Guard.h"
#include "platform/foundation/Scheduler.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "uikit/UIView+HLProgressHUD.h"
#include "uikit/UIViewController+HLOnTop.h"

using platform::photos::PhotoEditorViewController;

// Parented to the screen, so Qt deletes it with the screen if the editor never reports back.
HLPhotoPickerEditHandOff::HLPhotoPickerEditHandOff(platform::ViewController *screen, platform::Image image,
                                                   Finished finished)
    : QObject(screen), image_(std::move(image)), finished_(std::move(finished)) {}

void HLPhotoPickerEditHandOff::openEditor(const HLPhotoItemPtr &item, platform::ViewController *screen,
                                          Finished finished) {
    // A null item or screen opens nothing.
    if (!item || !screen) return;
    auto open =
        platform::guard(screen, [screen, finished](const platform::Image &image, const HLPhotoItemPtr &) {
            // A picture that failed to load opens nothing and creates no hand-off.
            if (image.isNull()) return;
            auto *handOff = new HLPhotoPickerEditHandOff(screen, image, finished);
            platform::ViewController *editor =
                PhotoEditorViewController::make(image, platform::photos::PhotoEditorSettings{}, handOff);
            // A picture kept in the cloud comes after a download: the person may have moved on.
            hl_pushIfOnTop(screen, editor);
        });
    // The original is asked for synchronously, so it is decoded on the asking thread: a pool thread, never
    // the screen's.
    platform::dispatch::global(
        [item, open = std::move(open)] { HLPhotoPickerHelper::getPhotoOriginalImage(item, open); });
}

void HLPhotoPickerEditHandOff::bottomBarDidClickEditBtn(const std::shared_ptr<HLPhotoPickerManager> &manager,
                                                        const HLPhotoPickerDoneStep::Picker &picker) {
    // An empty selection or a screen that is already gone opens no editor.
    if (manager->selectedList.isEmpty() || !picker.screen) return;
    // Only the first chosen item is edited.
    openEditor(manager->selectedList.first(), picker.screen,
               [picker](const platform::photos::PhotoEditorResult &result, const platform::Image &given) {
                   if (picker.screen) {
                       if (picker.isPush && picker.screen->navigationController())
                           picker.screen->navigationController()->popViewController(true);
                       else
                           picker.screen->dismissViewController(true);
                   }
                   // With no edited image, the originally loaded picture is sent instead. The
                   // picker is captured by value, so a gone screen skips the closing step but the
                   // send still runs.
                   send(picker, result.editedImage.isNull() ? given : result.previewImage);
               });
}

void HLPhotoPickerEditHandOff::photoEditorDidFinish(platform::ViewController *,
                                                    const platform::photos::PhotoEditorResult &result) {
    // finished may be empty; the hand-off is deleted either way.
    if (finished_) finished_(result, image_);
    deleteLater();
}

void HLPhotoPickerEditHandOff::photoEditorDidCancel(platform::ViewController *) {
    deleteLater();
}

// The previewer's edited send goes through the same caller and file checks.
void HLPhotoPickerEditHandOff::photoPickerPreviewDidSendEdit(const HLPhotoPickerDoneStep::Picker &picker,
                                                             const platform::Image &image) {
    send(picker, image);
}

void HLPhotoPickerEditHandOff::send(const HLPhotoPickerDoneStep::Picker &picker,
                                    const platform::Image &image) {
    HLPhotoPickerPicListVCDelegate *caller = picker.delegate.get();
    // A caller that is gone, or one without the edit hook, gets nothing and no error is shown.
    if (!caller || !caller->implements(HLPhotoPickerPicListVCDelegate::FinishEditPhoto)) return;
    const HLEditPhotoItem edited = HLEditPhotoItem::factoryEditImageModel(image);
    // A picture without its file is no result: the caller would upload nothing.
    if (edited.editPath.isEmpty()) {
        hl_showError(platform::Window::keyWindow(), QStringLiteral("有1项处理失败"), 2.0);
        return;
    }
    caller->photoPickerFinishEditPhoto(edited);
}
