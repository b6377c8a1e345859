/*
 * Turns the scroll view's drags into the header's three states, and shows each state as text with
 * a mark. The scroll view calls followDrag on every offset change and dragEnded on release.
 * beginRefreshing and endRefreshing change the room the header takes, through refreshViewsChanged.
 */
#include "platform/ui/RefreshHeader.h"

#include "platform/ui/ScrollView.h"

namespace platform {

RefreshHeader::RefreshHeader(std::function<void()> block) : refreshingBlock(std::move(block)) {
    setState(State::Idle);
}

ScrollView *RefreshHeader::scrollView() const {
    return qobject_cast<ScrollView *>(parentWidget());
}

QString RefreshHeader::stateText() const {
    switch (state_) {
        case State::Idle:
            return QStringLiteral(u"下拉刷新");
        case State::Pulling:
            return QStringLiteral(u"松开刷新");
        case State::Refreshing:
            return QStringLiteral(u"正在刷新…");
    }
    return {};
}

void RefreshHeader::setState(State state) {
    state_ = state;
    // Indexed by the State value, so the order must match the enum: Idle shows a down arrow,
    // Pulling an up arrow, Refreshing the spinner.
    const Mark marks[] = {Mark::ArrowDown, Mark::ArrowUp, Mark::Spinner};
    showStatus(stateText(), marks[int(state)]);
}

void RefreshHeader::beginRefreshing() {
    if (isRefreshing()) return;
    setState(State::Refreshing);
    // The state is set first, because the refreshed range reads isRefreshing. Its minimum offset
    // then includes the header's height, so moving there brings the header into sight.
    if (ScrollView *view = scrollView()) {
        view->refreshViewsChanged();
        if (!view->isDragging()) view->setContentOffset(view->minimumContentOffset());
    }
    if (refreshingBlock) refreshingBlock();
}

void RefreshHeader::endRefreshing() {
    if (!isRefreshing()) return;
    setState(State::Idle);
    if (ScrollView *view = scrollView()) view->refreshViewsChanged();
}

void RefreshHeader::followDrag() {
    ScrollView *view = scrollView();
    if (isRefreshing() || !view || !view->isDragging()) return;
    // With no top inset, the header arms once the offset passes -54. With the scroll view's
    // half-strength rubber band, the finger must pull more than 108 for that.
    const bool armed = view->contentOffset().y() < view->minimumContentOffset().y() - kHeight;
    if (armed != (state_ == State::Pulling)) setState(armed ? State::Pulling : State::Idle);
}

void RefreshHeader::dragEnded() {
    if (state_ == State::Pulling) beginRefreshing();
}

}  // namespace platform
