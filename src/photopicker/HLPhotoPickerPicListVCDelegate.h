#pragma once

#include "photopicker/HLEditPhotoItem.h"
#include "photopicker/HLPhotoItem.h"

#include <QList>

// What the picker hands its caller. Every method is optional: only those named by implementedMethods()
// are sent.
class HLPhotoPickerPicListVCDelegate {
public:
    enum Method {
        FinishSelectPhotos = 1,
        FinishSelectPhotosWithoutOperation = 2,
        FinishEditPhoto = 4,
    };

    virtual ~HLPhotoPickerPicListVCDelegate() = default;

    virtual int implementedMethods() const = 0;
    bool implements(Method method) const { return implementedMethods() & method; }

    virtual void photoPickerFinishSelectPhotos(const QList<HLPhotoItemPtr> &) {}
    virtual void photoPickerFinishSelectPhotosWithoutOperation(const QList<HLPhotoItemPtr> &, bool) {}
    virtual void photoPickerFinishEditPhoto(const HLEditPhotoItem &) {}
};
