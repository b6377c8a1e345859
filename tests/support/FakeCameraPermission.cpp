/*
 * Keeps camera requests until answer() runs them in the order they came.
 */
#include "FakeCameraPermission.h"

#include <thread>

namespace orvotest {

void FakeCameraPermission::requestAccess(std::function<void(bool granted)> answer) {
    ++requestCount;
    pending_.push_back(std::move(answer));
}

void FakeCameraPermission::answer(bool granted, bool fromOtherThread) {
    status = granted ? kAuthorized : kDenied;
    // The list is taken out first, so a callback that asks again waits for the next answer().
    auto waiting = std::move(pending_);
    pending_.clear();
    for (auto &block : waiting) {
        if (!block) continue;
        if (fromOtherThread) {
            // Each callback runs on another thread, but the join means all have run before
            // answer() returns.
            std::thread([&block, granted] { block(granted); }).join();
        } else {
            block(granted);
        }
    }
}

}  // namespace orvotest
