// The app's end with pictures still queued for both loaders, in a process of its own that quits as it
// returns: the work ends without running the queues, and no decode reads what the app's end destroyed.
#include "platform/foundation/Md5.h"
#include "platform/media/PictureLoader.h"
#include "platform/net/ImageLoader.h"
#include "support/DisabledTestRun.h"
#include "support/EventLoop.h"
#include "support/HeldHeifDecoder.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <cstdio>

using namespace Qt::StringLiterals;
using platform::media::PictureLoader;
using platform::net::ImageLoader;

namespace {

// Each loader's queue holds many more than the server pictures' threads can take.
int queued() {
    return 16 * QThread::idealThreadCount();
}
constexpr auto kFolderVariable = "ORVO_TEST_QUIT_PICTURES";
constexpr auto kEnded = "the loaders have ended";

// Writes a line for each picture it starts on, whose it is, for the test that started the process to count.
class TellingHeldHeifDecoder : public orvotest::HeldHeifDecoder {
public:
    QImage decode(const QByteArray &data, QSize fill, QSize declared) const override {
        const bool server = originOnThisThread() == Origin::Server;
        std::fprintf(stderr, "decoding a %s picture\n", server ? "server's" : "person's");
        ++(server ? servers : persons);
        return HeldHeifDecoder::decode(data, fill, declared);
    }
    mutable std::atomic<int> persons{0}, servers{0};
};

// Never destroyed: the decodes running at the end still use it.
TellingHeldHeifDecoder *held = nullptr;

void write(const QString &path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(orvotest::HeldHeifDecoder::heic()), orvotest::HeldHeifDecoder::heic().size());
}

// Started by the test below in a process of its own. The files of the person's pictures outlive it, so
// that a decode run at its end would read them; the server's lie in the loader's disk cache.
TEST(PicturesAtQuit, DISABLED_QueuedAsTheAppEnds) {
    const QString folder = qEnvironmentVariable(kFolderVariable);
    ASSERT_FALSE(folder.isEmpty());
    // The post routines run the latest first: this one after the loaders' own, which they add as they are
    // made.
    qAddPostRoutine([] { std::fprintf(stderr, "%s\n", kEnded); });
    PictureLoader &pictures = PictureLoader::shared();
    ImageLoader &images = ImageLoader::shared();
    ASSERT_TRUE(QDir().mkpath(images.diskFolder()));
    held = new TellingHeldHeifDecoder;
    for (int i = 0; i < queued(); ++i) {
        const QString path = QDir(folder).filePath(u"%1.heic"_s.arg(i));
        ASSERT_NO_FATAL_FAILURE(write(path));
        pictures.load(path, {50, 50}, PictureLoader::Fit::Fill, nullptr, {});
        const QString address = u"https://127.0.0.1:9/%1.heic"_s.arg(i);
        ASSERT_NO_FATAL_FAILURE(write(images.diskFolder() + u'/' + platform::md5Hex(address.toUtf8())));
        images.load(address, {});
    }
    ASSERT_TRUE(orvotest::waitUntil([] { return held->persons == 1 && held->servers > 0; }));
    // Let go as the app ends, before the loaders end their work.
    qAddPostRoutine([] { held->release(); });
}

TEST(PicturesAtQuit, TheQueuesAreDroppedAndTheRunningDecodesEndFirst) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kFolderVariable), folder.path());
    const orvotest::DisabledTestRun child =
        orvotest::runDisabledTests(u"PicturesAtQuit.DISABLED_*"_s, environment, 120000);
    const QString &output = child.output;
    ASSERT_TRUE(child.finished) << output.toStdString();
    ASSERT_EQ(child.status, QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode, 0) << output.toStdString();
    EXPECT_TRUE(output.contains(u"[  PASSED  ] 1 test"_s)) << output.toStdString();
    EXPECT_FALSE(output.contains(u"Sanitizer"_s)) << output.toStdString();
    const qsizetype ended = output.indexOf(QString::fromLatin1(kEnded));
    ASSERT_GE(ended, 0) << output.toStdString();
    const QString before = output.left(ended), after = output.mid(ended);
    EXPECT_EQ(before.count(u"decoding a person's picture"_s), 1) << output.toStdString();
    // The server's pictures decode on several threads, which may take a few more from the queue as they
    // are let go, until the loader drops it: none starts once it has ended.
    const qsizetype servers = before.count(u"decoding a server's picture"_s);
    EXPECT_GE(servers, 1) << output.toStdString();
    EXPECT_LT(servers, queued()) << output.toStdString();
    EXPECT_FALSE(after.contains(u"decoding"_s)) << output.toStdString();
}

}  // namespace
