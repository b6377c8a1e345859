#include "platform/ui/WaitedCall.h"

#include "platform/foundation/Scheduler.h"
#include "platform/ui/ProgressHUD.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace platform {

namespace {

// What a turn of the main thread has started and shown so far. A call's ending is a turn of its own,
// which belongs to that call.
struct Turn {
    std::vector<std::weak_ptr<WaitedCall>> calls;
    QList<QPointer<ProgressHUD>> waits;
    WaitedCall *ending = nullptr;
};

Turn &turn() {
    static Turn current;
    return current;
}

// The next turn starts afresh.
void closeTurnLater() {
    static bool queued = false;
    if (std::exchange(queued, true)) return;
    dispatch::mainQueue([] {
        queued = false;
        turn().calls.clear();
        turn().waits.clear();
    });
}

bool sameCall(const std::weak_ptr<WaitedCall> &a, const std::weak_ptr<WaitedCall> &b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

void WaitedCall::hideLeftWaits(const QList<QPointer<ProgressHUD>> &waits, const std::weak_ptr<WaitedCall> &ended) {
    for (const QPointer<ProgressHUD> &hud : waits) {
        // A HUD that went, took a result or began another wait since is not this call's to hide.
        if (!hud || hud->isFinished() || !hud->isWaiting()) continue;
        const bool mine =
            std::ranges::any_of(hud->calls_, [&](const auto &held) { return sameCall(held, ended); });
        if (mine && !hud->waitsForCall()) hud->hideAnimated(true);
    }
}

std::shared_ptr<WaitedCall> WaitedCall::start() {
    std::shared_ptr<WaitedCall> call(new WaitedCall);
    if (!dispatch::isMainThread()) return call;
    Turn &now = turn();
    for (const QPointer<ProgressHUD> &hud : std::as_const(now.waits)) call->join(hud);
    if (now.ending)
        for (const QPointer<ProgressHUD> &hud : std::as_const(now.ending->waits_)) call->join(hud);
    now.calls.push_back(call);
    closeTurnLater();
    return call;
}

std::shared_ptr<WaitedCall> WaitedCall::startFromEnding() {
    if (!dispatch::isMainThread() || !turn().ending) return nullptr;
    return start();
}

WaitedCall::~WaitedCall() {
    if (ended_ || waits_.isEmpty()) return;
    if (dispatch::isMainThread()) {
        end();
        return;
    }
    // Dropped on another thread (by an upload's worker): its waits hear of it on the main thread.
    dispatch::mainQueue([waits = waits_, ended = weak_from_this()] { hideLeftWaits(waits, ended); });
}

void WaitedCall::join(ProgressHUD *hud) {
    if (!hud || hud->isFinished() || !hud->isWaiting()) return;
    const std::weak_ptr<WaitedCall> me = weak_from_this();
    for (const std::weak_ptr<WaitedCall> &held : hud->calls_)
        if (sameCall(held, me)) return;
    hud->calls_.push_back(me);
    waits_.append(hud);
}

void WaitedCall::waitShown(ProgressHUD *hud) {
    Turn &now = turn();
    for (const std::weak_ptr<WaitedCall> &started : now.calls)
        if (const std::shared_ptr<WaitedCall> call = started.lock(); call && !call->ended_) call->join(hud);
    if (now.ending) now.ending->join(hud);
    now.waits.append(hud);
    closeTurnLater();
}

void WaitedCall::end(const std::function<void()> &ending) {
    if (std::exchange(ended_, true)) return;
    if (ending) {
        // What the ending starts and shows is this call's, not the turn's that it interrupts.
        struct OwnTurn {
            Turn outer;
            ~OwnTurn() {
                turn() = std::move(outer);
                closeTurnLater();
            }
        } own{std::exchange(turn(), Turn{{}, {}, this})};
        ending();
    }
    hideLeftWaits(std::exchange(waits_, {}), weak_from_this());
}

}  // namespace platform
