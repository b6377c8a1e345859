/*
 * Moves a footer between Idle, Loading and NoMoreData, showing the text for each state and a
 * spinner while loading. Whenever a state or visibility change alters whether the footer counts in
 * the range, it asks the parent ScrollView to recompute. The ScrollView, a friend, calls
 * contentOffsetChanged on scrolling and dragEnded on release, and either may reach beginLoading.
 * beginLoading switches to Loading before running loadingBlock, so the block can call endLoading
 * straight away.
 */
#include "platform/ui/LoadMoreFooter.h"

#include "platform/ui/ScrollView.h"

namespace platform {

LoadMoreFooter::LoadMoreFooter(std::function<void()> block, Trigger trigger)
    : loadingBlock(std::move(block)), trigger_(trigger) {
    // With no parent yet, scrollView() is null here, so this only puts up the idle text.
    setState(State::Idle);
}

bool LoadMoreFooter::takesRoom() const {
    if (isHidden()) return false;
    // An automatic footer counts whenever it is shown; a PullPastEnd footer only while Loading, so
    // otherwise it sits outside the range.
    return trigger_ == Trigger::Automatic || state_ == State::Loading;
}

ScrollView *LoadMoreFooter::scrollView() const {
    return qobject_cast<ScrollView *>(parentWidget());
}

QString LoadMoreFooter::stateText() const {
    switch (state_) {
        case State::Idle:
            return QStringLiteral(u"上拉加载更多");
        case State::Loading:
            return QStringLiteral(u"正在加载…");
        case State::NoMoreData:
            return QStringLiteral(u"没有更多数据了");
    }
    return {};
}

void LoadMoreFooter::setState(State state) {
    // The old answer is kept so the view is told only when the footer's height enters or leaves
    // the range, e.g. PullPastEnd going Idle to Loading.
    const bool roomBefore = takesRoom();
    state_ = state;
    showStatus(stateText(), state == State::Loading ? Mark::Spinner : Mark::None);
    if (roomBefore != takesRoom())
        if (ScrollView *view = scrollView()) view->refreshViewsChanged();
}

void LoadMoreFooter::beginLoading() {
    // A second call while Loading does nothing; after NoMoreData, resetNoMoreData must come first.
    if (state_ != State::Idle || isHidden()) return;
    setState(State::Loading);
    if (loadingBlock) loadingBlock();
}

void LoadMoreFooter::endLoading() {
    // Only Loading goes back to Idle, so a late endLoading cannot undo NoMoreData.
    if (state_ == State::Loading) setState(State::Idle);
}

void LoadMoreFooter::endLoadingWithNoMoreData() {
    setState(State::NoMoreData);
}

void LoadMoreFooter::resetNoMoreData() {
    if (state_ == State::NoMoreData) setState(State::Idle);
}

void LoadMoreFooter::setVisible(bool visible) {
    // Read before the base call: visible == isHidden() means the call flips visibility, e.g.
    // hidden and setVisible(true).
    const bool changed = visible == isHidden();
    RefreshStatusView::setVisible(visible);
    if (changed)
        if (ScrollView *view = scrollView()) view->refreshViewsChanged();
}

void LoadMoreFooter::contentOffsetChanged() {
    ScrollView *view = scrollView();
    if (trigger_ == Trigger::PullPastEnd || state_ != State::Idle || isHidden() || !view) return;
    const double visibleHeight = view->bounds().height();
    const EdgeInsets inset = view->adjustedContentInset();
    // Short content is left to a pull (dragEnded); otherwise load once the footer is wholly in sight.
    if (view->contentSize().height() + view->contentInset().top <= visibleHeight) return;
    // E.g. content 1000, view 600, bottom inset 44: an offset of 444 gives 1044 >= 1044 and
    // loading begins.
    if (view->contentOffset().y() + visibleHeight >= view->contentSize().height() + inset.bottom)
        beginLoading();
}

void LoadMoreFooter::dragEnded() {
    ScrollView *view = scrollView();
    if (state_ != State::Idle || isHidden() || !view) return;
    if (trigger_ == Trigger::PullPastEnd) {
        // The end is the farthest the content goes without the footer; the footer must be wholly out.
        if (view->contentOffset().y() >= view->maximumContentOffset().y() + kHeight - 0.5) beginLoading();
        return;
    }
    // Tall content under the automatic trigger loads through contentOffsetChanged, not on release.
    if (view->contentSize().height() + view->contentInset().top > view->bounds().height()) return;
    if (view->contentOffset().y() > view->minimumContentOffset().y()) beginLoading();
}

}  // namespace platform
