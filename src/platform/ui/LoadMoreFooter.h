#pragma once

#include "platform/ui/RefreshStatusView.h"

#include <functional>

namespace platform {

class ScrollView;

// The load-more footer below a scroll view's content. It starts loading by itself when the content is
// scrolled until the footer is wholly in sight (or, with content shorter than the view, when the
// content is pulled up and let go), runs loadingBlock, and waits for endLoading(). After
// endLoadingWithNoMoreData() it only says so. A hidden footer takes no room and never loads.
// A footer made with Trigger::PullPastEnd waits below the content instead and loads only when a drag
// pulls it wholly into sight past the end and lets go; it takes room only while loading.
class LoadMoreFooter : public RefreshStatusView {
    Q_OBJECT
public:
    enum class State { Idle, Loading, NoMoreData };
    enum class Trigger { Automatic, PullPastEnd };
    static constexpr double kHeight = 44;

    explicit LoadMoreFooter(std::function<void()> loadingBlock = {}, Trigger trigger = Trigger::Automatic);

    Trigger trigger() const { return trigger_; }
    // The footer's height counts in the scroll view's range.
    bool takesRoom() const;

    State state() const { return state_; }
    bool isLoading() const { return state_ == State::Loading; }
    // Runs the block; nothing while loading, after "no more data" or while hidden.
    void beginLoading();
    void endLoading();
    void endLoadingWithNoMoreData();
    void resetNoMoreData();
    QString stateText() const;

    void setVisible(bool visible) override;

    std::function<void()> loadingBlock;

private:
    friend class ScrollView;
    ScrollView *scrollView() const;
    // The content moved: start loading when the footer has come wholly into sight.
    void contentOffsetChanged();
    // A drag ended: short content pulled up starts loading.
    void dragEnded();
    void setState(State state);

    State state_ = State::Idle;
    Trigger trigger_ = Trigger::Automatic;
};

}  // namespace platform
