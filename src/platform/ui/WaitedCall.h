#pragma once

#include <QList>
#include <QPointer>
#include <functional>
#include <memory>

namespace platform {

class ProgressHUD;

// A call that a waiting HUD waits for: a request, an upload, any work that ends in a later turn. A HUD
// shown waiting in the turn a call starts waits for it, and so does a HUD that waits for the call whose
// ending starts it (one wait across chained calls). Once every call a waiting HUD waits for has ended,
// the HUD hides, unless what ended them put a result on it; a notice shown above it changes nothing.
// Main thread; a call started on another thread is waited for by nothing, and one dropped on another
// thread ends on the main thread.
class WaitedCall : public std::enable_shared_from_this<WaitedCall> {
public:
    // The call starts now.
    static std::shared_ptr<WaitedCall> start();
    // Inside a call's ending, a call started now that the ending's waits also wait for: what the
    // ending opens for an answer (a question) keeps the wait until it is answered. Null elsewhere.
    static std::shared_ptr<WaitedCall> startFromEnding();
    // A call dropped without end() ends then.
    ~WaitedCall();
    WaitedCall(const WaitedCall &) = delete;
    WaitedCall &operator=(const WaitedCall &) = delete;

    // Runs the call's ending (what its answer, failure or cancel reaches) as part of the call, then ends
    // it: calls that the ending starts join the call's waits. Once ended, end() runs nothing.
    void end(const std::function<void()> &ending = {});
    bool hasEnded() const { return ended_; }

private:
    friend class ProgressHUD;
    WaitedCall() = default;
    // The HUD now waits: for the calls started in this turn and those whose ending runs.
    static void waitShown(ProgressHUD *hud);
    void join(ProgressHUD *hud);
    // Hides those of the waits that waited for the ended call and wait for nothing else.
    static void hideLeftWaits(const QList<QPointer<ProgressHUD>> &waits, const std::weak_ptr<WaitedCall> &ended);

    bool ended_ = false;
    QList<QPointer<ProgressHUD>> waits_;
};

}  // namespace platform
