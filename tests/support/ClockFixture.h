#pragma once

#include "platform/foundation/VirtualClock.h"

#include <gtest/gtest.h>

namespace orvotest {

// Installs a virtual clock for the duration of a test: time moves only through clock.advance().
class ClockFixture : public ::testing::Test {
protected:
    void SetUp() override { platform::Scheduler::install(&clock); }
    void TearDown() override { platform::Scheduler::install(nullptr); }

    platform::VirtualClock clock;
};

}  // namespace orvotest
