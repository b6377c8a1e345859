#pragma once

#include "photopicker/HLPhotoItem.h"
#include "platform/ui/Image.h"

// What the previewer tells the screen that opened it. Every call is optional: only those named by
// implementedMethods() are sent.
class HLPhotoPickerPreviewVCDelegate {
public:
    enum Method {
        DidPop = 1,
        DidClickOriginalBtn = 2,
        DidClickSendBtn = 4,
        DidSendEdit = 8,
        DownLoadICloudAssetCompletePhoto = 16,
    };

    virtual ~HLPhotoPickerPreviewVCDelegate() = default;

    virtual int implementedMethods() const = 0;
    bool implements(Method method) const { return implementedMethods() & method; }

    virtual void photoPickerPreviewDidPop() {}
    virtual void photoPickerPreviewDidClickOriginalBtn() {}
    virtual void photoPickerPreviewDidClickSendBtn() {}
    virtual void photoPickerPreviewDidSendEdit(const platform::Image &) {}
    virtual void photoPickerPreviewDownLoadICloudAssetCompletePhoto(const HLPhotoItemPtr &) {}
};
