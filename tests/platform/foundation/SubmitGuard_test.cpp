/*
 * Tests SubmitGuard, which lets one request out at a time: begin() refuses while a reply is
 * pending, end() wraps the reply handler, and calling that wrapper, even with false, or calling
 * cancel() before end() reopens it.
 */
#include "platform/foundation/SubmitGuard.h"

#include <functional>
#include <gtest/gtest.h>

using platform::SubmitGuard;

TEST(SubmitGuard, OneRequestUntilItsReplyOrFailureComesBack) {
    SubmitGuard gate;
    std::vector<std::function<void(bool)>> out;
    int replies = 0;
    auto tap = [&] {
        // A refused begin() sends nothing, so taps two and three add no entry.
        if (!gate.begin()) return;
        out.push_back(gate.end([&](bool) { ++replies; }));
    };
    tap();
    tap();
    tap();
    ASSERT_EQ(out.size(), 1u) << "taps while the reply is out send nothing";
    EXPECT_TRUE(gate.busy());
    // The wrapped handler still runs on failure, which is why replies ends at 1.
    out.back()(false);
    EXPECT_FALSE(gate.busy()) << "a failure opens the gate too";
    tap();
    EXPECT_EQ(out.size(), 2u);
    EXPECT_EQ(replies, 1);
}

TEST(SubmitGuard, ACancelledStartAndAReplyAfterTheHolderIsGone) {
    // Declared outside the block so the wrapper outlives the guard that made it.
    std::function<void()> late;
    {
        SubmitGuard gate;
        ASSERT_TRUE(gate.begin());
        gate.cancel();
        ASSERT_TRUE(gate.begin()) << "nothing was sent, so the next tap goes out";
        late = gate.end([] {});
    }
    late();  // the holder is gone: the reply must not touch freed memory
}
