// A HEIC file's main picture judged from its boxes alone, before any decoder sees the file.
#include "platform/media/heic/HeifBoxes.h"
#include "platform/media/ImageDecoder.h"

#include "support/ConsoleLog.h"
#include "support/HeicFiles.h"
#include "support/HeicWriter.h"

#include <gtest/gtest.h>
#include <QtEndian>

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

// `file` with its one `from` (the type of a box or of an item) written as `to`; empty unless it holds one.
QByteArray renamed(QByteArray file, QByteArrayView from, QByteArrayView to) {
    const qsizetype at = file.indexOf(from);
    if (at < 0 || file.indexOf(from, at + 1) >= 0) return {};
    return file.replace(at, from.size(), to.toByteArray());
}

}  // namespace

// A main picture derived from an item the file does not hold, or from none, is refused from the boxes, before
// any decoder sees it; what cameras and libheif's encoder write passes.
TEST_F(HeifBoxes, AMainPictureMadeOfPicturesTheFileDoesNotHoldIsRefusedFromItsBoxes) {
    const QByteArray aborting = orvotest::heicOnWhichLibheifAborts();
    const QByteArray grid = orvotest::HeicWriter::encodeClaimingGrid({321, 241}, {321, 241});
    QImage picture(1200, 900, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    // The grid (item 2) has one source, its coded picture (item 1), in a "dimg" reference of 16-bit numbers:
    // the grid's, a count, the source's.
    const qsizetype dimg = grid.indexOf("dimg");
    ASSERT_GT(dimg, 0);
    ASSERT_EQ(grid.mid(dimg + 4, 6), QByteArray("\0\2\0\1\0\1", 6));
    QByteArray looping = grid;              // the grid made a source of itself
    looping[dimg + 9] = looping[dimg + 5];  // its one source: the grid's own number
    looping[dimg + 8] = looping[dimg + 4];
    QByteArray elsewhere = grid;  // its source an item the file does not hold
    qToBigEndian<quint16>(3, elsewhere.data() + dimg + 8);
    // In 32-bit numbers the same six bytes name the grid and count no source: no box changes size.
    QByteArray ofNothing = grid;
    ofNothing[grid.indexOf("iref") + 4] = 1;  // the references' version
    qToBigEndian<quint32>(2, ofNothing.data() + dimg + 4);
    qToBigEndian<quint16>(0, ofNothing.data() + dimg + 8);
    const QByteArray identity = renamed(grid, "grid", "iden");
    const QByteArray unreferenced = renamed(identity, "iref", "free");  // a box no reader looks into
    const struct {
        const char *file;
        QByteArray bytes;
        bool whole;
    } cases[] = {
        {"a picture", good, true},
        {"a grid", grid, true},
        {"an identity of a picture", identity, true},
        {"a picture with a thumbnail", orvotest::HeicWriter::encode(picture, 320), true},
        {"a reference counting more sources than it holds", aborting, false},
        {"a grid made of itself", looping, false},
        {"a grid made of an item it does not hold", elsewhere, false},
        {"a grid made of nothing", ofNothing, false},
        {"an identity without references", unreferenced, false},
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
