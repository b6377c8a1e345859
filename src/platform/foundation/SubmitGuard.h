#pragma once

#include <memory>
#include <utility>

namespace platform {

// One request out at a time for an action that changes something on the server: a tap while the reply
// is still out sends nothing, whatever the HUD shows. The screen holds one per action:
//
//     if (!settling.begin()) return;
//     OVBaseReq::settle(..., settling.end(platform::guard(this, [..](bool ok, ...) { ... })));
//
// The block that end() returns opens the gate again before it runs, on a reply and on a failure alike;
// it stays safe to call after the holder is gone.
class SubmitGuard {
public:
    // False while an earlier request is out: the caller sends nothing.
    bool begin() {
        if (*m_busy) return false;
        *m_busy = true;
        return true;
    }
    bool busy() const { return *m_busy; }
    // For a request that was never sent after begin() (a check failed on the way).
    void cancel() { *m_busy = false; }

    template <typename Block>
    auto end(Block &&block) const {
        return [busy = m_busy, block = std::forward<Block>(block)](auto &&...args) mutable {
            *busy = false;
            block(std::forward<decltype(args)>(args)...);
        };
    }

private:
    std::shared_ptr<bool> m_busy = std::make_shared<bool>(false);
};

}  // namespace platform
