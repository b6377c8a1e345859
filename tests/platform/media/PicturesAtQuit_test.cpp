// The app's end with pictures at every stage in the real loaders (one decoding, others waiting for their
// share of the decode budget, more queued), in a process of its own that quits as its test returns: the
// decode at work ends at the quit, those waiting go without their shares, nothing queued starts, no picture
// is delivered after it, and no decode reads what the app's end destroyed.
#include "platform/foundation/Md5.h"
#include "platform/media/DecodeBudget.h"
#include "platform/media/PictureLoader.h"
#include "platform/net/ImageLoader.h"
#include "platform/photos/FolderPhotoLibrary.h"
#include "support/CameraRoll.h"
#include "support/DisabledTestRun.h"
#include "support/EventLoop.h"
#include "support/SleepingHeifDecoder.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <cstdio>
#include <string_view>

using namespace Qt::StringLiterals;
using platform::media::DecodeBudget;
using platform::media::PictureLoader;
using platform::net::ImageLoader;
using platform::photos::FolderPhotoLibrary;

namespace {

// Each loader's queue holds many more than the pool threads can take.
int queued() {
    return 4 * QThread::idealThreadCount();
}
constexpr auto kFolderVariable = "ORVO_TEST_QUIT_PICTURES";
constexpr auto kLoadersVariable = "ORVO_TEST_QUIT_LOADERS";
constexpr auto kEnds = "the app ends";

// Never destroyed: the decodes running at the end still use it. Each picture takes more than half the
// budget, so one decodes at a time and the others that have started wait for their shares.
orvotest::SleepingHeifDecoder *sleeping = nullptr;
std::chrono::steady_clock::time_point endBegan;

void write(const QString &path, const QByteArray &name) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(orvotest::SleepingHeifDecoder::heic(name));
}

void delivered(const char *loader, bool picture) {
    std::fprintf(stderr, "%s: %s\n", loader, picture ? "delivered a picture" : "answered without a picture");
}

void askPictureLoader(const QString &folder) {
    PictureLoader &pictures = PictureLoader::shared();
    for (int i = 0; i < queued(); ++i) {
        const QString path = QDir(folder).filePath(u"p%1.heic"_s.arg(i));
        ASSERT_NO_FATAL_FAILURE(write(path, "p" + QByteArray::number(i)));
        pictures.load(path, {50, 50}, PictureLoader::Fit::Fill, nullptr,
                      [](const platform::Image &image) { delivered("picture loader", !image.isNull()); });
    }
}

void askImageLoader() {
    ImageLoader &images = ImageLoader::shared();
    ASSERT_TRUE(QDir().mkpath(images.diskFolder()));
    for (int i = 0; i < queued(); ++i) {
        const QString address = u"https://127.0.0.1:9/%1.heic"_s.arg(i);
        ASSERT_NO_FATAL_FAILURE(write(images.diskFolder() + u'/' + platform::md5Hex(address.toUtf8()),
                                      "i" + QByteArray::number(i)));
        images.load(address,
                    [](const platform::Image &image) { delivered("image loader", !image.isNull()); });
    }
}

void askLibrary(const QString &folder) {
    const QString root = QDir(folder).filePath(u"library"_s);
    ASSERT_TRUE(QDir().mkpath(root));
    for (int i = 0; i < queued(); ++i)
        ASSERT_NO_FATAL_FAILURE(
            write(QDir(root).filePath(u"l%1.heic"_s.arg(i)), "l" + QByteArray::number(i)));
    // Never destroyed, as the app's own library.
    auto *library = new FolderPhotoLibrary(root);
    const QList<platform::photos::PhotoAsset> assets = orvotest::cameraRoll(*library);
    ASSERT_EQ(assets.size(), queued());
    platform::photos::ImageRequestOptions once;
    once.deliveryMode = platform::photos::ImageDeliveryMode::HighQualityFormat;
    for (const platform::photos::PhotoAsset &asset : assets)
        library->imageManager().requestImage(
            asset, {50, 50}, platform::photos::kContentModeAspectFill, once,
            [](const platform::Image &image, const platform::photos::ImageResultInfo &) {
                delivered("library", !image.isNull());
            });
}

// Started by the test below in a process of its own, for the loaders it names.
TEST(PicturesAtQuit, DISABLED_AskedAsTheAppEnds) {
    const QString folder = qEnvironmentVariable(kFolderVariable);
    const QStringList loaders = qEnvironmentVariable(kLoadersVariable).split(u',');
    ASSERT_FALSE(folder.isEmpty());
    // The post routines run the latest first: this one after the loaders' own, which they add as they are
    // made.
    qAddPostRoutine([] {
        const auto took = std::chrono::steady_clock::now() - endBegan;
        std::fprintf(stderr,
                     "after the end: started %d, ended by the quit %d, asleep %d, waiting %d, in %lld ms\n",
                     int(sleeping->started().size()), sleeping->endedByQuit(), sleeping->asleep(),
                     DecodeBudget::waiting(),
                     qint64(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
    });
    sleeping = new orvotest::SleepingHeifDecoder({4096, 4500});
    if (loaders.contains(u"pictures"_s)) ASSERT_NO_FATAL_FAILURE(askPictureLoader(folder));
    if (loaders.contains(u"images"_s)) ASSERT_NO_FATAL_FAILURE(askImageLoader());
    if (loaders.contains(u"library"_s)) ASSERT_NO_FATAL_FAILURE(askLibrary(folder));
    // The picture loader decodes one picture at a time; the others start several, which wait for room.
    const int waiting = loaders == QStringList{u"pictures"_s} || QThread::idealThreadCount() == 1 ? 0 : 1;
    ASSERT_TRUE(
        orvotest::waitUntil([&] { return sleeping->asleep() == 1 && DecodeBudget::waiting() >= waiting; }));
    qAddPostRoutine([] {
        endBegan = std::chrono::steady_clock::now();
        std::fprintf(stderr, "%s\n", kEnds);
    });
}

TEST(PicturesAtQuit, TheDecodeAtWorkEndsThoseWaitingGoAndNothingIsDeliveredAfterTheQuit) {
    for (const char *loaders :
         {"pictures", "images", "library", "pictures,images", "pictures,images,library"}) {
        SCOPED_TRACE(loaders);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kFolderVariable), folder.path());
        environment.insert(QString::fromLatin1(kLoadersVariable), QString::fromLatin1(loaders));
        // A backstop only: the quit ends the pictures' work at once, and a decode left at work sleeps for
        // ever.
        const orvotest::DisabledTestRun child =
            orvotest::runDisabledTests(u"PicturesAtQuit.DISABLED_*"_s, environment, 120000);
        const std::string output = child.output.toStdString();
        ASSERT_TRUE(child.finished) << output;
        ASSERT_EQ(child.status, QProcess::NormalExit) << output;
        EXPECT_EQ(child.exitCode, 0) << output;
        EXPECT_TRUE(child.output.contains(u"[  PASSED  ] 1 test"_s)) << output;
        EXPECT_FALSE(child.output.contains(u"Sanitizer"_s)) << output;
        const qsizetype ends = child.output.indexOf(QString::fromLatin1(kEnds));
        ASSERT_GE(ends, 0) << output;
        const QString afterTheEnd = child.output.mid(ends);
        EXPECT_FALSE(afterTheEnd.contains(u": delivered"_s) || afterTheEnd.contains(u": answered"_s))
            << output;
        // Those waiting for their shares went at once, each saying why.
        if (std::string_view(loaders) != "pictures" && QThread::idealThreadCount() > 1)
            EXPECT_TRUE(afterTheEnd.contains(u"picture not decoded: the app is ending"_s)) << output;
        // The one decode at work when the app ended, ended by the quit; none started after it.
        const QRegularExpressionMatch after =
            QRegularExpression(
                u"after the end: started (\\d+), ended by the quit (\\d+), asleep (\\d+), "
                u"waiting (\\d+), in (\\d+) ms"_s)
                .match(child.output);
        ASSERT_TRUE(after.hasMatch()) << output;
        EXPECT_EQ(after.captured(1), u"1"_s) << output;
        EXPECT_EQ(after.captured(2), u"1"_s) << output;
        EXPECT_EQ(after.captured(3), u"0"_s) << output;
        EXPECT_EQ(after.captured(4), u"0"_s) << output;
        RecordProperty(std::string("end_ms_") + loaders, after.captured(5).toStdString());
    }
}

}  // namespace
