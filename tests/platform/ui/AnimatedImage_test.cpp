#include "support/ClockFixture.h"

#include "platform/media/DecodeBudget.h"
#include "platform/ui/AnimatedImage.h"
#include "platform/ui/ImageView.h"
#include "support/EventLoop.h"
#include "support/HeldHeifDecoder.h"
#include "support/HostilePictures.h"

#include <QBuffer>
#include <atomic>
#include <thread>
#include <vector>

using platform::AnimatedImage;
using platform::ImageView;
using platform::media::DecodeBudget;

namespace {

// A 1 x 1 GIF of two frames, red then blue, a tenth of a second each, looping.
QByteArray twoFrameGif() {
    return QByteArray::fromHex(
        "474946383961"                                          // GIF89a
        "010001008100 00"                                       // 1 x 1, a global table of four colours
        "ff0000 0000ff 000000 000000"                           // red, blue
        "21ff0b4e45545343415045322e300301000000"                // loop for ever
        "21f90400 0a00 0000 2c0000000001000100 00 02024401 00"  // frame 1: 10 cs, colour 0
        "21f90400 0a00 0000 2c0000000001000100 00 02024c01 00"  // frame 2: 10 cs, colour 1
        "3b");
}

QColor colourOf(const platform::Image &image) {
    return image.bitmap().pixelColor(0, 0);
}

TEST(AnimatedImageTest, AGifGivesItsFramesInOrderAndTheirLength) {
    const AnimatedImage gif = AnimatedImage::decode(twoFrameGif());
    ASSERT_EQ(gif.frames.size(), 2u);
    EXPECT_EQ(colourOf(gif.frames[0]), QColor(Qt::red));
    EXPECT_EQ(colourOf(gif.frames[1]), QColor(Qt::blue));
    EXPECT_DOUBLE_EQ(gif.duration, 0.2);
    EXPECT_EQ(colourOf(gif.firstFrame()), QColor(Qt::red));

    // A still picture is one frame; bytes that are no picture are none.
    QImage still(4, 4, QImage::Format_ARGB32);
    still.fill(Qt::green);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    still.save(&buffer, "PNG");
    EXPECT_EQ(AnimatedImage::decode(png).frames.size(), 1u);
    EXPECT_TRUE(AnimatedImage::decode("not a picture").isNull());
    EXPECT_TRUE(AnimatedImage::decode(QByteArray()).firstFrame().isNull());
}

// The frames come from the picture decoder, within its bounds: bytes of a kind it refuses give none,
// however Qt itself would read them.
TEST(AnimatedImageTest, OnlyPicturesTheDecoderTakesGiveFrames) {
    const QByteArray jpeg = orvotest::manyScanJpeg(2, 16);
    const int n = int(jpeg.size());
    const struct {
        const char *name;
        QByteArray bytes;
    } refused[] = {
        {"a vector picture", orvotest::svgz()},
        {"a TIFF of JPEG strips on one JPEG", orvotest::tiff(7, jpeg, {{0, n}, {0, n}, {0, n}})},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(AnimatedImage::decode(c.bytes).isNull());
    }
    EXPECT_EQ(AnimatedImage::decode(orvotest::tiff(7, jpeg, {{0, n}})).frames.size(), 1u);
}

// A GIF's frames are decoded within the budget of the decodes in flight, as a still picture is: while a
// HEIC picture at the pixel cap takes all of it, the GIF waits.
TEST(AnimatedImageTest, AGifWaitsForTheDecodeBudget) {
    orvotest::HeldHeifDecoder heif({8192, 8192});
    std::vector<std::thread> threads;
    threads.emplace_back([] { platform::AnimatedImage::decode(orvotest::HeldHeifDecoder::heic()); });
    EXPECT_TRUE(orvotest::waitUntil([&] { return heif.decoding == 1; }));
    std::atomic<size_t> frames{0};
    threads.emplace_back([&frames] { frames = AnimatedImage::decode(twoFrameGif()).frames.size(); });
    EXPECT_TRUE(orvotest::waitUntil([&] { return DecodeBudget::waiting() == 1 || frames != 0; }));
    EXPECT_EQ(frames, 0u) << "the GIF was decoded past the budget";
    EXPECT_EQ(DecodeBudget::waiting(), 1);
    heif.release();
    for (std::thread &thread : threads) thread.join();
    EXPECT_EQ(frames, 2u);
}

class AnimatedImageViewTest : public orvotest::ClockFixture {};

TEST_F(AnimatedImageViewTest, TheViewPlaysTheFramesUntilAnotherPictureReplacesThem) {
    ImageView view;
    const AnimatedImage gif = AnimatedImage::decode(twoFrameGif());
    view.setAnimatedImage(gif);
    EXPECT_TRUE(view.isAnimating());
    EXPECT_EQ(colourOf(view.image()), QColor(Qt::red));  // the first frame is the picture
    EXPECT_EQ(view.animationFrame(), 0);
    clock.advance(0.1);
    EXPECT_EQ(view.animationFrame(), 1);
    clock.advance(0.1);
    EXPECT_EQ(view.animationFrame(), 0);  // over and over
    EXPECT_EQ(view.animatedImage().frames.size(), 2u);

    // Back to the first frame as a still: the animation is gone.
    view.setImage(gif.firstFrame());
    EXPECT_FALSE(view.isAnimating());
    EXPECT_TRUE(view.animatedImage().isNull());
    EXPECT_TRUE(view.animationImages().empty());
    clock.advance(1);
    EXPECT_EQ(colourOf(view.image()), QColor(Qt::red));
}

}  // namespace
