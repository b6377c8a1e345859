#include "uikit/VQPlaceholderContainer.h"

#include "platform/ui/ConstraintMaker.h"

#include <QEvent>
#include <QMouseEvent>

VQPlaceholderContainer::VQPlaceholderContainer(QWidget *parent) : View(parent) {
    setBackgroundColor(Qt::white);
    contentView_ = new platform::View(this);
    contentView_->setUserInteractionEnabled(true);
    // Unseen until the container lies in a view.
    contentView_->setAlpha(0);
}

void VQPlaceholderContainer::setPlaceHolderView(platform::View *view) {
    if (!view) return;
    if (placeHolderView_ && placeHolderView_ != view) placeHolderView_->removeFromSuperview();
    placeHolderView_ = view;
    contentView_->addSubview(view);
}

void VQPlaceholderContainer::setVq_containerTapHandle(std::function<void()> handle) {
    tapHandle_ = std::move(handle);
}

void VQPlaceholderContainer::vq_placeholderContainerTaped() {
    if (!tapHandle_) return;
    // The block may remove this overlay: run a copy.
    const std::function<void()> handle = tapHandle_;
    handle();
}

void VQPlaceholderContainer::prepareForReuse() {
    for (QWidget *child : contentView_->subviews())
        if (auto *view = qobject_cast<platform::View *>(child)) view->removeFromSuperview();
    placeHolderView_ = nullptr;
    platform::ConstraintMaker::remake(contentView_);
}

void VQPlaceholderContainer::setupConstraints() {
    const platform::EdgeInsets &inset = contentEdgeInsets_;
    platform::ConstraintMaker::remake(contentView_)
        .edges(anchors(), QMarginsF(inset.left, inset.top, inset.right, inset.bottom));
    if (placeHolderView_) platform::ConstraintMaker::remake(placeHolderView_).center(contentView_->anchors());
}

bool VQPlaceholderContainer::event(QEvent *event) {
    // Put into a view: cover it from its top-left corner and show the content.
    if (event->type() == QEvent::ParentChange) {
        if (auto *host = superview()) {
            setFrame(QRectF(0, 0, host->bounds().width(), host->bounds().height()));
            contentView_->setAlpha(1);
        }
    }
    return View::event(event);
}

void VQPlaceholderContainer::mousePressEvent(QMouseEvent *event) {
    // The cover takes every touch, so nothing under it reacts; only a set block answers.
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void VQPlaceholderContainer::mouseReleaseEvent(QMouseEvent *event) {
    event->accept();
    if (!pressed_) return;
    pressed_ = false;
    if (rect().contains(event->position().toPoint())) vq_placeholderContainerTaped();
}
