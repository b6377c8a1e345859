#include "platform/media/DecodeBudget.h"

#include "platform/media/ImageDecoder.h"
#include "support/EventLoop.h"
#include "support/HeldHeifDecoder.h"

#include <gtest/gtest.h>
#include <QThread>
#include <thread>
#include <vector>

using platform::media::DecodeBudget;
using platform::media::ImageDecoder;

// Pictures decoded on several threads at once take their share of the budget before they start: two at the
// pixel cap decode at once and a third waits for one of them to end; smaller ones do not wait.
TEST(DecodeBudget, DecodesInFlightStayWithinTheBudget) {
    EXPECT_EQ(DecodeBudget::bytes(), 2 * ImageDecoder::kMaxPixels * DecodeBudget::kBytesPerPixel);
    const struct {
        QSize claimed;
        int atOnce;
    } cases[] = {{{8192, 8192}, 2}, {{4096, 4096}, 3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.claimed.width());
        orvotest::HeldHeifDecoder heif(c.claimed);
        std::vector<std::thread> decodes;
        for (int i = 0; i < 3; ++i)
            decodes.emplace_back(
                [] { EXPECT_FALSE(ImageDecoder::decode(orvotest::HeldHeifDecoder::heic()).isNull()); });
        EXPECT_TRUE(orvotest::waitUntil([&] { return heif.decoding == c.atOnce; }));
        // Held, no decode ends: one more would only start past the budget.
        QThread::msleep(200);
        EXPECT_EQ(heif.decoding, c.atOnce);
        heif.release();
        for (std::thread &decode : decodes) decode.join();
        EXPECT_EQ(heif.mostAtOnce, c.atOnce);
    }
}
