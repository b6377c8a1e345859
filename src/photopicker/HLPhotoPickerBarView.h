#pragma once

#include "photopicker/HLPhotoPickerBarViewDelegate.h"
#include "photopicker/HLPhotoPickerConfig.h"
#include "platform/foundation/WeakDelegate.h"
#include "platform/ui/View.h"

#include <memory>

namespace platform {
class Button;
class Label;
}  // namespace platform

// The bar under the grid and the previewer: preview, edit, original size and send with the count.
// It decides nothing: its owner tells it the counts, and it reports taps.
class HLPhotoPickerBarView : public platform::View {
    Q_OBJECT
public:
    HLPhotoPickerBarView(const QRectF &frame, bool preViewBtnHidden, bool isEditEnable,
                         std::shared_ptr<HLPhotoPickerConfig> config, QWidget *parent = nullptr);

    void refreshBarViewStateWithAllListCount(qint64 allCount, qint64 photoCount, qint64 videoCount,
                                             bool photoEditable, bool videoEditable);
    void configOriginalBtnSelected(bool selected);
    void canEdit(bool enabled);

    // Held weakly: a delegate that is a QObject is dropped when it goes.
    HLPhotoPickerBarViewDelegate *delegate() const;
    void setDelegate(HLPhotoPickerBarViewDelegate *delegate);
    std::shared_ptr<HLPhotoPickerConfig> config() const { return config_.lock(); }

    platform::Button *preViewBtn() const { return preViewBtn_; }
    platform::Button *editBtn() const { return editBtn_; }
    platform::Button *originalBtn() const { return originalBtn_; }
    platform::Button *doneBtn() const { return doneBtn_; }
    platform::Label *countLabel() const { return countLabel_; }
    platform::View *doneLine() const { return doneLine_; }

    void layoutSubviews() override;

private:
    void commonInitWithPreViewBtnHidden(bool preViewBtnHidden, bool isEditEnable);
    platform::Button *makeFilledButton(const QString &title);
    void popCount();

    platform::Button *preViewBtn_ = nullptr;
    platform::Button *editBtn_ = nullptr;
    platform::Button *originalBtn_ = nullptr;
    platform::Button *doneBtn_ = nullptr;
    platform::Label *countLabel_ = nullptr;
    platform::View *doneLine_ = nullptr;
    platform::View *separator_ = nullptr;
    std::weak_ptr<HLPhotoPickerConfig> config_;
    platform::WeakDelegate<HLPhotoPickerBarViewDelegate> delegate_;
    bool preViewBtnHidden_ = false;
};
