#pragma once

#include "platform/ui/EdgeInsets.h"
#include "platform/ui/FrameAnimation.h"
#include "platform/ui/LoadMoreFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/View.h"

#include <QPointer>
#include <functional>

namespace platform {

class ScrollView;

// What a scroll view tells its owner. Every hook is optional.
struct ScrollViewDelegate {
    std::function<void(ScrollView *)> didScroll;
    std::function<void(ScrollView *)> willBeginDragging;
    // willDecelerate is false when a released drag stops where it is (or springs back into range), and
    // true when it goes on moving (a paging view settling on a page).
    std::function<void(ScrollView *, bool willDecelerate)> didEndDragging;
    // The movement that followed a released drag has come to rest.
    std::function<void(ScrollView *)> didEndDecelerating;
};

// A view whose subviews lie on a content plane larger than itself; the content offset says which part
// shows. Subview frames are in content coordinates. Dragging (mouse or touch) and the wheel scroll it;
// a drag may pull the content past its ends when it bounces, and springs back on release.
class ScrollView : public View {
    Q_OBJECT
public:
    explicit ScrollView(QWidget *parent = nullptr);
    explicit ScrollView(const QRectF &frame, QWidget *parent = nullptr);
    ~ScrollView() override;

    QSizeF contentSize() const { return contentSize_; }
    void setContentSize(const QSizeF &size);
    QPointF contentOffset() const { return boundsOrigin(); }
    // Moves at once; `animated` is accepted for callers that ask for it, the list simply arrives.
    void setContentOffset(const QPointF &offset, bool animated = false);
    EdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(const EdgeInsets &inset);
    // The content inset plus the room that a refreshing header and a shown load-more footer take.
    EdgeInsets adjustedContentInset() const;
    QPointF minimumContentOffset() const;
    QPointF maximumContentOffset() const;
    // Scrolls the least distance that makes rect (content coordinates) visible.
    void scrollRectToVisible(const QRectF &rect, bool animated = false);

    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }
    bool bounces() const { return bounces_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    // Lets a drag move the content up and down even when it fits in the view (pull to refresh needs it).
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool bounce) { alwaysBounceVertical_ = bounce; }
    bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
    void setAlwaysBounceHorizontal(bool bounce) { alwaysBounceHorizontal_ = bounce; }
    bool isDragging() const { return dragging_; }
    // A paging view stops only on multiples of its own size: a released drag settles on the nearest
    // page, then reports that it came to rest.
    bool isPagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool enabled) { pagingEnabled_ = enabled; }
    bool isDecelerating() const { return deceleration_.isRunning(); }
    static constexpr double kPageSettleDuration = 0.3;

    // The pull-to-refresh header and the load-more footer; the scroll view owns them, nullptr removes.
    RefreshHeader *refreshHeader() const { return header_; }
    void setRefreshHeader(RefreshHeader *header);
    LoadMoreFooter *loadMoreFooter() const { return footer_; }
    void setLoadMoreFooter(LoadMoreFooter *footer);

    ScrollViewDelegate scrollDelegate;

    // A drag, from the first movement past the touch slop to the release; positions are in this
    // view's own coordinates. The shared drag tracker calls these.
    virtual bool shouldBeginDrag(Qt::Orientation orientation, const QPointF &start) const;
    virtual void dragBegan(const QPointF &start, Qt::Orientation orientation);
    virtual void dragMoved(const QPointF &position);
    virtual void dragEnded();

protected:
    // The nearest offset inside the scrollable range.
    QPointF clamped(const QPointF &offset) const;
    // Moves the content offset, and a drag's starting point with it, by the height content above the
    // visible part grew by: what is on screen stays under the finger.
    void shiftContentOffset(const QPointF &by);
    // After a reload shrank the content: moves back inside the range unless a drag or a settle holds it.
    // False when the offset stayed, so the caller lays out what it shows itself.
    bool moveIntoRange();
    // The visible part moved: place what depends on it. Runs before the delegate hears of it.
    virtual void contentOffsetDidChange();
    void layoutSubviews() override;
    void wheelEvent(QWheelEvent *event) override;
    void childEvent(QChildEvent *event) override;

private:
    friend class RefreshHeader;
    friend class LoadMoreFooter;

    bool canScroll(Qt::Orientation orientation) const;
    QPointF rubberBanded(const QPointF &offset) const;
    void applyOffset(const QPointF &offset);
    void placeRefreshViews();
    void refreshViewsChanged();
    void settleOnPage();

    QSizeF contentSize_;
    EdgeInsets contentInset_;
    bool scrollEnabled_ = true;
    bool bounces_ = true;
    bool alwaysBounceVertical_ = false;
    bool alwaysBounceHorizontal_ = false;
    bool dragging_ = false;
    bool pagingEnabled_ = false;
    FrameAnimation deceleration_;
    QPointF dragStart_;
    QPointF dragStartOffset_;
    QPointer<RefreshHeader> header_;
    QPointer<LoadMoreFooter> footer_;
};

}  // namespace platform
