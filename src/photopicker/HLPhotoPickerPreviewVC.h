#pragma once

#include "photopicker/HLPhotoItem.h"
#include "photopicker/HLPhotoPickerPreviewVCDelegate.h"
#include "platform/ui/ViewController.h"

#include <QPointer>
#include <memory>

class HLPhotoPickerManager;

// The previewer of the chosen items, as far as the grid needs it: what it is opened with and whom it
// reports to. Its pages, strip and bar come later.
class HLPhotoPickerPreviewVC : public platform::ViewController {
    Q_OBJECT
public:
    explicit HLPhotoPickerPreviewVC(QObject *parent = nullptr) : ViewController(parent) {}

    void setDelegate(HLPhotoPickerPreviewVCDelegate *delegate);
    HLPhotoPickerPreviewVCDelegate *delegate() const;
    void setModelArray(const QList<HLPhotoItemPtr> &items) { modelArray_ = items; }
    const QList<HLPhotoItemPtr> &modelArray() const { return modelArray_; }
    void setManager(const std::shared_ptr<HLPhotoPickerManager> &manager) { manager_ = manager; }
    const std::shared_ptr<HLPhotoPickerManager> &manager() const { return manager_; }
    void setCurrentModelIndex(qsizetype index) { currentModelIndex_ = index; }
    qsizetype currentModelIndex() const { return currentModelIndex_; }

protected:
    void viewDidLoad() override;

private:
    QList<HLPhotoItemPtr> modelArray_;
    std::shared_ptr<HLPhotoPickerManager> manager_;
    qsizetype currentModelIndex_ = 0;
    HLPhotoPickerPreviewVCDelegate *delegate_ = nullptr;
    QPointer<QObject> delegateObject_;
    bool delegateIsObject_ = false;
};
