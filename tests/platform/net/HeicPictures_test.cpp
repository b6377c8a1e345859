// A HEIC picture from a server, named as anything: the reader is chosen from its bytes, and one refused from
// its boxes, or on which libheif aborts, fails that load alone.
#include "platform/media/ImageDecoder.h"
#include "platform/media/heic/ProcessHeifDecoder.h"
#include "platform/net/ImageLoader.h"

#include "support/ChildProcesses.h"
#include "support/ClockFixture.h"
#include "support/ConsoleLog.h"
#include "support/EventLoop.h"
#include "support/FakeOrganiserServer.h"
#include "support/HeicFiles.h"
#include "support/HeicWriter.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <optional>

using namespace Qt::StringLiterals;
using orvotest::FakeReply;
using orvotest::RecordedRequest;
using platform::net::ImageLoader;

namespace {

class ServedHeic : public orvotest::ClockFixture {
protected:
    void SetUp() override {
        ClockFixture::SetUp();
        if (!orvotest::HeicWriter::available()) GTEST_SKIP() << "this libheif has no HEVC encoder";
        ASSERT_TRUE(cacheDir.isValid());
        serve(u"/avatar.jpg"_s, orvotest::heicOnWhichLibheifAborts());
        serve(u"/next.jpg"_s, orvotest::redHeic());
    }
    void serve(const QString &path, const QByteArray &bytes) {
        server.route(path, [bytes](const RecordedRequest &) {
            FakeReply reply;
            reply.body = bytes;
            reply.contentType = "image/jpeg";
            return reply;
        });
    }
    platform::Image load(ImageLoader &loader, const QString &path) {
        std::optional<platform::Image> result;
        loader.load(server.url(path), [&](const platform::Image &image) { result = image; });
        EXPECT_TRUE(orvotest::waitUntil([&] { return result.has_value(); }));
        return result.value_or(platform::Image());
    }

    QTemporaryDir cacheDir;
    orvotest::FakeOrganiserServer server;
};

}  // namespace

TEST_F(ServedHeic, AnAvatarRefusedFromItsBoxesFailsItsLoadAndTheNextPictureLoads) {
    const orvotest::ConsoleLog log;
    ImageLoader loader(cacheDir.path());
    EXPECT_TRUE(load(loader, u"/avatar.jpg"_s).isNull());
    EXPECT_TRUE(log.contains(
        "HEIC picture of 63 x 47 pixels not decoded: its boxes declare no main picture it can make"))
        << log.text();
    EXPECT_FALSE(log.contains("the HEIC decoder ended")) << log.text();
    EXPECT_EQ(load(loader, u"/next.jpg"_s).bitmap().size(), QSize(64, 48));
}

// Its boxes unchecked, the same avatar reaches libheif, which aborts: the decoder process ends, and the next
// picture loads through a new one.
TEST_F(ServedHeic, AnAvatarOnWhichLibheifAbortsFailsItsLoadAndTheNextPictureLoads) {
    platform::media::heic::ProcessHeifDecoder::Options unchecked;
    unchecked.boxesChecked = false;
    platform::media::heic::ProcessHeifDecoder decoder(unchecked);
    const orvotest::InstalledHeifDecoder installed(decoder);
    const orvotest::ConsoleLog log;
    ImageLoader loader(cacheDir.path());
    EXPECT_TRUE(load(loader, u"/avatar.jpg"_s).isNull());
    EXPECT_TRUE(log.contains("HEIC picture of 63 x 47 pixels not decoded: the HEIC decoder ended by signal"))
        << log.text();
    EXPECT_EQ(load(loader, u"/next.jpg"_s).bitmap().size(), QSize(64, 48));
}

// A picture whose decoder failed for its own sake (here one that could not start) is not taken for a bad
// picture: its next load, through a decoder that works, fetches and shows it.
TEST_F(ServedHeic, APictureWhoseDecoderFailedForItsOwnSakeShowsAtItsNextLoad) {
    ImageLoader loader(cacheDir.path());
    {
        platform::media::heic::ProcessHeifDecoder::Options missing;
        missing.program = u"orvo-heic-decoder-missing"_s;
        platform::media::heic::ProcessHeifDecoder decoder(missing);
        const orvotest::InstalledHeifDecoder installed(decoder);
        EXPECT_TRUE(load(loader, u"/next.jpg"_s).isNull());
    }
    platform::media::heic::ProcessHeifDecoder decoder;
    const orvotest::InstalledHeifDecoder installed(decoder);
    EXPECT_EQ(load(loader, u"/next.jpg"_s).bitmap().size(), QSize(64, 48));
    EXPECT_EQ(server.count(u"/next.jpg"_s), 2) << "the bytes of a picture not decoded are kept nowhere";
}

// A decoder that decoded a server's picture never decodes the person's own photos, which a server picture
// that took it over would see: the same picture from the server and then from the person's library goes to
// two decoders, and the next server picture to the server's.
TEST_F(ServedHeic, AServersPictureAndThePersonsPhotoGoToDifferentDecoders) {
    platform::media::heic::ProcessHeifDecoder decoder;
    const orvotest::InstalledHeifDecoder installed(decoder);
    const std::vector<pid_t> others = orvotest::childProcesses("orvo-heic-decoder");
    ImageLoader loader(cacheDir.path());
    serve(u"/again.jpg"_s, orvotest::redHeic());
    ASSERT_EQ(load(loader, u"/next.jpg"_s).bitmap().size(), QSize(64, 48));
    const std::vector<pid_t> servers = orvotest::childProcesses("orvo-heic-decoder", others);
    ASSERT_EQ(servers.size(), 1u);
    EXPECT_EQ(platform::media::ImageDecoder::decode(orvotest::redHeic()).bitmap().size(), QSize(64, 48));
    std::vector<pid_t> besides = others;
    besides.insert(besides.end(), servers.begin(), servers.end());
    EXPECT_EQ(orvotest::childProcesses("orvo-heic-decoder", besides).size(), 1u) << "the person's own";
    EXPECT_EQ(load(loader, u"/again.jpg"_s).bitmap().size(), QSize(64, 48));
    EXPECT_EQ(orvotest::childProcesses("orvo-heic-decoder", others).size(), 2u);
    EXPECT_EQ(decoder.kept(), 2);
}
