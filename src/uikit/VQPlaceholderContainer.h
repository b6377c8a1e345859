#pragma once

#include "platform/ui/EdgeInsets.h"
#include "platform/ui/View.h"

#include <QPointer>
#include <functional>

// The white cover that a placeholder overlay lays over a view: a content view inside the insets, the
// placeholder centred in it, and a tap that runs the block when one is set. One container serves a
// view for as long as its overlay shows; showing again replaces what it holds.
class VQPlaceholderContainer : public platform::View {
    Q_OBJECT
public:
    explicit VQPlaceholderContainer(QWidget *parent = nullptr);

    platform::View *contentView() const { return contentView_; }
    QWidget *placeHolderView() const { return placeHolderView_; }
    // Nothing for an absent view; otherwise the earlier placeholder view goes.
    void setPlaceHolderView(platform::View *view);
    platform::EdgeInsets contentEdgeInsets() const { return contentEdgeInsets_; }
    void setContentEdgeInsets(const platform::EdgeInsets &insets) { contentEdgeInsets_ = insets; }

    const std::function<void()> &vq_containerTapHandle() const { return tapHandle_; }
    // The tap reacts exactly while a block is set.
    void setVq_containerTapHandle(std::function<void()> handle);
    bool isTapEnabled() const { return bool(tapHandle_); }
    void vq_placeholderContainerTaped();

    // Empties the content view and drops every constraint of the container and the content view.
    void prepareForReuse();
    // The content view inside the insets; the placeholder view centred in it.
    void setupConstraints();

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    platform::View *contentView_ = nullptr;
    QPointer<platform::View> placeHolderView_;
    platform::EdgeInsets contentEdgeInsets_;
    std::function<void()> tapHandle_;
    bool pressed_ = false;
};
