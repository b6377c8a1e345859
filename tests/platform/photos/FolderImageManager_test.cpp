/*
 * Tests the folder image manager through a FolderPhotoLibrary over a temporary folder. Requests
 * for pictures, bytes, live photos, videos and export sessions each go in with a handler. Answers
 * arrive on pool threads, so Deliveries collects them under a mutex while waitUntil polls. The
 * ClockFixture's clock drives the simulated cloud download step by step, and a library.json
 * manifest marks cloud.jpg as in the cloud and live.jpg as live. Fake and sleeping HEIC decoders
 * count decodes and hold the pool's threads, which lets the tests check ordering, cancellation,
 * the decode budget and shared whole decodes.
 */
#include "platform/photos/FolderImageManager.h"

#include "platform/media/DecodeBudget.h"
#include "platform/media/ExportSession.h"
#include "platform/media/ImageDecoder.h"
#include "platform/photos/FolderPhotoLibrary.h"
#include "support/CameraRoll.h"
#include "support/ClipWriter.h"
#include "support/ClockFixture.h"
#include "support/EventLoop.h"
#include "support/FakeHeifDecoder.h"
#include "support/PhoneJpegs.h"
#include "support/SleepingHeifDecoder.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMutex>
#include <QTemporaryDir>
#include <QThread>

using namespace platform::photos;
using orvotest::waitUntil;

namespace {

// Results as the pool threads hand them over.
template <typename Value>
struct Deliveries {
    // Value and info are appended under one lock, so the same index in both lists always belongs
    // to the same delivery.
    void add(const Value &value, const ImageResultInfo &info) {
        QMutexLocker locker(&mutex);
        values.append(value);
        infos.append(info);
    }
    // Every delivery adds one info, so this is the delivery count. It is read under the lock
    // because pool threads may still be adding.
    qsizetype size() {
        QMutexLocker locker(&mutex);
        return infos.size();
    }
    QMutex mutex;
    QList<Value> values;
    QList<ImageResultInfo> infos;
};

class FolderImages : public orvotest::ClockFixture {
protected:
    // Writes three 400 x 200 blue JPEGs, two clips and the manifest. live.mov beside live.jpg is
    // the movie the live photo request hands back.
    void SetUp() override {
        ClockFixture::SetUp();
        QImage bitmap(400, 200, QImage::Format_RGB32);
        bitmap.fill(Qt::blue);
        ASSERT_TRUE(bitmap.save(dir.filePath("a.jpg"), "JPEG"));
        ASSERT_TRUE(bitmap.save(dir.filePath("cloud.jpg"), "JPEG"));
        ASSERT_TRUE(bitmap.save(dir.filePath("live.jpg"), "JPEG"));
        ASSERT_TRUE(orvotest::ClipWriter().write(dir.filePath("live.mov")));
        ASSERT_TRUE(orvotest::ClipWriter().write(dir.filePath("clip.mp4")));
        QFile manifest(dir.filePath("library.json"));
        ASSERT_TRUE(manifest.open(QIODevice::WriteOnly));
        manifest.write(R"({"assets": {"cloud.jpg": {"cloud": true}, "live.jpg": {"live": true}}})");
    }
    PhotoAsset asset(const QString &id) { return orvotest::cameraRollAsset(library, id); }
    ImageManager &images() { return library.imageManager(); }
    // Options for a cloud request: one final delivery, network allowed, and an optional handler
    // for download progress.
    ImageRequestOptions network(ImageProgressHandler progress = {}) {
        ImageRequestOptions options;
        options.deliveryMode = ImageDeliveryMode::HighQualityFormat;
        options.networkAccessAllowed = true;
        options.progressHandler = std::move(progress);
        return options;
    }

    QTemporaryDir dir;
    FolderPhotoLibrary library{dir.path()};
};

}  // namespace

TEST_F(FolderImages, OpportunisticImageGivesASmallPictureBeforeTheFinalOne) {
    Deliveries<QSizeF> got;
    const auto id = images().requestImage(
        asset("a.jpg"), {100, 100}, kContentModeAspectFill, {},
        [&](const platform::Image &image, const ImageResultInfo &info) { got.add(image.size(), info); });
    EXPECT_NE(id, 0);
    // Default options give an opportunistic request, which answers twice: a degraded small
    // picture, then the final one.
    ASSERT_TRUE(waitUntil([&] { return got.size() == 2; }));
    EXPECT_TRUE(got.infos[0].degraded);
    EXPECT_FALSE(got.infos[1].degraded);
    // 400 x 200 aspect-filled into 100 x 100 scales by max(100/400, 100/200) = 0.5, giving 200 x
    // 100.
    EXPECT_EQ(got.values[1], QSizeF(200, 100));  // fills 100 x 100
    EXPECT_LT(got.values[0].width(), 200);

    // A synchronous request at the maximum size gets only the original 400 x 200. The handler runs
    // before requestImage returns, so the list is read without waiting.
    ImageRequestOptions synchronous;
    synchronous.synchronous = true;
    QList<QSizeF> original;
    images().requestImage(
        asset("a.jpg"), kImageManagerMaximumSize, kContentModeAspectFill, synchronous,
        [&](const platform::Image &image, const ImageResultInfo &) { original.append(image.size()); });
    EXPECT_EQ(original, QList<QSizeF>{QSizeF(400, 200)});  // once, before the request returned
}

// The small picture comes from the decode of the final one: a picture whose format decodes only whole
// (a TIFF) is decoded once, not once small and once again.
TEST_F(FolderImages, AnOpportunisticImageDecodesItsFileOnce) {
    // The fake decoder supplies a 400 x 200 picture and counts its decodes. The 24 bytes written
    // below are only a file header.
    orvotest::FakeHeifDecoder heif(QImage(400, 200, QImage::Format_RGB32));
    QFile file(dir.filePath("b.heic"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        QByteArray("\0\0\0\x18"
                   "ftypheic\0\0\0\0"
                   "mif1heic",
                   24));
    file.close();
    Deliveries<QSizeF> got;
    images().requestImage(
        asset("b.heic"), {100, 100}, kContentModeAspectFill, {},
        [&](const platform::Image &image, const ImageResultInfo &info) { got.add(image.size(), info); });
    ASSERT_TRUE(waitUntil([&] { return got.size() == 2; }));
    EXPECT_TRUE(got.infos[0].degraded);
    // The small 50 x 25 is a quarter of the final 200 x 100 on each side. It is taken from the
    // same decode, so the count below stays at 1.
    EXPECT_EQ(got.values[0], QSizeF(50, 25));
    EXPECT_EQ(got.values[1], QSizeF(200, 100));
    EXPECT_EQ(heif.decodes, 1);
}

TEST_F(FolderImages, DataAndLivePhotoAndVideo) {
    // All four requests run asynchronously at once, and the wait below ends once each has
    // answered.
    Deliveries<QByteArray> data;
    images().requestImageData(asset("a.jpg"), {},
                              [&](const QByteArray &bytes, int orientation, const ImageResultInfo &info) {
                                  // This JPEG carries no orientation, so 0 is expected.
                                  EXPECT_EQ(orientation, 0);
                                  data.add(bytes, info);
                              });
    Deliveries<LivePhoto> live;
    images().requestLivePhoto(
        asset("live.jpg"), {50, 50}, kContentModeAspectFill, {},
        [&](const LivePhoto &photo, const ImageResultInfo &info) { live.add(photo, info); });
    Deliveries<LivePhoto> notLive;
    images().requestLivePhoto(
        asset("a.jpg"), {50, 50}, kContentModeAspectFill, {},
        [&](const LivePhoto &photo, const ImageResultInfo &info) { notLive.add(photo, info); });
    Deliveries<QString> video;
    images().requestVideo(asset("clip.mp4"), {},
                          [&](const platform::media::VideoAsset &movie, const ImageResultInfo &info) {
                              video.add(movie.path, info);
                          });
    ASSERT_TRUE(waitUntil([&] { return data.size() && live.size() && notLive.size() && video.size(); }));
    QFile file(dir.filePath("a.jpg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(data.values[0], file.readAll());
    EXPECT_EQ(live.values[0].moviePath, dir.filePath("live.mov"));
    EXPECT_FALSE(live.values[0].isNull());
    // a.jpg is not marked live in the manifest, so its live photo is null and comes with an error.
    EXPECT_TRUE(notLive.values[0].isNull());
    EXPECT_FALSE(notLive.infos[0].error.isEmpty());
    EXPECT_EQ(video.values[0], dir.filePath("clip.mp4"));
}

// The bytes go out with the orientation their header gives, read without a decode: photos past the pixel cap
// or whose whole decode is past the budget are handed over as an ordinary one is.
TEST_F(FolderImages, DataComesWithTheOrientationOfItsHeaderWithoutADecode) {
    using Orientation = platform::Image::Orientation;
    // EXIF values 3, 6 and 8 are expected as Down, Right and Left, and a file without the tag as
    // Up. The two large cases are ones that do not decode whole.
    const struct {
        const char *name;
        QByteArray bytes;
        Orientation orientation;
    } cases[] = {
        {"an ordinary photo", orvotest::withExifOrientation(orvotest::jpegClaiming({4000, 3000}, false), 3),
         Orientation::Down},
        {"108 MP, progressive", orvotest::withExifOrientation(orvotest::jpegClaiming({12000, 9000}, true), 6),
         Orientation::Right},
        {"64 MP in full colour, progressive",
         orvotest::withExifOrientation(orvotest::jpegClaiming({8192, 8192}, true, true), 8),
         Orientation::Left},
        {"no orientation given", orvotest::jpegClaiming({12000, 9000}, false), Orientation::Up},
    };
    ImageRequestOptions synchronous;
    synchronous.synchronous = true;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The same name is truncated and rewritten each round, so the fixture's asset lookup
        // always reaches this round's bytes.
        QFile file(dir.filePath("phone.jpg"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        QByteArray data;
        int orientation = -1;
        ImageResultInfo info;
        images().requestImageData(asset("phone.jpg"), synchronous,
                                  [&](const QByteArray &bytes, int turn, const ImageResultInfo &given) {
                                      data = bytes;
                                      orientation = turn;
                                      info = given;
                                  });
        // The handed-out bytes are the file exactly as written, and no error is reported even for
        // the ones that cannot decode.
        EXPECT_EQ(data, c.bytes);
        EXPECT_EQ(orientation, int(c.orientation));
        EXPECT_TRUE(info.error.isEmpty()) << info.error.toStdString();
    }
    // Neither large one decodes whole.
    EXPECT_TRUE(platform::media::ImageDecoder::decode(cases[1].bytes).isNull());
    EXPECT_TRUE(platform::media::ImageDecoder::decode(cases[2].bytes).isNull());
}

TEST_F(FolderImages, CloudPictureAnswersInCloudWithoutNetworkAndDownloadsWithIt) {
    Deliveries<QByteArray> offline;
    // Without network access a cloud picture answers at once, flagged inCloud and with no bytes.
    images().requestImageData(
        asset("cloud.jpg"), {},
        [&](const QByteArray &bytes, int, const ImageResultInfo &info) { offline.add(bytes, info); });
    ASSERT_TRUE(waitUntil([&] { return offline.size() == 1; }));
    EXPECT_TRUE(offline.infos[0].inCloud);
    EXPECT_TRUE(offline.values[0].isEmpty());

    QMutex progressMutex;
    QList<double> progress;
    Deliveries<QByteArray> online;
    images().requestImageData(
        asset("cloud.jpg"), network([&](double value, const ImageResultInfo &) {
            QMutexLocker locker(&progressMutex);
            progress.append(value);
        }),
        [&](const QByteArray &bytes, int, const ImageResultInfo &info) { online.add(bytes, info); });
    // The download advances only when the fixture's clock does. Before each step nothing has
    // arrived, and one progress value is recorded per step.
    for (int step = 0; step < FolderImageManager::kDownloadSteps; ++step) {
        EXPECT_EQ(online.size(), 0);
        clock.advance(FolderImageManager::kDownloadStepSeconds);
    }
    ASSERT_TRUE(waitUntil([&] { return online.size() == 1; }));
    EXPECT_FALSE(online.values[0].isEmpty());
    EXPECT_FALSE(online.infos[0].inCloud);
    {
        QMutexLocker locker(&progressMutex);
        // Progress rises by an equal share each step and ends at 1.0 when the bytes are delivered.
        EXPECT_EQ(progress, (QList<double>{0.25, 0.5, 0.75, 1.0}));
    }
    // Downloaded once, the picture is there without the network.
    Deliveries<QByteArray> later;
    images().requestImageData(
        asset("cloud.jpg"), {},
        [&](const QByteArray &bytes, int, const ImageResultInfo &info) { later.add(bytes, info); });
    ASSERT_TRUE(waitUntil([&] { return later.size() == 1; }));
    EXPECT_FALSE(later.values[0].isEmpty());
}

TEST_F(FolderImages, CloudDownloadCanBeCancelledOrFail) {
    const PhotoAsset cloud = asset("cloud.jpg");
    Deliveries<QByteArray> cancelled;
    const auto id = images().requestImageData(
        cloud, network(),
        [&](const QByteArray &bytes, int, const ImageResultInfo &info) { cancelled.add(bytes, info); });
    // One step into the download the request is cancelled. The clock then moves once more and the
    // answer comes back cancelled with no bytes.
    clock.advance(FolderImageManager::kDownloadStepSeconds);
    images().cancelImageRequest(id);
    clock.advance(FolderImageManager::kDownloadStepSeconds);
    ASSERT_TRUE(waitUntil([&] { return cancelled.size() == 1; }));
    EXPECT_TRUE(cancelled.infos[0].cancelled);
    EXPECT_TRUE(cancelled.values[0].isEmpty());

    // With the file gone, the download ends in an error that is not reported as a cancel.
    ASSERT_TRUE(QFile::remove(dir.filePath("cloud.jpg")));
    Deliveries<QByteArray> failed;
    images().requestImageData(
        cloud, network(),
        [&](const QByteArray &bytes, int, const ImageResultInfo &info) { failed.add(bytes, info); });
    clock.advance(FolderImageManager::kDownloadStepSeconds);
    ASSERT_TRUE(waitUntil([&] { return failed.size() == 1; }));
    EXPECT_FALSE(failed.infos[0].error.isEmpty());
    EXPECT_FALSE(failed.infos[0].cancelled);
}

TEST_F(FolderImages, ExportSessionForTheNamedPresetOnly) {
    Deliveries<std::shared_ptr<platform::media::ExportSession>> sessions;
    const auto handler = [&](const std::shared_ptr<platform::media::ExportSession> &session,
                             const ImageResultInfo &info) { sessions.add(session, info); };
    // Only the kPreset960x540 preset yields a session. The unknown "4K" name answers with a null
    // session and an error.
    images().requestExportSession(asset("clip.mp4"), {}, platform::media::ExportSession::kPreset960x540,
                                  handler);
    ASSERT_TRUE(waitUntil([&] { return sessions.size() == 1; }));
    images().requestExportSession(asset("clip.mp4"), {}, QStringLiteral("4K"), handler);
    ASSERT_TRUE(waitUntil([&] { return sessions.size() == 2; }));
    ASSERT_NE(sessions.values[0], nullptr);
    // The first session's asset path is read and compared with clip.mp4, so the export reads the
    // library's own movie.
    QFile exported(sessions.values[0]->asset().path), clip(dir.filePath("clip.mp4"));
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly) && clip.open(QIODevice::ReadOnly));
    EXPECT_EQ(exported.readAll(), clip.readAll()) << "the session reads the library's movie";
    EXPECT_EQ(sessions.values[1], nullptr);
    EXPECT_FALSE(sessions.infos[1].error.isEmpty());
}

// A listed file, or a folder on its way to it, swapped for a link after the fetch: nothing of what the link
// leads to is handed out, decoded, sized or exported, and a movie whose session was handed out before the
// swap is still the library's own.
TEST_F(FolderImages, AFileSwappedForALinkAfterTheFetchHandsOutNothingFromOutside) {
    // The outside counterparts differ from the library's: pictures 60 x 20 instead of 40 x 30, and
    // a clip written with 30 frames. Anything read through a link would therefore show.
    QImage bitmap(40, 30, QImage::Format_RGB32);
    bitmap.fill(Qt::red);
    ASSERT_TRUE(QDir(dir.path()).mkpath("Trip"));
    ASSERT_TRUE(bitmap.save(dir.filePath("Trip/t.jpg"), "JPEG"));
    QTemporaryDir outside;
    ASSERT_TRUE(QDir(outside.path()).mkpath("Trip"));
    bitmap = bitmap.scaled(60, 20);
    ASSERT_TRUE(bitmap.save(outside.filePath("a.jpg"), "JPEG"));
    ASSERT_TRUE(bitmap.save(outside.filePath("Trip/t.jpg"), "JPEG"));
    orvotest::ClipWriter longer;
    longer.frameCount = 30;
    ASSERT_TRUE(longer.write(outside.filePath("clip.mp4")));
    // A session taken before any swap, checked in the movie round to still read the library's own
    // clip.
    Deliveries<std::shared_ptr<platform::media::ExportSession>> before;
    images().requestExportSession(asset("clip.mp4"), {}, platform::media::ExportSession::kPreset960x540,
                                  [&](const std::shared_ptr<platform::media::ExportSession> &session,
                                      const ImageResultInfo &info) { before.add(session, info); });
    ASSERT_TRUE(waitUntil([&] { return before.size() == 1; }));
    ASSERT_NE(before.values[0], nullptr);

    const struct {
        const char *swapped;
        QString id;
        QString entry;  // what is moved away and linked to its counterpart outside
    } cases[] = {
        {"a picture", "a.jpg", "a.jpg"},
        {"the folder of a picture", "Trip/t.jpg", "Trip"},
        {"a movie", "clip.mp4", "clip.mp4"},
    };
    ImageRequestOptions synchronous;
    synchronous.synchronous = true;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.swapped);
        // The asset is taken before the swap, so every request below uses what was listed from the
        // real file.
        const PhotoAsset listed = asset(c.id);
        // The library entry moves to outside/moved and a link to its outside counterpart takes its
        // name; the end of the round undoes both.
        ASSERT_TRUE(QDir().rename(dir.filePath(c.entry), outside.filePath("moved")));
        ASSERT_TRUE(QFile::link(outside.filePath(c.entry), dir.filePath(c.entry)));

        // Both are seeded non-empty, so an empty or null result proves the handler ran and handed
        // out nothing.
        QByteArray data = "none";
        images().requestImageData(
            listed, synchronous,
            [&](const QByteArray &bytes, int, const ImageResultInfo &) { data = bytes; });
        EXPECT_TRUE(data.isEmpty());
        platform::Image image(QImage(1, 1, QImage::Format_RGB32));
        images().requestImage(
            listed, kImageManagerMaximumSize, kContentModeAspectFill, synchronous,
            [&](const platform::Image &decoded, const ImageResultInfo &) { image = decoded; });
        EXPECT_TRUE(image.isNull());
        if (listed.mediaType() == MediaType::Image) {
            // A picture reached only through a link reports a size of 0 x 0 rather than the
            // outside picture's size.
            EXPECT_EQ(listed.pixelSize(), QSize(0, 0));
        }
        Deliveries<std::shared_ptr<platform::media::ExportSession>> sessions;
        images().requestExportSession(listed, {}, platform::media::ExportSession::kPreset960x540,
                                      [&](const std::shared_ptr<platform::media::ExportSession> &session,
                                          const ImageResultInfo &info) { sessions.add(session, info); });
        ASSERT_TRUE(waitUntil([&] { return sessions.size() == 1; }));
        // No new session is handed out for a linked movie or picture.
        EXPECT_EQ(sessions.values[0], nullptr);
        if (c.id == "clip.mp4") {
            QFile exported(before.values[0]->asset().path), own(outside.filePath("moved"));
            ASSERT_TRUE(exported.open(QIODevice::ReadOnly) && own.open(QIODevice::ReadOnly));
            EXPECT_EQ(exported.readAll(), own.readAll()) << "a session handed out before reads its own movie";
        }

        // The link is removed and the moved entry restored, so the next case starts from the
        // original library.
        ASSERT_TRUE(QFile::remove(dir.filePath(c.entry)));
        ASSERT_TRUE(QDir().rename(outside.filePath("moved"), dir.filePath(c.entry)));
    }
}

// A picture file is read whole only within the largest a picture may be: one past it, though nearly all
// of it is a hole on disk, fails as an unreadable item, for a thumbnail and for its bytes alike.
TEST_F(FolderImages, APictureFileOverItsLimitIsAnItemThatFailed) {
    // Each case resizes a.jpg with a hole after its end: at exactly the limit it reads, and one
    // byte past it fails.
    const qint64 limit = platform::media::ImageDecoder::kMaxFileBytes;
    QFile picture(dir.filePath("a.jpg"));
    const struct {
        qint64 size;
        bool read;
    } cases[] = {{limit, true}, {limit + 1, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.size);
        ASSERT_TRUE(picture.resize(c.size));  // the picture, then a hole after its end
        Deliveries<platform::Image> thumbnails;
        // One delivery: an opportunistic request would hand a second while the first is read.
        ImageRequestOptions once;
        once.deliveryMode = ImageDeliveryMode::HighQualityFormat;
        images().requestImage(
            asset("a.jpg"), {40, 30}, kContentModeAspectFill, once,
            [&](const platform::Image &image, const ImageResultInfo &info) { thumbnails.add(image, info); });
        Deliveries<QByteArray> data;
        images().requestImageData(
            asset("a.jpg"), {},
            [&](const QByteArray &bytes, int, const ImageResultInfo &info) { data.add(bytes, info); });
        ASSERT_TRUE(waitUntil([&] { return thumbnails.size() && data.size(); }));
        EXPECT_EQ(thumbnails.values.last().isNull(), !c.read);
        EXPECT_EQ(thumbnails.infos.last().error.isEmpty(), c.read);
        // At the limit the bytes come whole, limit bytes long; past it, none come and an error is
        // given.
        EXPECT_EQ(data.values.last().size(), c.read ? c.size : 0);
        EXPECT_EQ(data.infos.last().error.isEmpty(), c.read);
    }
}

namespace {

// Pictures whose decodes sleep until the test lets them go, as files of the library.
class SleepingPictures : public FolderImages {
protected:
    // The file body comes from SleepingHeifDecoder::heic with the name, and started() later
    // reports the same names.
    void write(const QString &name) {
        QFile file(dir.filePath(name + ".heic"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(orvotest::SleepingHeifDecoder::heic(name.toLatin1()));
    }
    // The static_cast relies on the library's image manager being a FolderImageManager, which
    // waitingForWholeDecodes needs.
    FolderImageManager &manager() { return static_cast<FolderImageManager &>(library.imageManager()); }
    // A request for one final picture of the named file, whose answer `got` notes under its name.
    ImageRequestId ask(const QString &name, Deliveries<QString> &got, QSizeF size = {40, 30}) {
        ImageRequestOptions once;
        once.deliveryMode = ImageDeliveryMode::HighQualityFormat;
        // A bare name means a sleeping picture and gets .heic; a name with a dot, such as a.jpg,
        // is used as it stands.
        const QString file = name.contains('.') ? name : name + ".heic";
        return images().requestImage(asset(file), size, kContentModeAspectFill, once,
                                     [&got, name](const platform::Image &image, const ImageResultInfo &info) {
                                         // A null picture is noted as an empty name, which is how
                                         // the tests count answers given without a picture.
                                         got.add(image.isNull() ? QString() : name, info);
                                     });
    }
    static QStringList names(const QList<QByteArray> &started) {
        QStringList list;
        for (const QByteArray &name : started) list.append(QString::fromLatin1(name));
        return list;
    }
};

}  // namespace

// With every thread of the manager's pool at work on a picture that sleeps, each thread let go starts one
// more request: the one asked last, so the cells on screen go before those scrolled past, and never one that
// was cancelled, which answers so in its turn, without a decode.
TEST_F(SleepingPictures, TheRequestAskedLastStartsFirstAndACancelledOneNeverStarts) {
    orvotest::SleepingHeifDecoder heif;
    const int threads = QThread::idealThreadCount();
    for (int i = 0; i < threads; ++i) ASSERT_NO_FATAL_FAILURE(write(QStringLiteral("busy%1").arg(i)));
    for (const char *name : {"first", "second", "third"}) ASSERT_NO_FATAL_FAILURE(write(name));
    Deliveries<QString> got;
    for (int i = 0; i < threads; ++i) ask(QStringLiteral("busy%1").arg(i), got);
    // Every pool thread is now asleep in a decode, so the next three requests can only queue.
    ASSERT_TRUE(waitUntil([&] { return heif.asleep() == threads; }));
    ask("first", got);
    const ImageRequestId second = ask("second", got);
    ask("third", got);
    // second is cancelled while still queued, so it must never reach the decoder.
    images().cancelImageRequest(second);

    // Freeing one thread starts the newest queued request, third, ahead of first.
    heif.letGo(1);
    ASSERT_TRUE(waitUntil([&] { return heif.started().size() == threads + 1; }));
    EXPECT_EQ(heif.started().last(), "third");
    // The next freed thread passes over the cancelled second and takes first.
    heif.letGo(1);
    ASSERT_TRUE(waitUntil([&] { return heif.started().size() == threads + 2; }));
    EXPECT_EQ(heif.started().last(), "first");
    heif.letGo();
    // threads + 3 answers: every busy picture, third, first, and second answering as cancelled.
    ASSERT_TRUE(waitUntil([&] { return got.size() == threads + 3; }));
    EXPECT_FALSE(names(heif.started()).contains("second"));
    const qsizetype cancelled = std::count_if(got.infos.begin(), got.infos.end(),
                                              [](const ImageResultInfo &info) { return info.cancelled; });
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(got.values.count(QString()), 1) << "the cancelled request answers without a picture";
}

// Pictures each holding more than half the decode budget: one decodes, the others wait for their shares,
// more of them than the pool has threads. A small picture asked after them still decodes at once, as each
// waiting decode lends its thread; a waiting one that is cancelled goes without a decode.
TEST_F(SleepingPictures, ASmallPictureIsNotHeldBehindLargeOnesWaitingAndACancelledWaitEnds) {
    // Decoded at 4096 x 4500, each picture's share is more than half the budget, as the assertion
    // checks, so only one decodes at a time.
    orvotest::SleepingHeifDecoder heif({4096, 4500});
    ASSERT_GT(2 * platform::media::ImageDecoder::shareOf(orvotest::SleepingHeifDecoder::heic(), {40, 30}),
              platform::media::DecodeBudget::bytes());
    // There is one more large picture than the pool has threads, so waits that kept their threads
    // would block everything.
    const int large = QThread::idealThreadCount() + 1;
    for (int i = 0; i < large; ++i) ASSERT_NO_FATAL_FAILURE(write(QStringLiteral("large%1").arg(i)));
    Deliveries<QString> got;
    QList<ImageRequestId> ids;
    for (int i = 0; i < large; ++i) ids.append(ask(QStringLiteral("large%1").arg(i), got));
    // One large picture sleeps in its decode while the rest wait on the budget.
    ASSERT_TRUE(waitUntil(
        [&] { return heif.asleep() == 1 && platform::media::DecodeBudget::waiting() == large - 1; }));
    ask("a.jpg", got);
    ASSERT_TRUE(waitUntil([&] { return got.size() == 1; }));
    EXPECT_EQ(got.values[0], "a.jpg");
    // a.jpg answered while the large decode still sleeps, so it was not queued behind the waiting
    // ones.
    EXPECT_EQ(heif.asleep(), 1);

    // Which large picture got the budget is not fixed, so a waiting one is chosen to cancel:
    // large1 if large0 is decoding, otherwise large0.
    const QString decoding = QString::fromLatin1(heif.started().first());
    const qsizetype waiting = decoding == "large0" ? 1 : 0;
    images().cancelImageRequest(ids[waiting]);
    ASSERT_TRUE(waitUntil([&] { return got.size() == 2; }));
    EXPECT_TRUE(got.infos[1].cancelled);
    // The cancelled wait leaves the budget's queue at once, before any budget frees up.
    EXPECT_EQ(platform::media::DecodeBudget::waiting(), large - 2);

    heif.letGo();
    ASSERT_TRUE(waitUntil([&] { return got.size() == large + 1; }));
    // Every large picture except the cancelled one is decoded, large - 1 in all.
    EXPECT_EQ(heif.started().size(), large - 1);
    EXPECT_FALSE(names(heif.started()).contains(QStringLiteral("large%1").arg(waiting)));
}

// A second request for the whole picture of a file whose whole picture is being decoded (a page's quick
// picture, then its sharp one) takes that decode: the file is decoded once, however the first request ends,
// unless it was cancelled before its decode started, when the second one decodes it.
TEST_F(SleepingPictures, ASecondRequestForAWholePictureTakesTheDecodeInFlight) {
    // budgetHeld puts another picture's decode first so the first request waits for its share.
    // cancelFirst cancels the first once the second has joined its whole decode.
    const struct {
        const char *name;
        bool budgetHeld;   // the first waits for its share behind another picture
        bool cancelFirst;  // once the second waits for it
        bool firstGetsAPicture;
    } cases[] = {
        {"the first decodes", false, false, true},
        {"the first is cancelled while it decodes", false, true, true},
        {"the first waits for its share", true, false, true},
        {"the first is cancelled while it waits for its share", true, true, false},
    };
    // Each round gets its own page and other files, all written up front.
    for (int round = 0; round < int(std::size(cases)); ++round) {
        ASSERT_NO_FATAL_FAILURE(write(QStringLiteral("page%1").arg(round)));
        ASSERT_NO_FATAL_FAILURE(write(QStringLiteral("other%1").arg(round)));
    }
    int round = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new decoder each round, so started() holds only this round's decodes.
        orvotest::SleepingHeifDecoder heif({4096, 4500});
        const QString file = QStringLiteral("page%1").arg(round),
                      other = QStringLiteral("other%1").arg(round);
        ++round;
        Deliveries<QString> first, second, held;
        if (c.budgetHeld) {
            ask(other, held);
            ASSERT_TRUE(waitUntil([&] { return heif.asleep() == 1; }));
        }
        // The quick picture at 40 x 30, then below the sharp one at 400 x 300 of the same file.
        const ImageRequestId quick = ask(file, first, {40, 30});
        ASSERT_TRUE(waitUntil([&] {
            return c.budgetHeld ? platform::media::DecodeBudget::waiting() == 1 : heif.asleep() == 1;
        }));
        ask(file, second, {400, 300});
        // The second request is now waiting on the first's whole decode instead of starting its
        // own.
        ASSERT_TRUE(waitUntil([&] { return manager().waitingForWholeDecodes() == 1; }));
        if (c.cancelFirst) images().cancelImageRequest(quick);
        // A wait for the budget is given up once the cancel lands: seen before the budget has room again.
        if (c.cancelFirst && c.budgetHeld) ASSERT_TRUE(waitUntil([&] { return first.size() == 1; }));
        heif.letGo();
        ASSERT_TRUE(waitUntil([&] { return first.size() == 1 && second.size() == 1; }));
        // However the first request ended, the file was decoded exactly once.
        EXPECT_EQ(names(heif.started()).count(file), 1);
        EXPECT_EQ(second.values[0], file);
        // Only a first request cancelled while still waiting for its share gets no picture; the
        // decode then happens for the second alone.
        EXPECT_EQ(first.values[0].isEmpty(), !c.firstGetsAPicture);
        // held's handler refers to a local of this round, so its answer is awaited before the
        // round ends.
        if (c.budgetHeld) ASSERT_TRUE(waitUntil([&] { return held.size() == 1; }));
    }
}
