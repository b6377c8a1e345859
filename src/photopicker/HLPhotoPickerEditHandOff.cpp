#include "photopicker/HLPhotoPickerEditHandOff.h"

#include "photopicker/HLPhotoPickerHelper.h"
#include "platform/foundation/Guard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "uikit/UIView+HLProgressHUD.h"

using platform::photos::PhotoEditorViewController;

HLPhotoPickerEditHandOff::HLPhotoPickerEditHandOff(HLPhotoPickerDoneStep::Picker picker,
                                                   platform::Image image)
    : QObject(picker.screen), picker_(std::move(picker)), image_(std::move(image)) {}

void HLPhotoPickerEditHandOff::bottomBarDidClickEditBtn(const std::shared_ptr<HLPhotoPickerManager> &manager,
                                                        const HLPhotoPickerDoneStep::Picker &picker) {
    if (manager->selectedList.isEmpty() || !picker.screen) return;
    HLPhotoPickerHelper::getPhotoOriginalImage(
        manager->selectedList.first(),
        platform::guard(picker.screen.data(), [picker](const platform::Image &image, const HLPhotoItemPtr &) {
            auto *handOff = new HLPhotoPickerEditHandOff(picker, image);
            platform::ViewController *editor =
                PhotoEditorViewController::make(image, platform::photos::PhotoEditorSettings{}, handOff);
            if (platform::NavigationController *stack = picker.screen->navigationController())
                stack->pushViewController(editor, true);
        }));
}

void HLPhotoPickerEditHandOff::photoEditorDidFinish(platform::ViewController *,
                                                    const platform::photos::PhotoEditorResult &result) {
    const HLPhotoPickerDoneStep::Picker picker = picker_;
    if (picker.screen) {
        if (picker.isPush && picker.screen->navigationController())
            picker.screen->navigationController()->popViewController(true);
        else
            picker.screen->dismissViewController(true);
    }
    send(picker, result.editedImage.isNull() ? image_ : result.previewImage);
    deleteLater();
}

void HLPhotoPickerEditHandOff::photoEditorDidCancel(platform::ViewController *) {
    deleteLater();
}

void HLPhotoPickerEditHandOff::photoPickerPreviewDidSendEdit(const HLPhotoPickerDoneStep::Picker &picker,
                                                             const platform::Image &image) {
    send(picker, image);
}

void HLPhotoPickerEditHandOff::send(const HLPhotoPickerDoneStep::Picker &picker,
                                    const platform::Image &image) {
    if (!picker.delegateOwner || !picker.delegate ||
        !picker.delegate->implements(HLPhotoPickerPicListVCDelegate::FinishEditPhoto))
        return;
    const HLEditPhotoItem edited = HLEditPhotoItem::factoryEditImageModel(image);
    // A picture without its file is no result: the caller would upload nothing.
    if (edited.editPath.isEmpty()) {
        hl_showError(platform::Window::keyWindow(), QStringLiteral("有1项处理失败"), 2.0);
        return;
    }
    picker.delegate->photoPickerFinishEditPhoto(edited);
}
