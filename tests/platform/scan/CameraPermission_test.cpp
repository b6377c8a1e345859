#include "support/FakeCameraPermission.h"
#include "support/ScopedEnvironment.h"

#include "platform/scan/CameraPermission.h"

#include <gtest/gtest.h>
#include <QThread>

using platform::scan::CameraPermission;

namespace {

// Without frame files the answer depends on the machine's cameras, which the tests leave alone (the
// test main sets ORVO_CAMERA_FRAMES so that no test wakes the multimedia back end).
TEST(CameraPermission, FramePicturesCountAsSomethingToCapture) {
    const orvotest::ScopedEnvironment frames("ORVO_CAMERA_FRAMES", "");
    EXPECT_EQ(CameraPermission::shared().authorizationStatus(), CameraPermission::kAuthorized);
    bool granted = false;
    CameraPermission::shared().requestAccess([&](bool answer) { granted = answer; });
    EXPECT_TRUE(granted);
}

TEST(CameraPermission, TheFakeSaysAnyStateAndAnswersLaterFromAnotherThread) {
    orvotest::FakeCameraPermission fake;
    fake.status = 7;
    EXPECT_EQ(CameraPermission::shared().authorizationStatus(), 7);

    fake.status = CameraPermission::kNotDetermined;
    QThread *answeredOn = nullptr;
    bool granted = true;
    CameraPermission::shared().requestAccess([&](bool answer) {
        granted = answer;
        answeredOn = QThread::currentThread();
    });
    EXPECT_EQ(fake.requestCount, 1);
    EXPECT_EQ(answeredOn, nullptr);
    fake.answer(false);
    EXPECT_FALSE(granted);
    EXPECT_NE(answeredOn, QThread::currentThread());
    EXPECT_EQ(CameraPermission::shared().authorizationStatus(), CameraPermission::kDenied);
}

}  // namespace
