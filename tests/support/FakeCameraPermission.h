#pragma once

#include "platform/scan/CameraPermission.h"

#include <functional>
#include <vector>

namespace orvotest {

// The camera permission a test sets, installed as the shared one for its life. Requests wait for
// answer(), which by default comes from another thread, as the phone's does.
class FakeCameraPermission : public platform::scan::CameraPermission {
public:
    FakeCameraPermission() { setShared(this); }
    ~FakeCameraPermission() override { setShared(nullptr); }
    FakeCameraPermission(const FakeCameraPermission &) = delete;
    FakeCameraPermission &operator=(const FakeCameraPermission &) = delete;

    int status = kNotDetermined;
    int requestCount = 0;

    int authorizationStatus() const override { return status; }
    void requestAccess(std::function<void(bool granted)> answer) override;

    // Answers every waiting request; the status becomes authorised or denied.
    void answer(bool granted, bool fromOtherThread = true);
    bool hasPendingRequest() const { return !pending_.empty(); }

private:
    std::vector<std::function<void(bool)>> pending_;
};

}  // namespace orvotest
