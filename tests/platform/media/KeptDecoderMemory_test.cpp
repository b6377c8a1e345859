// What a kept HEIC decoder holds between pictures: it gives back what each decode freed, so that one kept for
// the next picture holds little more than its libraries, however large the pictures it decoded.
#include "support/DecoderProgram.h"
#include "support/HeicFiles.h"
#include "support/PhoneHeics.h"

#include <gtest/gtest.h>

namespace {

constexpr qint64 kMB = 1024 * 1024;

const QByteArray *bytesOf(const QString &name) {
    if (const orvotest::PhoneHeic *phone = orvotest::phoneHeic(name)) return &phone->bytes();
    for (const orvotest::HeicKind &kind : orvotest::heicMatrix())
        if (kind.name == name) return &kind.bytes();
    return nullptr;
}

}  // namespace

// The kinds that left a decoder the most once freed (a grid of large tiles, 12 bits, 10 bits with alpha: 29
// to 38 MB resident against about 16 MB when ready, in the optimized build, where glibc set its own threshold
// for a block's mapping), each decoded whole, for a screen and for a cell in turn, as the picker asks.
TEST(KeptDecoderMemory, AKeptDecoderHoldsLittleMoreThanItsLibrariesAfterLargeDecodes) {
    const char *kinds[] = {"grid-1024-tiles-4096x3072", "grid-512-tiles-4096x4096-12-bit-444",
                           "grid-512-tiles-4096x4096-10-bit-420-alpha"};
    for (const char *name : kinds) {
        SCOPED_TRACE(name);
        const QByteArray *bytes = bytesOf(QString::fromLatin1(name));
        ASSERT_TRUE(bytes) << "no such kind";
        if (bytes->isEmpty()) GTEST_SKIP() << "this libheif has no HEVC encoder";
        orvotest::DecoderProgram decoder(orvotest::plainHeicDecoder());
        ASSERT_TRUE(decoder);
        const qint64 ready = decoder.resident();
        ASSERT_GT(ready, 0);
        for (const QSize fill : {QSize(), QSize(1170, 2532), QSize(200, 200)}) {
            SCOPED_TRACE(fill.width());
            const auto asked = decoder.decode(*bytes, fill);
            ASSERT_TRUE(asked);
            ASSERT_EQ(asked->answer.verdict, platform::media::heic::Verdict::Done);
            EXPECT_LE(decoder.resident(), ready + 10 * kMB) << "ready with " << ready / kMB << " MB";
            EXPECT_LE(decoder.resident(), 40 * kMB);
        }
    }
}
