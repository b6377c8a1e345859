/*
 * Declares the pager's top bar, which owns its label and two buttons as child views and hands taps
 * on them to blocks its owner installs.
 */
#pragma once

#include "platform/ui/View.h"

#include <functional>

namespace platform {
class Button;
class Label;
}  // namespace platform

// The chosen-pictures pager's top bar: back, a title, delete.
class HLPhotoPreviewChooseNavView : public platform::View {
    Q_OBJECT
public:
    explicit HLPhotoPreviewChooseNavView(const QString &title, QWidget *parent = nullptr);

    QString title() const { return title_; }
    void setTitle(const QString &title);
    bool hideRightBtn() const { return hideRightBtn_; }
    void setHideRightBtn(bool hide);

    // Each setter replaces the previous block. The click methods call a block only when one is
    // set, and they can also be called directly to act as a tap.
    void setDidClickBackBtnBlock(std::function<void()> block) { didClickBackBtnBlock_ = std::move(block); }
    void setDidClickRightBtnBlock(std::function<void()> block) { didClickRightBtnBlock_ = std::move(block); }

    void didClickBackBtn();
    void didClickRightBtn();

    platform::Label *titleLabel() const { return titleLabel_; }
    platform::Button *backBtn() const { return backBtn_; }
    platform::Button *rightBtn() const { return rightBtn_; }

    void layoutSubviews() override;

private:
    platform::Label *titleLabel_;
    platform::Button *backBtn_;
    platform::Button *rightBtn_;
    QString title_;
    // Mirrors the last setHideRightBtn call; it starts false, matching the visible button.
    bool hideRightBtn_ = false;
    std::function<void()> didClickBackBtnBlock_;
    std::function<void()> didClickRightBtnBlock_;
};
