// The HEIC pictures phones write (grids of tiles, turned, with thumbnails, 10-bit, with alpha) through the
// app's real path: the decoder program as the optimized build runs it, walled in and held to its limits.
#include "platform/media/ImageDecoder.h"
#include "platform/media/heic/ProcessHeifDecoder.h"
#include "platform/media/heic/decoder/LibheifDecoder.h"

#include "support/ChildProcesses.h"
#include "support/ConsoleLog.h"
#include "support/HeicFiles.h"
#include "support/HeicWriter.h"
#include "support/PhoneHeics.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

using platform::media::ImageDecoder;
using platform::media::LibheifDecoder;
using platform::media::heic::ProcessHeifDecoder;

namespace {

// libheif's own decode, in this process and free of the app's limit on sides.
constexpr int kAnySide = 1 << 16;
constexpr QSize kCell(200, 200);

const struct Row {
    const char *kind;
    QSize whole;  // as it is seen
    QSize cell;   // what a cell decodes: a stored thumbnail that covers it, else the whole picture
    int atOnce = 1;
} kRows[] = {
    {"grid-2x2-1024x1024", {1024, 1024}, {1024, 1024}},
    {"alpha-1024x768", {1024, 768}, {1024, 768}},
    {"10-bit-2048x1536", {2048, 1536}, {2048, 1536}},
    {"grid-4x3-2048x1536", {2048, 1536}, {2048, 1536}},
    {"camera-12mp-4032x3024", {4032, 3024}, {320, 240}},
    {"camera-12mp-sideways-3024x4032", {3024, 4032}, {240, 320}},
    {"grid-1024-tiles-4096x3072", {4096, 3072}, {4096, 3072}},
    {"camera-48mp-8000x6000", {8000, 6000}, {8000, 6000}},
    {"panorama-12000x3000", {12000, 3000}, {12000, 3000}},
    {"camera-12mp-4032x3024", {4032, 3024}, {320, 240}, 3},
};

// The largest mean difference of the samples in any block of 64 x 64 pixels, read at every fourth pixel of
// every fourth row. A picture coded at a photo's quality stays near its source everywhere; a tile out of
// place, a wrong turn or a lost alpha is far off where it lies.
double worstBlockDifference(const QImage &a, const QImage &b) {
    if (a.size() != b.size()) return 255;
    const QImage one = a.convertToFormat(QImage::Format_RGBA8888);
    const QImage other = b.convertToFormat(QImage::Format_RGBA8888);
    constexpr int kBlock = 64, kStep = 4;
    double worst = 0;
    for (int top = 0; top < one.height(); top += kBlock) {
        for (int left = 0; left < one.width(); left += kBlock) {
            qint64 sum = 0, samples = 0;
            for (int y = top; y < std::min(top + kBlock, one.height()); y += kStep) {
                const uchar *p = one.constScanLine(y), *q = other.constScanLine(y);
                for (int x = left * 4; x < std::min(left + kBlock, one.width()) * 4; x += kStep * 4)
                    for (int c = x; c < x + 4; ++c, ++samples) sum += std::abs(p[c] - q[c]);
            }
            worst = std::max(worst, double(sum) / double(samples));
        }
    }
    return worst;
}

// Whether every process of `before` is among `now`: none was ended and replaced.
bool stillRunning(const std::vector<pid_t> &before, const std::vector<pid_t> &now) {
    return std::all_of(before.begin(), before.end(),
                       [&](pid_t pid) { return std::find(now.begin(), now.end(), pid) != now.end(); });
}

// The picture decoded on `threads` threads at once, through the app's one decoder.
std::vector<QImage> decodedAtOnce(const QByteArray &bytes, QSize fill, int threads) {
    std::vector<QImage> decoded(static_cast<size_t>(threads));
    std::vector<std::jthread> decodes;
    for (QImage &picture : decoded)
        decodes.emplace_back([&] { picture = ImageDecoder::decode(bytes, fill).bitmap(); });
    decodes.clear();  // joined
    return decoded;
}

// A test's name for a kind: letters, digits and underscores.
std::string testName(const QString &kind) {
    std::string name = kind.toStdString();
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

void skipWithoutEncoder() {
    if (!orvotest::HeicWriter::available()) GTEST_SKIP() << "this libheif has no HEVC encoder";
}

struct Decodes {
    int atOnce = 1;
    bool kept = true;  // then again on the same decoder
    // Processor time for one picture: the app's, or more for a row that tries the decoder's memory alone.
    std::chrono::milliseconds timeLimit = ProcessHeifDecoder::Options().timeLimit;
};

// `bytes` for `fill` through a new plain decoder (then again on the same one when kept): each decode the
// very pixels libheif makes of it in this process, with the decoder neither ended nor replaced and no
// decode ended by a signal. Returns whether every decode matched, so that a row stops at its first failure.
bool decodesAsLibheifDoes(const QByteArray &bytes, QSize fill, const QImage &expected, Decodes decodes) {
    const QString program = orvotest::plainHeicDecoder();
    const orvotest::ConsoleLog log;
    const int atOnce = decodes.atOnce;
    ProcessHeifDecoder::Options options;
    options.program = program;
    options.most = atOnce;
    options.timeLimit = decodes.timeLimit;
    options.waitLimit = std::max(options.waitLimit, 2 * decodes.timeLimit);
    ProcessHeifDecoder decoder(options);
    const orvotest::InstalledHeifDecoder installed(decoder);
    const std::vector<pid_t> others = orvotest::childProcesses(program.toUtf8());
    std::vector<pid_t> first;
    bool matched = true;
    for (const char *round : {"on a new decoder", "on the kept decoder"}) {
        SCOPED_TRACE(round);
        for (const QImage &decoded : decodedAtOnce(bytes, fill, atOnce)) {
            EXPECT_EQ(decoded.size(), expected.size()) << log.text();
            matched = matched && decoded == expected;
            if (decoded.size() == expected.size())
                EXPECT_TRUE(decoded == expected) << worstBlockDifference(decoded, expected);
        }
        if (!matched || !decodes.kept) break;
        const std::vector<pid_t> running = orvotest::childProcesses(program.toUtf8(), others);
        EXPECT_FALSE(running.empty());
        EXPECT_LE(running.size(), size_t(atOnce));
        if (first.empty())
            first = running;
        else
            EXPECT_TRUE(stillRunning(first, running));
    }
    EXPECT_FALSE(log.contains("signal")) << log.text();
    return matched;
}

class HeicPhonePictures : public ::testing::TestWithParam<Row> {
protected:
    void SetUp() override { skipWithoutEncoder(); }
};

}  // namespace

// What the tests below decode is what it claims: libheif in this process makes of each kind a picture of its
// size, turned, close to what it was made from, and of a camera's the thumbnail that covers a cell.
TEST_P(HeicPhonePictures, IsThePictureItWasMadeFrom) {
    const Row &row = GetParam();
    if (row.atOnce > 1) GTEST_SKIP() << "the same kind as its row on one thread";
    const orvotest::PhoneHeic *kind = orvotest::phoneHeic(QLatin1String(row.kind));
    ASSERT_TRUE(kind);
    const QImage source = kind->picture();
    const QImage whole = LibheifDecoder::decode(kind->bytes(), {}, kAnySide).image;
    EXPECT_EQ(whole.size(), row.whole);
    EXPECT_LE(worstBlockDifference(whole, source), 6);
    const QImage cell = LibheifDecoder::decode(kind->bytes(), kCell, kAnySide).image;
    EXPECT_EQ(cell.size(), row.cell);
    EXPECT_LE(
        worstBlockDifference(cell, source.scaled(row.cell, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)),
        6);
}

// Each kind, whole and for a cell, through the plain decoder program: first on a new decoder, then on the
// one it kept (several at once for a camera's photo), each decode the size it is seen at and the very
// pixels libheif makes of it in this process, with no decoder ended or replaced. A decode that fails ends
// its row, so that a decoder which hangs costs its minute once.
TEST_P(HeicPhonePictures, DecodesInTheDecoderProcessAsLibheifDecodesIt) {
    const Row &row = GetParam();
    const orvotest::PhoneHeic *kind = orvotest::phoneHeic(QLatin1String(row.kind));
    ASSERT_TRUE(kind);
    const QByteArray &bytes = kind->bytes();
    for (const QSize fill : {QSize(), kCell}) {
        SCOPED_TRACE(fill.isValid() ? "for a cell" : "whole");
        const QImage expected = LibheifDecoder::decode(bytes, fill, kAnySide).image;
        ASSERT_EQ(expected.size(), fill.isValid() ? row.cell : row.whole);
        if (!decodesAsLibheifDoes(bytes, fill, expected, {.atOnce = row.atOnce})) break;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, HeicPhonePictures, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row> &info) {
                             return testName(QLatin1String(info.param.kind)) + "_on_" +
                                    std::to_string(info.param.atOnce);
                         });

namespace {

// The rows of the decoder's matrix that need the most memory for each pixel (PhoneHeics.h): each tile
// size's, the deep and alpha grids', the phones' 10-bit panorama and the longest side, and pictures coded
// whole.
std::vector<const orvotest::HeicKind *> mostPerPixel() {
    std::vector<const orvotest::HeicKind *> rows;
    for (const orvotest::HeicKind &kind : orvotest::heicMatrix())
        if (kind.most) rows.push_back(&kind);
    return rows;
}

class HeicMatrixPictures : public ::testing::TestWithParam<const orvotest::HeicKind *> {
protected:
    void SetUp() override { skipWithoutEncoder(); }
};

}  // namespace

// Each, whole and for a cell, on a new plain decoder of its own, held to the data limit the app gives it:
// the size it is seen at and the very pixels libheif makes of it in this process. Memory alone: the deepest
// pictures at the cap take more processor time than the app gives a picture.
TEST_P(HeicMatrixPictures, DecodesOnANewDecoderAsLibheifDecodesIt) {
    const orvotest::HeicKind &kind = *GetParam();
    const QByteArray &bytes = kind.bytes();
    ASSERT_FALSE(bytes.isEmpty());
    QImage expected;
    for (const QSize fill : {QSize(), kCell}) {
        SCOPED_TRACE(fill.isValid() ? "for a cell" : "whole");
        const QSize size = fill.isValid() ? kind.cell : kind.seen;
        // A cell no thumbnail covers decodes the picture itself.
        if (expected.size() != size) expected = LibheifDecoder::decode(bytes, fill, kAnySide).image;
        ASSERT_EQ(expected.size(), size) << LibheifDecoder::decode(bytes, fill, kAnySide).refusal;
        if (!decodesAsLibheifDoes(bytes, fill, expected,
                                  {.kept = false, .timeLimit = std::chrono::minutes(2)}))
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Matrix, HeicMatrixPictures, ::testing::ValuesIn(mostPerPixel()),
                         [](const ::testing::TestParamInfo<const orvotest::HeicKind *> &info) {
                             return testName(info.param->name);
                         });
