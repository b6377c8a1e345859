// A HEIC file's main picture judged from its boxes alone, before any decoder sees the file.
#include "platform/media/ImageDecoder.h"
#include "platform/media/heic/HeifBoxes.h"

#include "support/ConsoleLog.h"
#include "support/HeicFiles.h"
#include "support/HeicWriter.h"

#include <gtest/gtest.h>

using platform::media::ImageDecoder;

namespace {

class HeifBoxes : public ::testing::Test {
protected:
    void SetUp() override {
        if (!orvotest::HeicWriter::available()) GTEST_SKIP() << "this libheif has no HEVC encoder";
        ASSERT_FALSE(good.isEmpty());
    }
    const QByteArray good = orvotest::redHeic();
};

}  // namespace

// A main picture derived from an item the file does not hold is refused from the boxes, before any decoder
// sees it; what cameras and libheif's encoder write passes.
TEST_F(HeifBoxes, AMainPictureMadeOfPicturesTheFileDoesNotHoldIsRefusedFromItsBoxes) {
    const QByteArray aborting = orvotest::heicOnWhichLibheifAborts();
    const QByteArray grid = orvotest::HeicWriter::encodeClaimingGrid({321, 241}, {321, 241});
    QImage picture(1200, 900, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    QByteArray looping = grid;  // the grid made a source of itself
    const qsizetype dimg = looping.indexOf("dimg");
    ASSERT_GT(dimg, 0);
    looping[dimg + 9] = looping[dimg + 5];  // its one source: the grid's own number
    looping[dimg + 8] = looping[dimg + 4];
    const struct {
        const char *file;
        QByteArray bytes;
        bool whole;
    } cases[] = {
        {"a picture", good, true},
        {"a grid", grid, true},
        {"a picture with a thumbnail", orvotest::HeicWriter::encode(picture, 320), true},
        {"derived from an item it does not hold", aborting, false},
        {"a grid made of itself", looping, false},
        {"cut within its boxes", good.left(200), false},
        {"no boxes past its type", good.left(24), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_FALSE(c.bytes.isEmpty());
        EXPECT_EQ(platform::media::heic::mainPictureIsWhole(c.bytes), c.whole);
    }
    const orvotest::ConsoleLog log;
    EXPECT_TRUE(ImageDecoder::decode(aborting, {200, 200}).isNull());
    EXPECT_TRUE(log.contains("HEIC picture not decoded: its main picture is not made of pictures it holds"))
        << log.text();
    EXPECT_FALSE(log.contains("the HEIC decoder ended"));
}
