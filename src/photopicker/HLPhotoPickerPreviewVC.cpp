#include "photopicker/HLPhotoPickerPreviewVC.h"

void HLPhotoPickerPreviewVC::setDelegate(HLPhotoPickerPreviewVCDelegate *delegate) {
    delegate_ = delegate;
    delegateObject_ = dynamic_cast<QObject *>(delegate);
    delegateIsObject_ = delegateObject_ != nullptr;
}

HLPhotoPickerPreviewVCDelegate *HLPhotoPickerPreviewVC::delegate() const {
    if (delegateIsObject_ && !delegateObject_) return nullptr;
    return delegate_;
}

void HLPhotoPickerPreviewVC::viewDidLoad() {
    view()->setBackgroundColor(Qt::black);
    setTitle(QStringLiteral("%1/%2").arg(currentModelIndex_ + 1).arg(modelArray_.size()));
}
