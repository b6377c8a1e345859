// Every decode the HEIC decoder refuses says why: in libheif's own words when it has none better, and as
// memory refused when the data limit refused an allocation, whatever libheif made of that.
#include "platform/media/heic/DecoderBounds.h"
#include "platform/media/heic/HeicWire.h"
#include "platform/media/heic/HeifBoxes.h"
#include "platform/media/heic/decoder/LibheifDecoder.h"

#include "support/DecoderProgram.h"
#include "support/HeicFiles.h"
#include "support/HeicGrid.h"
#include "support/HeicWriter.h"
#include "support/PhoneHeics.h"

#include <gtest/gtest.h>
#include <QtEndian>
#include <string>

using platform::media::LibheifDecoder;
using platform::media::heic::decodeShare;
using platform::media::heic::Verdict;
namespace bounds = platform::media::heic::bounds;

namespace {

// Free of the app's limit on sides.
constexpr int kAnySide = 1 << 16;

class HeicDecoderRefusals : public ::testing::Test {
protected:
    void SetUp() override {
        if (!orvotest::HeicWriter::available()) GTEST_SKIP() << "this libheif has no HEVC encoder";
    }
};

// A grid of 2 x 2 tiles of 256 pixels whose description names `rows` rows of them.
QByteArray gridNaming(int rows) {
    QByteArray grid =
        orvotest::HeicGrid::repeat(orvotest::phonePicture({256, 256}), {512, 512}, {.tileSide = 256});
    // The one grid's description, the whole of "idat": version, flags, rows - 1, columns - 1, width, height.
    const qsizetype idat = grid.indexOf("idat");
    if (idat < 4 || qFromBigEndian<quint32>(grid.constData() + idat - 4) != 16) return {};
    grid[idat + 6] = char(rows - 1);
    return grid;
}

}  // namespace

// libheif's own message comes with a refusal the decoder has no name for: bytes libheif does not read, and a
// grid that names more tiles than it has.
TEST_F(HeicDecoderRefusals, ALibheifRefusalCarriesLibheifsOwnWords) {
    QByteArray unread(
        "\0\0\0\x18"
        "ftypheic\0\0\0\0mif1heic",
        24);
    unread += QByteArray(
        "\0\0\0\x10"
        "meta\0\0\0\0\0\0\0\0",
        16);
    const LibheifDecoder::Decoded notRead = LibheifDecoder::decode(unread, {}, kAnySide);
    EXPECT_TRUE(notRead.image.isNull());
    EXPECT_EQ(notRead.refusal.rfind("libheif does not read it: ", 0), 0u) << notRead.refusal;
    EXPECT_GT(notRead.refusal.size(), std::string("libheif does not read it: ").size());
    // Its size asked for, the same words.
    std::string sizeRefusal;
    EXPECT_TRUE(LibheifDecoder::sizes(unread, {}, sizeRefusal).picture.isEmpty());
    EXPECT_EQ(sizeRefusal, notRead.refusal);

    const QByteArray missingTiles = gridNaming(3);
    ASSERT_FALSE(missingTiles.isEmpty());
    ASSERT_FALSE(LibheifDecoder::decode(gridNaming(2), {}, kAnySide).image.isNull());
    const LibheifDecoder::Decoded refused = LibheifDecoder::decode(missingTiles, {}, kAnySide);
    EXPECT_TRUE(refused.image.isNull());
    EXPECT_EQ(refused.refusal.rfind("libheif refused it: ", 0), 0u) << refused.refusal;
    EXPECT_NE(refused.refusal.find("tile"), std::string::npos) << refused.refusal;

    // And the decoder program says the same to the app.
    orvotest::DecoderProgram decoder(orvotest::plainHeicDecoder());
    ASSERT_TRUE(decoder);
    const auto asked = decoder.decode(missingTiles, {});
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->answer.verdict, Verdict::Refused);
    EXPECT_EQ(std::string(asked->answer.refusal),
              refused.refusal.substr(0, sizeof asked->answer.refusal - 1));
}

// A grid at the pixel cap through the plain decoder, given 64 MB, less than its canvas: refused as memory
// the data limit would not give, though libheif reports it as an error of another name; the same decoder
// then decodes it with the room the app gives it. (Given room for the canvas but not for the threads that
// decode its tiles, this libheif waits for ever on a thread that never started: the app ends such a
// decoder as hung.)
TEST_F(HeicDecoderRefusals, ADecodeTheDataLimitRefusesMemorySaysSo) {
    orvotest::DecoderProgram decoder(orvotest::plainHeicDecoder());
    ASSERT_TRUE(decoder);
    const QByteArray grid =
        orvotest::HeicGrid::repeat(orvotest::phonePicture({1024, 1024}), {8192, 8192}, {.tileSide = 1024});
    ASSERT_FALSE(grid.isEmpty());
    ASSERT_TRUE(decoder.decodedSize(grid, {}));
    const auto starved = decoder.decode(grid, {}, decoder.data() + 64LL * 1024 * 1024);
    ASSERT_TRUE(starved);
    EXPECT_EQ(starved->answer.verdict, Verdict::Refused);
    EXPECT_STREQ(starved->answer.refusal, LibheifDecoder::kOutOfMemory);
    const auto fed =
        decoder.decode(grid, {}, bounds::dataLimit(decoder.data(), decodeShare(grid, {8192, 8192})));
    ASSERT_TRUE(fed);
    EXPECT_EQ(fed->answer.verdict, Verdict::Done) << fed->answer.refusal;
}

// Alpha grids, whose colour and alpha libheif counts together against its size limit, decode within the
// limit the decoder gives it: from where a limit on the long side alone refused them, turned and mirrored.
TEST_F(HeicDecoderRefusals, AlphaGridsDecodeWithinLibheifsSizeLimit) {
    const QImage tile = orvotest::phonePicture({512, 512}, QImage::Format_ARGB32);
    const struct {
        QSize stored;
        orvotest::HeicGrid::Options options;
        QSize seen;
    } grids[] = {
        {{1024, 1024}, {}, {1024, 1024}},
        {{1536, 1536}, {}, {1536, 1536}},
        {{2048, 1536}, {}, {2048, 1536}},
        {{4096, 1024}, {.rotation = 90, .mirrored = true}, {1024, 4096}},
        {{4096, 1024}, {.rotation = 270, .coding = {.bitDepth = 10}}, {1024, 4096}},
    };
    for (const auto &grid : grids) {
        SCOPED_TRACE(std::to_string(grid.stored.width()) + " x " + std::to_string(grid.stored.height()));
        const QByteArray bytes = orvotest::HeicGrid::repeat(tile, grid.stored, grid.options);
        ASSERT_FALSE(bytes.isEmpty());
        const LibheifDecoder::Decoded decoded = LibheifDecoder::decode(bytes, {}, kAnySide);
        EXPECT_EQ(decoded.image.size(), grid.seen) << decoded.refusal;
        EXPECT_TRUE(decoded.image.hasAlphaChannel());
    }
}
