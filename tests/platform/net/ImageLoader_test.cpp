// The remote-image loader against a real HTTPS server: which addresses load, TLS checks, both caches and
// the view binding that keeps a reused view from showing an earlier picture.
#include "platform/net/ImageLoader.h"

#include "platform/foundation/Md5.h"
#include "platform/media/ImageDecoder.h"
#include "platform/net/DiskCacheBound.h"
#include "platform/ui/ImageView.h"
#include "support/ClockFixture.h"
#include "support/EncodedImage.h"
#include "support/EventLoop.h"
#include "support/FakeHeifDecoder.h"
#include "support/FakeOrganiserServer.h"
#include "support/HeldHeifDecoder.h"
#include "support/HostilePictures.h"
#include "support/HostileStrides.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <future>
#include <optional>

using namespace Qt::StringLiterals;
using orvotest::FakeReply;
using orvotest::RecordedRequest;
using platform::Image;
using platform::net::DiskCacheBound;
using platform::net::ImageLoader;

namespace {

QImage bitmapOf(const QColor &color) {
    QImage bitmap(4, 3, QImage::Format_RGB32);
    bitmap.fill(color);
    return bitmap;
}

QByteArray pngOf(const QColor &color, const QSize &size = {4, 3}) {
    return orvotest::encodedImage(size, color, "PNG");
}

// Dates the file at `path`, as the listing will read it. Opened only to be dated: no write of it is still
// buffered to land later and date it anew.
void setModified(const QString &path, const QDateTime &modified) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime)) << path.toStdString();
    file.close();
    ASSERT_EQ(QFileInfo(path).lastModified(), modified) << path.toStdString();
}

FakeReply picture(const QByteArray &bytes, const QByteArray &type = "image/png") {
    FakeReply reply;
    reply.body = bytes;
    reply.contentType = type;
    return reply;
}

class RemoteImages : public orvotest::ClockFixture {
protected:
    void SetUp() override {
        ClockFixture::SetUp();
        ASSERT_TRUE(cacheDir.isValid());
        server.route(u"/red.png"_s, [](const RecordedRequest &) { return picture(pngOf(Qt::red)); });
        server.route(u"/blue.png"_s, [](const RecordedRequest &) { return picture(pngOf(Qt::blue)); });
        server.route(u"/page"_s,
                     [](const RecordedRequest &) { return FakeReply::page("<p>no picture</p>"); });
    }

    struct Outcome {
        std::optional<Image> image;
        int calls = 0;
    };

    static ImageLoader::Completion record(Outcome &outcome) {
        return [&outcome](const Image &image) {
            outcome.image = image;
            ++outcome.calls;
        };
    }

    Outcome load(ImageLoader &loader, const QString &address) {
        Outcome outcome;
        loader.load(address, record(outcome));
        EXPECT_EQ(outcome.calls, 0) << "completions never run inside the call";
        EXPECT_TRUE(orvotest::waitUntil([&] { return outcome.calls > 0; }));
        return outcome;
    }

    int diskFiles() const { return int(QDir(cacheDir.path()).entryList(QDir::Files).size()); }

    QTemporaryDir cacheDir;
    orvotest::FakeOrganiserServer server;
};

TEST(RemoteImageAddresses, OnlyHttpAndHttpsWithAHostLoad) {
    const struct {
        const char *address;
        bool loads;
    } cases[] = {
        {"https://127.0.0.1/gift.png", true},
        {"http://img.example.com/a/b.jpg?x=1", true},
        {"HTTPS://IMG.EXAMPLE.COM/A.PNG", true},
        {"file:///etc/hosts", false},
        {"data:image/png;base64,iVBORw0KGgo=", false},
        {"/etc/hosts", false},
        {"images/gift.png", false},
        {"", false},
        {"ftp://img.example.com/a.png", false},
        {"https:///no-host.png", false},
        {"javascript:alert(1)", false},
        {"qrc:/images/btn_circle_close.svg", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ImageLoader::isLoadableAddress(QString::fromUtf8(c.address)), c.loads) << c.address;
}

TEST_F(RemoteImages, AnythingButHttpAndHttpsIsAFailureWithoutTouchingDiskOrNetwork) {
    ImageLoader loader(cacheDir.path());
    for (const QString &address : {u"file:///etc/hosts"_s, u""_s, u"relative/gift.png"_s}) {
        const Outcome outcome = load(loader, address);
        ASSERT_TRUE(outcome.image) << address.toStdString();
        EXPECT_TRUE(outcome.image->isNull()) << address.toStdString();
    }
    EXPECT_EQ(diskFiles(), 0);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(RemoteImages, APictureIsFetchedOnceThenServedFromMemoryThenFromDisk) {
    const QString address = server.url(u"/red.png"_s);
    {
        ImageLoader loader(cacheDir.path());
        const Outcome first = load(loader, address);
        ASSERT_TRUE(first.image && !first.image->isNull());
        EXPECT_EQ(first.image->bitmap().pixelColor(0, 0), QColor(Qt::red));
        EXPECT_TRUE(loader.isInMemory(address));
        EXPECT_EQ(diskFiles(), 1);

        const Outcome again = load(loader, address);
        ASSERT_TRUE(again.image && !again.image->isNull());
        EXPECT_EQ(server.count(u"/red.png"_s), 1);
    }
    ImageLoader restarted(cacheDir.path());
    EXPECT_FALSE(restarted.isInMemory(address));
    const Outcome fromDisk = load(restarted, address);
    ASSERT_TRUE(fromDisk.image && !fromDisk.image->isNull());
    EXPECT_EQ(fromDisk.image->size(), QSizeF(4, 3));
    EXPECT_EQ(server.count(u"/red.png"_s), 1);
    // The disk file is named by a digest, never by the address.
    for (const QString &name : QDir(cacheDir.path()).entryList(QDir::Files))
        EXPECT_FALSE(name.contains(u"red"_s)) << name.toStdString();
}

// The disk keeps what its bound allows: a picture stored past it drops the oldest ones.
TEST_F(RemoteImages, TheDiskCacheDropsTheOldestPicturesPastItsBound) {
    server.route(u"/green.png"_s, [](const RecordedRequest &) { return picture(pngOf(Qt::green)); });
    const qint64 bound = pngOf(Qt::blue).size() + pngOf(Qt::green).size();
    ImageLoader loader(cacheDir.path(), bound);
    const QDateTime now = QDateTime::currentDateTime();
    QStringList stored;  // the oldest first
    for (const QString &path : {u"/red.png"_s, u"/blue.png"_s}) {
        ASSERT_FALSE(load(loader, server.url(path)).image->isNull());
        const QStringList files = QDir(cacheDir.path()).entryList(QDir::Files);
        ASSERT_EQ(files.size(), stored.size() + 1);
        for (const QString &name : files)
            if (!stored.contains(name)) stored.append(name);
        // Written an hour apart, whatever the file system's clock tells.
        ASSERT_NO_FATAL_FAILURE(setModified(QDir(cacheDir.path()).filePath(stored.last()),
                                            now.addSecs(3600 * (stored.size() - 3))));
    }
    ASSERT_FALSE(load(loader, server.url(u"/green.png"_s)).image->isNull());
    EXPECT_TRUE(orvotest::waitUntil([&] { return diskFiles() == 2; })) << "trimmed on the pool";
    const QStringList left = QDir(cacheDir.path()).entryList(QDir::Files);
    EXPECT_FALSE(left.contains(stored.first())) << "the oldest picture stayed";
    EXPECT_TRUE(left.contains(stored.last()));

    ImageLoader restarted(cacheDir.path(), bound);
    ASSERT_FALSE(load(restarted, server.url(u"/red.png"_s)).image->isNull());
    EXPECT_EQ(server.count(u"/red.png"_s), 2) << "the dropped picture is fetched again";
    EXPECT_EQ(server.count(u"/blue.png"_s), 1);
}

// A full cache is listed and trimmed on the loader's disk pool, never on the screen's thread: while that
// pool is held, pictures are stored past the bound and nothing goes; once it runs, the oldest pictures go
// until the bound holds, and files the loader did not write stay whatever their age.
TEST_F(RemoteImages, AFullDiskCacheIsTrimmedOffTheScreensThreadAndOnlyOfItsOwnFiles) {
    const QDir folder(cacheDir.path());
    const QDateTime now = QDateTime::currentDateTime();
    const auto plant = [&](const QString &name, qint64 hoursAgo) {
        {
            QFile file(folder.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(QByteArray(100, 'x')), 100);
        }
        ASSERT_NO_FATAL_FAILURE(setModified(folder.filePath(name), now.addSecs(-3600 * hoursAgo)));
    };
    // An earlier run's full cache, its pictures an hour apart, and older files of others beside them. Their
    // ages follow neither the order they are written in nor their names.
    constexpr int kEarlier = 300;
    QStringList earlier(kEarlier);  // the oldest first
    for (int i = 0; i < kEarlier; ++i) {
        const int age = kEarlier - (i * 7 % kEarlier);
        earlier[kEarlier - age] = platform::md5Hex(QByteArray::number(i));
        ASSERT_NO_FATAL_FAILURE(plant(earlier[kEarlier - age], age));
    }
    QStringList byName = earlier;
    byName.sort();
    ASSERT_NE(byName, earlier);
    const QStringList others = {u"notes.txt"_s, u".hidden"_s, u"0123456789ABCDEF0123456789ABCDEF"_s,
                                platform::md5Hex("side") + u".tmp"_s, u"."_s + platform::md5Hex("side")};
    for (const QString &name : others) ASSERT_NO_FATAL_FAILURE(plant(name, 10 * kEarlier));
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(u"kept"_s);
    ASSERT_TRUE(QFile(target).open(QIODevice::WriteOnly));
    const QString link = platform::md5Hex("link");
    ASSERT_TRUE(QFile::link(target, folder.filePath(link)));
    const auto files = [&] { return folder.entryList(QDir::Files | QDir::Hidden | QDir::System); };
    const QStringList before = files();

    QThreadPool diskPool;
    diskPool.setMaxThreadCount(1);
    std::promise<void> release;
    diskPool.start([held = release.get_future().share()] { held.wait(); });
    const qint64 bound = kEarlier * 100;
    {
        ImageLoader loader(cacheDir.path(), bound, &diskPool);
        for (const QString &path : {u"/red.png"_s, u"/blue.png"_s})
            ASSERT_FALSE(load(loader, server.url(path)).image->isNull());
        QStringList stored = files();
        for (const QString &name : before) stored.removeOne(name);
        ASSERT_EQ(stored.size(), 2);
        EXPECT_EQ(files().size(), before.size() + 2) << "the screen's thread trimmed the cache";

        release.set_value();
        const qint64 added = pngOf(Qt::red).size() + pngOf(Qt::blue).size();
        const qsizetype dropped = (added + 99) / 100;
        ASSERT_TRUE(orvotest::waitUntil([&] { return files().size() == before.size() + 2 - dropped; }));
        diskPool.waitForDone();
        const QStringList left = files();
        for (qsizetype i = 0; i < earlier.size(); ++i)
            EXPECT_EQ(left.contains(earlier[i]), i >= dropped) << "picture " << i;
        qint64 kept = 0;
        for (const QString &name : left)
            if (!others.contains(name) && name != link) kept += QFileInfo(folder.filePath(name)).size();
        EXPECT_LE(kept, bound);
        for (const QString &name : stored + others + QStringList{link})
            EXPECT_TRUE(left.contains(name)) << name.toStdString();
        EXPECT_TRUE(QFileInfo::exists(target));
    }
}

// The disk cache is listed and trimmed on a thread of its own: while decodes hold every thread of the
// global pool (pictures slow to decode, or waiting for the decode budget), a full cache is still listed and
// brought within its bound.
TEST_F(RemoteImages, TheDiskCacheIsListedAndTrimmedWhileDecodesHoldEveryPoolThread) {
    const QDir folder(cacheDir.path());
    QStringList names;
    for (int i = 0; i < 4; ++i) {
        names.append(platform::md5Hex(QByteArray::number(i)));
        QFile file(folder.filePath(names.last()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(QByteArray(100, 'x')), 100);
    }
    orvotest::HeldHeifDecoder heif;
    QThreadPool &pool = *QThreadPool::globalInstance();
    const int threads = pool.maxThreadCount();
    std::atomic<int> ended{0};
    for (int i = 0; i < threads; ++i)
        pool.start([&ended] {
            platform::media::ImageDecoder::decode(orvotest::HeldHeifDecoder::heic());
            ++ended;
        });
    // Each held a few seconds at most (HeldHeifDecoder.h): waited for below however this check ends.
    EXPECT_TRUE(orvotest::waitUntil([&] { return heif.decoding == threads; }));

    {
        DiskCacheBound bound(200, DiskCacheBound::ownPool());
        bound.stored(folder.filePath(names.last()), 100);
        EXPECT_TRUE(orvotest::waitUntil([&] { return folder.entryList(QDir::Files).size() == 2; }));
        EXPECT_EQ(heif.decoding, threads) << "the listing and trim waited for the decodes";
        EXPECT_TRUE(folder.exists(names.last())) << "the picture just stored is the newest";
    }
    heif.release();
    EXPECT_TRUE(orvotest::waitUntil([&] { return ended == threads; }));
    DiskCacheBound::ownPool().waitForDone();
}

TEST_F(RemoteImages, RequestsForOneAddressInFlightShareOneFetch) {
    ImageLoader loader(cacheDir.path());
    Outcome a, b;
    loader.load(server.url(u"/blue.png"_s), record(a));
    loader.load(server.url(u"/blue.png"_s), record(b));
    ASSERT_TRUE(orvotest::waitUntil([&] { return a.calls && b.calls; }));
    EXPECT_FALSE(a.image->isNull());
    EXPECT_FALSE(b.image->isNull());
    EXPECT_EQ(server.count(u"/blue.png"_s), 1);
}

TEST_F(RemoteImages, RefusedCertificatesAndNonPicturesFailAndAreNotCached) {
    orvotest::FakeOrganiserServer other(orvotest::TestCertificates::Host::Other);
    other.route(u"/red.png"_s, [](const RecordedRequest &) { return picture(pngOf(Qt::red)); });
    const orvotest::TestCertificates stranger = orvotest::TestCertificates::generate();
    orvotest::FakeOrganiserServer untrusted(stranger.organiser, 0, false);
    untrusted.route(u"/red.png"_s, [](const RecordedRequest &) { return picture(pngOf(Qt::red)); });

    ImageLoader loader(cacheDir.path());
    for (const QString &address :
         {other.url(u"/red.png"_s), untrusted.url(u"/red.png"_s), server.url(u"/page"_s)}) {
        const Outcome outcome = load(loader, address);
        ASSERT_TRUE(outcome.image) << address.toStdString();
        EXPECT_TRUE(outcome.image->isNull()) << address.toStdString();
        EXPECT_FALSE(loader.isInMemory(address));
    }
    EXPECT_TRUE(other.requests().isEmpty());
    EXPECT_TRUE(untrusted.requests().isEmpty());
    EXPECT_EQ(diskFiles(), 0);
}

TEST_F(RemoteImages, AViewShowsOnlyTheLatestAddressAskedForIt) {
    ImageLoader loader(cacheDir.path());
    platform::ImageView view;
    view.setImage(Image(QImage(2, 2, QImage::Format_ARGB32)));
    int shown = 0;
    loader.loadInto(&view, server.url(u"/red.png"_s), [&](const Image &) { ++shown; });
    EXPECT_TRUE(view.image().isNull()) << "no placeholder: the earlier picture goes at once";
    loader.loadInto(&view, server.url(u"/blue.png"_s), [&](const Image &) { ++shown; });
    ASSERT_TRUE(orvotest::waitUntil([&] { return shown > 0 && server.count(u"/red.png"_s) == 1; }));
    ASSERT_TRUE(orvotest::waitUntil([&] { return loader.isInMemory(server.url(u"/red.png"_s)); }));
    EXPECT_EQ(shown, 1);
    ASSERT_FALSE(view.image().isNull());
    EXPECT_EQ(view.image().bitmap().pixelColor(0, 0), QColor(Qt::blue));

    // A picture already in memory shows at once; a refused address leaves the view empty.
    loader.loadInto(&view, server.url(u"/red.png"_s));
    EXPECT_EQ(view.image().bitmap().pixelColor(0, 0), QColor(Qt::red));
    loader.loadInto(&view, u"file:///etc/hosts"_s);
    EXPECT_TRUE(view.image().isNull());
}

TEST_F(RemoteImages, APlaceholderShowsUntilThePictureAndFailuresSayWhy) {
    ImageLoader loader(cacheDir.path());
    platform::ImageView view;
    const Image placeholder(QImage(2, 2, QImage::Format_ARGB32));
    struct Ending {
        QString address;
        int code;
        bool placeholderStays;
    };
    const Ending endings[] = {
        {server.url(u"/red.png"_s), ImageLoader::kNoError, false},
        {u"file:///etc/hosts"_s, ImageLoader::kUnsupportedAddress, true},
        {server.url(u"/page"_s), ImageLoader::kNotAPicture, true},
        {server.url(u"/red.png"_s, u"127.0.0.2"_s), ImageLoader::kTransportFailure, true},
    };
    for (const Ending &ending : endings) {
        SCOPED_TRACE(ending.address.toStdString());
        loader.clearMemory();
        std::optional<int> code;
        loader.loadInto(&view, ending.address, placeholder,
                        [&](const Image &, int errorCode) { code = errorCode; });
        EXPECT_TRUE(view.image().isSameImage(placeholder));
        ASSERT_TRUE(orvotest::waitUntil([&] { return code.has_value(); }));
        EXPECT_EQ(*code, ending.code);
        EXPECT_EQ(view.image().isSameImage(placeholder), ending.placeholderStays);
    }
}

TEST_F(RemoteImages, CancellingAViewsLoadEndsItAtOnceAndOnlyOnce) {
    ImageLoader loader(cacheDir.path());
    platform::ImageView view;
    QList<int> codes;
    loader.loadInto(&view, server.url(u"/blue.png"_s), Image(),
                    [&](const Image &, int code) { codes.append(code); });
    loader.cancelLoad(&view);
    EXPECT_EQ(codes, QList<int>{ImageLoader::kCancelled});
    ASSERT_TRUE(orvotest::waitUntil([&] { return loader.isInMemory(server.url(u"/blue.png"_s)); }));
    // The store and the waiting completions come in the same turn.
    EXPECT_EQ(codes.size(), 1) << "the download still fills the cache but tells the view nothing";
    EXPECT_TRUE(view.image().isNull());
    loader.cancelLoad(&view);
    EXPECT_EQ(codes.size(), 1);
}

// A picture slow to decode never holds the screen: it is decoded on another thread while the screen goes
// on (another load completes meanwhile), and comes to its view once decoded.
TEST_F(RemoteImages, APictureIsDecodedOffTheScreensThread) {
    orvotest::HeldHeifDecoder heif;
    server.route(u"/slow.heic"_s, [](const RecordedRequest &) {
        return picture(orvotest::HeldHeifDecoder::heic(), "image/heic");
    });
    ImageLoader loader(cacheDir.path());
    ASSERT_FALSE(load(loader, server.url(u"/red.png"_s)).image->isNull());

    platform::ImageView view;
    const Image placeholder(QImage(2, 2, QImage::Format_ARGB32));
    std::optional<int> code;
    loader.loadInto(&view, server.url(u"/slow.heic"_s), placeholder,
                    [&](const Image &, int errorCode) { code = errorCode; });
    ASSERT_TRUE(orvotest::waitUntil([&] { return heif.started.load(); }));
    EXPECT_FALSE(code) << "the decode held the screen until it ended";
    Outcome meanwhile;
    loader.load(server.url(u"/red.png"_s), record(meanwhile));
    EXPECT_TRUE(orvotest::waitUntil([&] { return meanwhile.calls > 0; }, 2000));
    EXPECT_TRUE(view.image().isSameImage(placeholder));

    heif.release();
    ASSERT_TRUE(orvotest::waitUntil([&] { return code.has_value(); }));
    EXPECT_EQ(*code, ImageLoader::kNoError);
    EXPECT_EQ(view.image().bitmap().pixelColor(0, 0), QColor(Qt::green));
    EXPECT_NE(heif.decodingThread.load(), QThread::currentThread());
}

// A picture refused by the decoder (a format the app never takes, a JPEG of more scans than encoders
// write) fails, and its refusal is kept for the run, in memory only: a later load fails at once without
// asking the server, nothing of it lies on disk, and the loader of a later run asks again. A server that
// failed to answer is asked again.
TEST_F(RemoteImages, ARefusedPictureIsFetchedOnceARunAndStoredNowhere) {
    server.route(u"/scans.jpg"_s,
                 [](const RecordedRequest &) { return picture(orvotest::manyScanJpeg(1000), "image/jpeg"); });
    server.route(u"/vector.svgz"_s,
                 [](const RecordedRequest &) { return picture(orvotest::svgz(), "image/svg+xml"); });
    server.route(u"/busy.png"_s, [](const RecordedRequest &) { return FakeReply::httpError(503); });
    const struct {
        QString path;
        int fetchesARun;
    } cases[] = {{u"/scans.jpg"_s, 1}, {u"/vector.svgz"_s, 1}, {u"/busy.png"_s, 3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        for (int run = 1; run <= 2; ++run) {
            ImageLoader loader(cacheDir.path());
            for (int round = 1; round <= 3; ++round) {
                const Outcome outcome = load(loader, server.url(c.path));
                ASSERT_TRUE(outcome.image);
                EXPECT_TRUE(outcome.image->isNull());
                EXPECT_FALSE(loader.isInMemory(server.url(c.path)));
            }
            EXPECT_EQ(diskFiles(), 0);
            EXPECT_EQ(server.count(c.path), run * c.fetchesARun);
        }
    }
}

// Fails its first picture, for its own sake (as a decoder that hung or ended says) or as libheif refusing it
// does, and decodes the rest.
class FailingOnceHeifDecoder : public orvotest::FakeHeifDecoder {
public:
    explicit FailingOnceHeifDecoder(bool passing) : FakeHeifDecoder(bitmapOf(Qt::green)), passing_(passing) {}
    QImage decode(const QByteArray &data, QSize fill, QSize declared) const override {
        if (decodes > 0) return FakeHeifDecoder::decode(data, fill, declared);
        ++decodes;
        if (passing_) notePassingFailure();
        return {};
    }

private:
    const bool passing_;
};

// A picture the decoder failed on for its own sake is tried again at its next load and shows, decoded from
// the disk's copy where there is one (nothing fetched again); one the decoder refused stays refused for the
// run.
TEST_F(RemoteImages, APassingDecodeFailureIsTriedAgainAtTheNextLoadAndARefusalIsNot) {
    const struct {
        const char *name;
        bool passing;
        bool stored;  // on disk by an earlier run
        bool showsNext;
        int fetches;
    } cases[] = {
        {"passing, fetched", true, false, true, 2},
        {"passing, from the disk", true, true, true, 1},
        {"refused", false, false, false, 1},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto &c = cases[i];
        SCOPED_TRACE(c.name);
        const QString path = u"/photo%1.heic"_s.arg(i);
        server.route(path, [](const RecordedRequest &) {
            return picture(orvotest::HeldHeifDecoder::heic(), "image/heic");
        });
        QTemporaryDir folder;
        if (c.stored) {
            const orvotest::FakeHeifDecoder decodes(bitmapOf(Qt::blue));
            ImageLoader earlier(folder.path());
            ASSERT_FALSE(load(earlier, server.url(path)).image->isNull());
        }
        const FailingOnceHeifDecoder heif(c.passing);
        ImageLoader loader(folder.path());
        EXPECT_TRUE(load(loader, server.url(path)).image->isNull());
        const Outcome next = load(loader, server.url(path));
        ASSERT_TRUE(next.image);
        EXPECT_EQ(!next.image->isNull(), c.showsNext);
        if (c.showsNext) EXPECT_EQ(next.image->bitmap().pixelColor(0, 0), QColor(Qt::green));
        EXPECT_EQ(server.count(path), c.fetches);
        EXPECT_EQ(heif.decodes, c.showsNext ? 2 : 1);
    }
}

// A picture costs the memory cache its bitmap's bytes, its rows' padding counted: one that costs more than
// the whole cache (a decoder's hostile stride among them, however many kilobytes it makes) is handed out but
// not kept, so a second load decodes it again, and the pictures after it still keep to the limit.
TEST_F(RemoteImages, APictureCostingMoreThanTheWholeMemoryCacheIsHandedOutButNotKept) {
    // The loader's memory budget in kilobytes (ImageLoader.cpp). Two of the large pictures fit it and three
    // do not, decoded at three bytes a pixel or four.
    constexpr qsizetype kBudget = 48 * 1024;
    const QByteArray large = pngOf(Qt::yellow, {2560, 2304});
    const auto cases = orvotest::hostileStrides(kBudget);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto &c = cases[i];
        SCOPED_TRACE(c.stride);
        const QString hostile = u"/hostile%1.heic"_s.arg(i);
        server.route(hostile, [](const RecordedRequest &) {
            return picture(orvotest::HeldHeifDecoder::heic(), "image/heic");
        });
        QStringList after;
        for (int n = 0; n < 3; ++n) {
            after.append(u"/large%1-%2.png"_s.arg(i).arg(n));
            server.route(after.last(), [large](const RecordedRequest &) { return picture(large); });
        }
        ImageLoader loader(cacheDir.path());
        const orvotest::FakeHeifDecoder heif(c.row());
        ASSERT_EQ(heif.picture.sizeInBytes(), c.bytesPerLine);
        for (int round = 1; round <= 2; ++round) {
            const Outcome outcome = load(loader, server.url(hostile));
            ASSERT_TRUE(outcome.image);
            EXPECT_EQ(outcome.image->bitmap().bytesPerLine(), c.bytesPerLine) << "round " << round;
            EXPECT_FALSE(loader.isInMemory(server.url(hostile))) << "round " << round;
            EXPECT_EQ(heif.decodes.load(), round) << "served from memory";
        }
        EXPECT_EQ(server.count(hostile), 1) << "the second load came from disk";
        for (const QString &path : after) ASSERT_FALSE(load(loader, server.url(path)).image->isNull());
        EXPECT_FALSE(loader.isInMemory(server.url(after[0])));
        EXPECT_TRUE(loader.isInMemory(server.url(after[1])));
        EXPECT_TRUE(loader.isInMemory(server.url(after[2])));
    }
}

}  // namespace
