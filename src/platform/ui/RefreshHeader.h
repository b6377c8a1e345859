#pragma once

#include "platform/ui/RefreshStatusView.h"

#include <functional>

namespace platform {

class ScrollView;

// The pull-to-refresh header above a scroll view's content. Pulled down past its own height and
// released, it starts refreshing: it stays in sight and runs refreshingBlock until endRefreshing().
class RefreshHeader : public RefreshStatusView {
    Q_OBJECT
public:
    enum class State { Idle, Pulling, Refreshing };
    static constexpr double kHeight = 54;

    explicit RefreshHeader(std::function<void()> refreshingBlock = {});

    State state() const { return state_; }
    bool isRefreshing() const { return state_ == State::Refreshing; }
    // Brings the header into sight as if pulled and runs the block; nothing when already refreshing.
    void beginRefreshing();
    void endRefreshing();
    // What the header says in its present state.
    QString stateText() const;

    std::function<void()> refreshingBlock;

private:
    friend class ScrollView;
    ScrollView *scrollView() const;
    // While a drag goes on: pulling far enough arms the header, pushing back disarms it.
    void followDrag();
    // The drag ended: an armed header starts refreshing.
    void dragEnded();
    void setState(State state);

    State state_ = State::Idle;
};

}  // namespace platform
