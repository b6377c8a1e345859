#include "platform/photos/FolderPhotoLibrary.h"

#include "photopicker/HLPhotoPickerHelper.h"
#include "photopicker/HLPhotoPickerManager.h"
#include "platform/foundation/FileReplace.h"
#include "platform/foundation/UserDefaults.h"
#include "support/ClipWriter.h"
#include "support/ConsoleLog.h"
#include "support/EventLoop.h"
#include "support/FakeHeifDecoder.h"
#include "support/HeicWriter.h"
#include "support/KilledSave.h"
#include "support/SourceTree.h"
#include "support/WithoutFileRights.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThreadPool>
#include <QTimeZone>
#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <ctime>
#include <functional>
#include <future>
#include <thread>
#include <tuple>
#include <vector>

using namespace platform::photos;

namespace {

class FolderLibraryTest : public ::testing::Test {
protected:
    FolderLibraryTest() : library(dir.path()) {
        PhotoLibrary::setShared(&library);
        platform::UserDefaults::standard().setValue(FolderPhotoLibrary::kAuthorizationKey, 3);
    }
    ~FolderLibraryTest() override {
        PhotoLibrary::setShared(nullptr);
        platform::UserDefaults::standard().remove(FolderPhotoLibrary::kAuthorizationKey);
        FolderPhotoLibrary::setEnglishTitles(false);
    }

    void image(const QString &relative, const char *format = "JPEG", QSize size = {8, 6}) {
        QDir(dir.path()).mkpath(QFileInfo(relative).path());
        QImage bitmap(size, QImage::Format_RGB32);
        bitmap.fill(Qt::green);
        ASSERT_TRUE(bitmap.save(QDir(dir.path()).filePath(relative), format));
    }
    void bytes(const QString &relative, const QByteArray &data) {
        QDir(dir.path()).mkpath(QFileInfo(relative).path());
        QFile file(QDir(dir.path()).filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }
    QStringList idsOf(const QString &collection) {
        QStringList ids;
        for (const PhotoAsset &a : library.fetchAssets({collection, {}, 0, 0}, {}))
            ids << a.localIdentifier();
        return ids;
    }
    // Runs one change block on the library and waits for its answer.
    bool change(std::function<void(ChangeRequests &)> block) {
        std::promise<bool> answered;
        library.performChanges(std::move(block), [&](bool ok) { answered.set_value(ok); });
        return answered.get_future().get();
    }
    bool save(const QString &albumName) {
        bool result = false, done = false;
        QImage bitmap(4, 4, QImage::Format_RGB32);
        bitmap.fill(Qt::red);
        HLPhotoPickerHelper::saveImageToAlbum(platform::Image(bitmap), albumName, [&](bool ok) {
            result = ok;
            done = true;
        });
        EXPECT_TRUE(orvotest::waitUntil([&] { return done; }));
        return result;
    }

    // The root sits alone in a folder of its own, so a write beside it shows and nothing else lands there.
    QTemporaryDir outer;
    QDir dir{[this] {
        QDir(outer.path()).mkpath("library");
        return outer.filePath("library");
    }()};
    FolderPhotoLibrary library;
};

const QByteArray kMp4 = QByteArray(
                            "\0\0\0\x18"
                            "ftypisom",
                            12) +
                        QByteArray(20, '\0');

}  // namespace

TEST_F(FolderLibraryTest, AssetsKindsAlbumsAndManifest) {
    image("a.jpg");
    image("b.png", "PNG", {20, 10});
    ASSERT_NO_FATAL_FAILURE(
        bytes("c.gif",
              QByteArray::fromHex(
                  "47494638396101000100800000000000ffffff21f90401000000002c00000000010001000002024401003b")));
    ASSERT_NO_FATAL_FAILURE(bytes("clip.mp4", kMp4));
    ASSERT_NO_FATAL_FAILURE(bytes("notes.txt", "hello"));
    image("Trip/t.jpg");
    image("live.jpg");
    ASSERT_NO_FATAL_FAILURE(bytes("live.mov", QByteArray("\0\0\0\x14"
                                                         "ftypqt  ",
                                                         12) +
                                                  QByteArray(8, '\0')));
    image(".deleted/old.jpg");
    ASSERT_NO_FATAL_FAILURE(bytes(
        "library.json",
        R"({"assets": {"a.jpg": {"cloud": true, "tags": ["favorite"], "created": "2024-01-02T03:04:05Z"},
                                            "live.jpg": {"live": true}}})"));

    EXPECT_EQ(idsOf("smart/cameraRoll"),
              QStringList({"Trip/t.jpg", "a.jpg", "b.png", "c.gif", "clip.mp4", "live.jpg"}));
    EXPECT_EQ(idsOf("smart/videos"), QStringList({"clip.mp4"}));
    EXPECT_EQ(idsOf("smart/favorites"), QStringList({"a.jpg"}));
    EXPECT_EQ(idsOf("smart/deleted"), QStringList({".deleted/old.jpg"}));
    EXPECT_EQ(idsOf("album/Trip"), QStringList({"Trip/t.jpg"}));

    const QList<PhotoAsset> roll = library.fetchAssets({"smart/cameraRoll", {}, 0, 0}, {});
    EXPECT_TRUE(roll[1].valueForKey("isCloudPlaceholder").toBool());
    EXPECT_EQ(roll[1].valueForKey("creationDate").toDateTime(),
              QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::UTC));
    EXPECT_EQ(roll[2].pixelWidth(), 20);
    EXPECT_EQ(roll[5].mediaSubtypes(), kSubtypePhotoLive);
    FetchOptions photos;
    photos.mediaType = MediaType::Image;
    EXPECT_EQ(library.fetchAssets({"smart/cameraRoll", {}, 0, 0}, photos).size(), 5);
}

// A picture is live only with its movie beside it; the movie of a live picture is no asset of its own.
TEST_F(FolderLibraryTest, OnlyAPictureWithItsMovieIsLive) {
    image("a.jpg");
    ASSERT_NO_FATAL_FAILURE(bytes("a.mov", QByteArray("\0\0\0\x14"
                                                      "ftypqt  ",
                                                      12) +
                                               QByteArray(8, '\0')));
    image("b.jpg");
    ASSERT_NO_FATAL_FAILURE(bytes(
        "library.json", R"({"assets": {"a.jpg": {"subtypes": 8}, "b.jpg": {"live": true, "subtypes": 9}}})"));
    const QList<PhotoAsset> roll = library.fetchAssets({"smart/cameraRoll", {}, 0, 0}, {});
    ASSERT_EQ(roll.size(), 3);
    EXPECT_EQ(roll[0].localIdentifier(), "a.jpg");
    EXPECT_EQ(roll[0].mediaSubtypes(), 0u) << "its movie is listed on its own";
    EXPECT_EQ(roll[1].localIdentifier(), "a.mov");
    EXPECT_EQ(roll[2].mediaSubtypes(), 1u) << "no movie beside it";
}

TEST_F(FolderLibraryTest, SizesAndLengthsComeFromTheFiles) {
    orvotest::ClipWriter writer;
    writer.size = {48, 32};
    writer.frameCount = 15;
    ASSERT_TRUE(writer.write(dir.filePath("clip.mp4")));
    ASSERT_TRUE(writer.write(dir.filePath("long.mp4")));
    writer.clockwiseTurn = 90;
    ASSERT_TRUE(writer.write(dir.filePath("turned.mov")));
    ASSERT_NO_FATAL_FAILURE(bytes("cloud.mp4", kMp4));
    ASSERT_NO_FATAL_FAILURE(bytes("fake.heic", QByteArray("\0\0\0\x18"
                                                          "ftypheic",
                                                          12) +
                                                   QByteArray(12, '\0')));
    ASSERT_NO_FATAL_FAILURE(
        bytes("library.json",
              R"({"assets": {"long.mp4": {"duration": 59.6}, "cloud.mp4": {"duration": 12, "cloud": true},
                         "clip.mp4": {"duration": -5}}})"));
    orvotest::FakeHeifDecoder heif(QImage(40, 30, QImage::Format_RGB32));

    const struct {
        const char *id;
        int width, height;
        double duration;
    } cases[] = {
        {"clip.mp4", 48, 32, 1.5},  // a negative length listed is no length
        {"long.mp4", 48, 32, 59.6}, {"turned.mov", 32, 48, 1.5},
        {"cloud.mp4", 0, 0, 12},    {"fake.heic", 40, 30, 0},
    };
    const QList<PhotoAsset> roll = library.fetchAssets({"smart/cameraRoll", {}, 0, 0}, {});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        const auto found = std::find_if(roll.begin(), roll.end(),
                                        [&](const PhotoAsset &a) { return a.localIdentifier() == c.id; });
        ASSERT_NE(found, roll.end());
        EXPECT_EQ(found->pixelWidth(), c.width);
        EXPECT_EQ(found->pixelHeight(), c.height);
        EXPECT_NEAR(found->duration(), c.duration, 0.05);
    }
    EXPECT_GE(heif.sizes, 1) << "the HEIC size came through the HEIF decoder";
}

TEST_F(FolderLibraryTest, FetchesShareOneReadingUntilSomethingUnderTheRootChanges) {
    image("a.jpg");
    image("b.jpg");
    image("Trip/t.jpg");
    const QList<PhotoAsset> before = library.fetchAssets({"smart/cameraRoll", {}, 0, 0}, {});
    ASSERT_EQ(before.size(), 3);
    EXPECT_EQ(&library.fetchAssets({"album/Trip", {}, 0, 0}, {})[0].facts(), &before[0].facts())
        << "nothing changed: the same reading";

    const struct {
        const char *change;
        std::function<void()> make;
        QStringList roll;
    } cases[] = {
        {"a picture written over in place",
         [&] {
             image("a.jpg", "PNG", {20, 10});
         },
         {"Trip/t.jpg", "a.jpg", "b.jpg"}},
        {"a picture turned into text in place", [&] { bytes("b.jpg", "hello"); }, {"Trip/t.jpg", "a.jpg"}},
        {"a file in an album folder", [&] { image("Trip/u.jpg"); }, {"Trip/t.jpg", "Trip/u.jpg", "a.jpg"}},
        {"a new folder, then a file in it",
         [&] {
             QDir(dir.path()).mkpath("New/Deeper");
             image("New/Deeper/n.jpg");
         },
         {"New/Deeper/n.jpg", "Trip/t.jpg", "Trip/u.jpg", "a.jpg"}},
        {"a file in that new folder",
         [&] { image("New/Deeper/m.jpg"); },
         {"New/Deeper/m.jpg", "New/Deeper/n.jpg", "Trip/t.jpg", "Trip/u.jpg", "a.jpg"}},
        {"a hidden folder, then a file in it",
         [&] { image(".hidden/h.jpg"); },
         {".hidden/h.jpg", "New/Deeper/m.jpg", "New/Deeper/n.jpg", "Trip/t.jpg", "Trip/u.jpg", "a.jpg"}},
        {"another file in the hidden folder",
         [&] { image(".hidden/i.jpg"); },
         {".hidden/h.jpg", ".hidden/i.jpg", "New/Deeper/m.jpg", "New/Deeper/n.jpg", "Trip/t.jpg",
          "Trip/u.jpg", "a.jpg"}},
        {"a file removed",
         [&] { QFile::remove(dir.filePath("Trip/t.jpg")); },
         {".hidden/h.jpg", ".hidden/i.jpg", "New/Deeper/m.jpg", "New/Deeper/n.jpg", "Trip/u.jpg", "a.jpg"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.change);
        c.make();
        EXPECT_EQ(idsOf("smart/cameraRoll"), c.roll);
    }
    const auto a = [&] { return library.fetchAssets({"smart/cameraRoll", {}, 0, 0}, {}).last(); };
    EXPECT_EQ(a().pixelWidth(), 20) << "the new bytes' size";
    EXPECT_EQ(a().pixelHeight(), 10);

    const QDateTime touched(QDate(2020, 5, 6), QTime(7, 8, 9), Qt::UTC);
    QFile file(dir.filePath("a.jpg"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(touched, QFileDevice::FileModificationTime));
    file.close();
    EXPECT_EQ(a().valueForKey("creationDate"), touched);
    ASSERT_NO_FATAL_FAILURE(bytes("library.json", R"({"assets": {"Trip/u.jpg": {"tags": ["favorite"]}}})"));
    EXPECT_EQ(idsOf("smart/favorites"), QStringList({"Trip/u.jpg"}));
}

// A folder larger than the listing looks at in one go: every file once, in the byte order of the paths,
// again through the index in a new process; hidden folders hold assets but are no albums.
TEST_F(FolderLibraryTest, ALargeFolderListsEveryFileOnceInPathOrder) {
    const QByteArray pictureHead("\xFF\xD8\xFF", 3);  // all the kind needs
    const QStringList folders{"B", "a", ".hidden"};
    QStringList expected;
    for (int i = 0; i < 1500; ++i) {
        // Made in an order unlike the paths' (7919 is prime to 1500: each number once).
        const QString name =
            folders[i % 3] + QStringLiteral("/%1.jpg").arg((i * 7919) % 1500, 4, 10, QChar(u'0'));
        ASSERT_NO_FATAL_FAILURE(bytes(name, pictureHead));
        expected << name;
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(idsOf("smart/cameraRoll"), expected);
    const FolderPhotoLibrary fresh(dir.path());
    QStringList again;
    for (const PhotoAsset &a : fresh.fetchAssets({"smart/cameraRoll", {}, 0, 0}, {}))
        again << a.localIdentifier();
    EXPECT_EQ(again, expected);
    QStringList albums;
    for (const AssetCollection &album :
         fresh.fetchAssetCollections(kCollectionTypeAlbum, kSubtypeAlbumRegular))
        albums << album.localIdentifier;
    EXPECT_EQ(albums, QStringList({"album/B", "album/a"}));
}

// A library whose folder is not there yet is empty, and shows the folder once it is made.
TEST_F(FolderLibraryTest, AFolderMadeLaterShowsItsFiles) {
    const QString later = outer.filePath("later");
    const FolderPhotoLibrary waiting(later);
    EXPECT_TRUE(waiting.fetchAssets({"smart/cameraRoll", {}, 0, 0}, {}).isEmpty());
    ASSERT_TRUE(QDir(outer.path()).mkpath("later"));
    QFile file(QDir(later).filePath("a.jpg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\xFF\xD8\xFF");
    file.close();
    EXPECT_EQ(waiting.fetchAssets({"smart/cameraRoll", {}, 0, 0}, {}).size(), 1);
}

// Links inside the folder could lead anywhere on the phone: to a picture that would be picked and
// uploaded, or to a folder that a save would write into.
TEST_F(FolderLibraryTest, LinksLeadNowhereOutsideTheFolder) {
    image("a.jpg");
    image("Trip/t.jpg");
    image("../outside/secret.jpg");
    ASSERT_NO_FATAL_FAILURE(bytes("../outside/library.json", R"({"assets": {}})"));
    ASSERT_TRUE(QFile::link(outer.filePath("outside/secret.jpg"), dir.filePath("z.jpg")));
    ASSERT_TRUE(QFile::link(dir.filePath("a.jpg"), dir.filePath("Trip/inner.jpg")));
    ASSERT_TRUE(QFile::link(outer.filePath("outside"), dir.filePath("Linked")));
    ASSERT_TRUE(QFile::link(outer.filePath("outside"), dir.filePath("Trip/Deeper")));
    ASSERT_TRUE(QFile::link(outer.filePath("outside/library.json"), dir.filePath("library.json")));

    EXPECT_EQ(idsOf("smart/cameraRoll"), QStringList({"Trip/t.jpg", "a.jpg"}));
    QStringList albums;
    for (const AssetCollection &album :
         library.fetchAssetCollections(kCollectionTypeAlbum, kSubtypeAlbumRegular))
        albums << album.localIdentifier;
    EXPECT_EQ(albums, QStringList({"album/Trip"}));

    EXPECT_FALSE(save("Linked")) << "a linked folder is no album to save into";
    EXPECT_FALSE(save("a/b")) << "a title needs the manifest, and a linked one cannot be read";
    EXPECT_TRUE(QFileInfo(dir.filePath("library.json")).isSymLink()) << "left as it stands";
    EXPECT_TRUE(save("Trip")) << "a plain folder name needs no manifest";
    EXPECT_EQ(QDir(outer.filePath("outside")).entryList(QDir::Files),
              QStringList({"library.json", "secret.jpg"}));
    QFile outside(outer.filePath("outside/library.json"));
    ASSERT_TRUE(outside.open(QIODevice::ReadOnly));
    EXPECT_EQ(outside.readAll(), R"({"assets": {}})") << "nothing written through a linked manifest";
}

// Another user who can write the library folder swaps the manifest and an album for links to the person's
// own file and folder, and back, again and again while pictures are saved: a save writes into the folder
// or fails, never where a link leads.
TEST_F(FolderLibraryTest, SavesWriteNothingWhereALinkSwappedInLeads) {
    image("Trip/t.jpg");
    ASSERT_NO_FATAL_FAILURE(bytes("library.json", R"({"assets": {}})"));
    ASSERT_NO_FATAL_FAILURE(bytes("../outside/profile", "the person's own text"));
    const auto at = [this](const char *name) { return QFile::encodeName(dir.filePath(name)); };
    const auto exchange = [](const QByteArray &a, const QByteArray &b) {
        ::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE);
    };
    ASSERT_TRUE(QFile::link(outer.filePath("outside"), dir.filePath("Trip.link")));
    std::atomic<bool> running{true};
    std::thread other([&] {
        while (running) {
            // A save may have replaced the last link: each round swaps in a fresh one.
            ::unlink(at("manifest.link").constData());
            // Refused only while the other side has the old link in place: part of the race.
            [[maybe_unused]] const int linked =
                ::symlink(QFile::encodeName(outer.filePath("outside/profile")).constData(),
                          at("manifest.link").constData());
            exchange(at("library.json"), at("manifest.link"));
            exchange(at("Trip"), at("Trip.link"));
            std::this_thread::yield();
            exchange(at("Trip"), at("Trip.link"));
            exchange(at("library.json"), at("manifest.link"));
        }
    });
    QImage tiny(1, 1, QImage::Format_RGB32);
    tiny.fill(Qt::blue);
    int saves = 0;
    int saved = 0;
    QElapsedTimer clock;
    clock.start();
    for (; saves < 3000 && clock.elapsed() < 5000; ++saves) {
        std::promise<bool> done;
        library.performChanges(
            [&](ChangeRequests &changes) {
                changes.createAssetCollection("a/b");  // a title the manifest keeps: it is written each time
                changes.addAssets("album/Trip", {changes.createAssetFromImage(platform::Image(tiny))});
            },
            [&](bool ok) { done.set_value(ok); });
        saved += done.get_future().get();
    }
    running = false;
    other.join();

    EXPECT_EQ(QDir(outer.filePath("outside")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(u' '),
              "profile");
    QFile profile(outer.filePath("outside/profile"));
    ASSERT_TRUE(profile.open(QIODevice::ReadOnly));
    EXPECT_EQ(profile.readAll().toStdString(), "the person's own text");
    EXPECT_GT(saved, 0) << "of " << saves;
}

TEST_F(FolderLibraryTest, AHeicMadeByLibheifHasItsSize) {
    if (!orvotest::HeicWriter::available()) GTEST_SKIP() << "this libheif has no HEVC encoder";
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_NO_FATAL_FAILURE(bytes("IMG_0001.HEIC", orvotest::HeicWriter::encode(picture)));
    const QList<PhotoAsset> roll = library.fetchAssets({"smart/cameraRoll", {}, 0, 0}, {});
    ASSERT_EQ(roll.size(), 1);
    EXPECT_EQ(roll[0].mediaType(), MediaType::Image);
    EXPECT_EQ(roll[0].pixelWidth(), 64);
    EXPECT_EQ(roll[0].pixelHeight(), 48);
}

TEST_F(FolderLibraryTest, ManagerListsOverTheFolderWithPhoneTitles) {
    image("a.jpg");
    ASSERT_NO_FATAL_FAILURE(bytes("clip.mp4", kMp4));
    image("Trip/t.jpg");
    image(".deleted/old.jpg");
    for (bool english : {false, true}) {
        FolderPhotoLibrary::setEnglishTitles(english);
        HLPhotoPickerManager manager;
        manager.configuration()->type = 2;
        QList<HLAlbumItemPtr> albums;
        manager.getAllPhotoAlbums(
            {}, [&](const QList<HLAlbumItemPtr> &list) { albums = list; }, false);
        QStringList names;
        for (const auto &album : albums) names << album->albumName;
        if (english)
            EXPECT_EQ(names, QStringList({"Camera Roll", "Videos", "Trip"}));
        else
            EXPECT_EQ(names, QStringList({QStringLiteral("相机胶卷"), QStringLiteral("视频"), "Trip"}));
    }
}

// A phone with few cores has a small shared pool: the first reading of the folder may start on one of
// its threads, from an album visit, and must not wait for a thread of that same pool.
TEST_F(FolderLibraryTest, AlbumVisitsEndWithOneSharedThread) {
    image("a.jpg");
    image("Trip/t.jpg");
    image("Food/f.jpg");
    QThreadPool *shared = QThreadPool::globalInstance();
    const int threads = shared->maxThreadCount();
    shared->setMaxThreadCount(1);
    HLPhotoPickerManager manager;
    QList<HLAlbumItemPtr> albums;
    manager.getAllPhotoAlbums(
        {}, [&](const QList<HLAlbumItemPtr> &list) { albums = list; }, false);
    shared->setMaxThreadCount(threads);
    EXPECT_EQ(albums.size(), 3);
}

TEST_F(FolderLibraryTest, AlbumSavesStayInsideTheRoot) {
    EXPECT_TRUE(save(""));
    EXPECT_TRUE(save(QStringLiteral("最近项目")));
    EXPECT_EQ(library.fetchAssetCollections(kCollectionTypeAlbum, kSubtypeAlbumRegular).size(), 1);
    EXPECT_EQ(idsOf(QStringLiteral("album/最近项目")).size(), 2);

    for (const QString &title : {QString("../x"), QString("a/b")}) {
        EXPECT_TRUE(save(title)) << title.toStdString();
        const auto found = HLPhotoPickerHelper::getCurrentPhotoCollectionWithTitle(title);
        ASSERT_TRUE(found) << title.toStdString();
        EXPECT_EQ(found->localizedTitle, title);
        EXPECT_EQ(library.fetchAssets(*found, {}).size(), 1);
    }
    EXPECT_EQ(QDir(outer.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({"library"}));
    EXPECT_FALSE(QDir(dir.path()).exists("a"));
}

TEST_F(FolderLibraryTest, DeniedAccessAnswersNoAtOnce) {
    platform::UserDefaults::standard().setValue(FolderPhotoLibrary::kAuthorizationKey, 2);
    bool answered = false, result = true;
    HLPhotoPickerHelper::saveImageToAlbum(platform::Image(QImage(2, 2, QImage::Format_RGB32)), "x",
                                          [&](bool ok) {
                                              answered = true;
                                              result = ok;
                                          });
    EXPECT_TRUE(answered) << "on the calling thread, before returning";
    EXPECT_FALSE(result);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

// What the listing stamps a file with as it stands now.
FileStamp stampOf(const QString &path) {
    struct stat facts {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &facts), 0);
    const auto nanoseconds = [](const timespec &time) {
        return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
    };
    return {qint64(facts.st_size), nanoseconds(facts.st_mtim), nanoseconds(facts.st_ctim),
            quint64(facts.st_ino), quint64(facts.st_dev)};
}

// The facts an index would hold for a file of the folder as it stands now.
FileFacts indexedAs(const QString &path, int kind, double duration) {
    FileFacts facts;
    facts.stamp = stampOf(path);
    facts.kind = kind;
    facts.duration = duration;
    return facts;
}

constexpr int kPicture = 1;
constexpr int kVideo = 2;

// A first reading in a new process takes the facts of unchanged files from the index the last one left;
// an index damaged in any way is read as none and written anew.
TEST_F(FolderLibraryTest, TheIndexServesUnchangedFilesAndADamagedOneIsRebuilt) {
    ASSERT_NO_FATAL_FAILURE(bytes("clip.mp4", kMp4));  // a movie of no length as far as its bytes go
    image("a.jpg");
    const FolderIndex index(dir.path());
    const QByteArray told = index.serialized({{"clip.mp4", indexedAs(dir.filePath("clip.mp4"), kVideo, 12)}});
    const auto clipLength = [&] {
        const FolderPhotoLibrary fresh(dir.path());
        const QList<PhotoAsset> roll = fresh.fetchAssets({"smart/cameraRoll", {}, 0, 0}, {});
        EXPECT_EQ(roll.size(), 2);
        return roll.isEmpty() ? -1.0 : roll.last().duration();
    };
    const auto writeIndex = [&](const QByteArray &bytes) {
        // No earlier test need have made the index's folder.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(index.filePath()).path()));
        QFile file(index.filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    };
    ASSERT_NO_FATAL_FAILURE(writeIndex(told));
    EXPECT_EQ(clipLength(), 12) << "the index's length: the movie was not read again";

    QByteArray flipped = told;
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x10);
    // Bytes sealed with a digest of their own, as the index is: damage that only the reader's checks see.
    constexpr qsizetype kDigest = 20;
    const auto sealed = [](const QByteArray &body) {
        return body + QCryptographicHash::hash(body, QCryptographicHash::Sha1);
    };
    QByteArray olderVersion = told.chopped(kDigest);
    olderVersion[4] = 1;
    const QByteArray both = index
                                .serialized({{"a.jpg", indexedAs(dir.filePath("a.jpg"), kPicture, 0)},
                                             {"clip.mp4", indexedAs(dir.filePath("clip.mp4"), kVideo, 12)}})
                                .chopped(kDigest);
    const qsizetype pictureEntry = 4 + 5 + 57, clipEntry = 4 + 8 + 57;
    const QByteArray header = both.chopped(pictureEntry + clipEntry);
    const QByteArray outOfOrder = header + both.right(clipEntry) + both.sliced(header.size(), pictureEntry);
    const struct {
        const char *damage;
        QByteArray bytes;
    } cases[] = {
        {"cut short", told.left(told.size() - 7)},
        {"garbage", QByteArray(told.size(), '\x5a')},
        {"one bit changed", flipped},
        {"empty", QByteArray()},
        {"of an older version", sealed(olderVersion)},
        {"out of order", sealed(outOfOrder)},
        {"another folder's",
         FolderIndex(outer.path())
             .serialized({{"clip.mp4", indexedAs(dir.filePath("clip.mp4"), kVideo, 12)}})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.damage);
        ASSERT_NO_FATAL_FAILURE(writeIndex(c.bytes));
        EXPECT_EQ(clipLength(), 0) << "the movie's own length";
        const FolderIndex::Table rebuilt = index.load();
        EXPECT_EQ(rebuilt.size(), 2) << "written anew from the folder";
        const std::optional<FileFacts> clip = rebuilt.find("clip.mp4");
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->duration, 0);
    }
}

// The index and the manifest are read only as plain files within their limits, opened through no link and
// without waiting: a pipe in their place would hold the first reading until someone wrote to it. Whatever
// stands there instead, the library reads as if there were none.
TEST_F(FolderLibraryTest, AnIndexOrManifestThatIsNoPlainFileWithinItsLimitReadsAsNone) {
    image("a.jpg");
    ASSERT_NO_FATAL_FAILURE(bytes("clip.mp4", kMp4));
    const FolderIndex index(dir.path());
    const QByteArray told = index.serialized({{"clip.mp4", indexedAs(dir.filePath("clip.mp4"), kVideo, 12)}});
    const QByteArray manifest = R"({"assets": {"a.jpg": {"tags": ["favorite"]}}})";
    const QString manifestPath = dir.filePath("library.json");
    const auto place = [](const QString &path, const std::function<bool()> &make) {
        QFile::remove(path);
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_TRUE(make()) << path.toStdString();
    };
    const auto pipe = [](const QString &path) {
        return [path] { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; };
    };
    const auto file = [](const QString &path, const QByteArray &content, qint64 size = -1) {
        return [=] {
            QFile out(path);
            return out.open(QIODevice::WriteOnly) && out.write(content) == content.size() &&
                   (size < 0 || out.resize(size));
        };
    };
    const auto link = [&](const QString &path, const QByteArray &content) {
        return [=] { return file(path + ".real", content)() && QFile::link(path + ".real", path); };
    };
    // Padded with spaces, the manifest is still good JSON: only its size is wrong.
    const QByteArray overLimit = QByteArray(FolderPhotoLibrary::kMaxManifestBytes + 1 - manifest.size(), ' ');
    const struct {
        const char *standing;
        std::function<bool()> index, manifest;
        bool indexRead;
    } cases[] = {
        {"the index a pipe", pipe(index.filePath()), file(manifestPath, "{}"), false},
        {"the manifest a pipe", file(index.filePath(), told), pipe(manifestPath), true},
        {"the index a link", link(index.filePath(), told), file(manifestPath, "{}"), false},
        {"the manifest a link", file(index.filePath(), told), link(manifestPath, manifest), true},
        {"the index past its limit", file(index.filePath(), told, FolderIndex::kMaxBytes + 1),
         file(manifestPath, "{}"), false},
        {"the manifest past its limit", file(index.filePath(), told),
         file(manifestPath, overLimit + manifest), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.standing);
        place(index.filePath(), c.index);
        place(manifestPath, c.manifest);
        const FolderPhotoLibrary fresh(dir.path());
        // Read on a thread of its own: a reading held by a pipe fails here, then is let go.
        auto reading = std::async(std::launch::async, [&] {
            return fresh.fetchAssets({"smart/cameraRoll", {}, 0, 0}, {});
        });
        const bool ended = reading.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        EXPECT_TRUE(ended) << "the first reading waits on a pipe";
        for (const QString &path : {index.filePath(), manifestPath}) {
            const int writer = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) ::close(writer);
        }
        const QList<PhotoAsset> roll = reading.get();
        ASSERT_EQ(roll.size(), 2);
        EXPECT_TRUE(roll.first().facts().tags.isEmpty()) << "the manifest read as none";
        EXPECT_EQ(roll.last().duration(), c.indexRead ? 12 : 0) << "the index's length or the movie's own";
        QFile::remove(index.filePath() + ".real");
        QFile::remove(manifestPath + ".real");
    }
}

// A path longer than an index reads back is left out of it: the index keeps every other file.
TEST_F(FolderLibraryTest, AFileWithAPathLongerThanTheIndexTakesIsLeftOutOfItAlone) {
    image("a.jpg");
    image("b.jpg");
    // Folders of long names, one in the other, made each from the one before, as deep as a folder the
    // listing still opens; the file's own long name takes its path past what the index reads.
    int folder = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY);
    const QByteArray name(250, 'd');
    qsizetype length = 0;
    while (length + name.size() + 1 < 4096) {
        ASSERT_EQ(::mkdirat(folder, name.constData(), 0700), 0);
        const int inner = ::openat(folder, name.constData(), O_RDONLY | O_DIRECTORY);
        ::close(folder);
        ASSERT_GE(folder = inner, 0);
        length += name.size() + 1;
    }
    const QByteArray fileName = QByteArray(200, 'f') + ".jpg";
    ASSERT_GT(length + fileName.size(), 4096);
    const int file = ::openat(folder, fileName.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(file, 0);
    ::close(file);
    ::close(folder);

    EXPECT_EQ(idsOf("smart/cameraRoll"), QStringList({"a.jpg", "b.jpg"}));
    const FolderIndex::Table saved = FolderIndex(dir.path()).load();
    EXPECT_EQ(saved.size(), 2);
    EXPECT_TRUE(saved.find("a.jpg"));
    EXPECT_TRUE(saved.find("b.jpg"));
}

// Entries of the index only answer for files the folder lists as they stand: a changed file is read
// again, a removed one is gone, and a link is no file of the library whatever the index says.
TEST_F(FolderLibraryTest, TheIndexNamesNoFileTheFolderDoesNotHold) {
    image("a.jpg");
    image("b.jpg");
    image("../outside/secret.jpg");
    ASSERT_NO_FATAL_FAILURE(bytes("notes.txt", "hello"));
    ASSERT_TRUE(QFile::link(outer.filePath("outside/secret.jpg"), dir.filePath("z.jpg")));
    ASSERT_TRUE(QFile::link(dir.filePath("a.jpg"), dir.filePath("inner.jpg")));
    const FileFacts asBefore = indexedAs(dir.filePath("b.jpg"), kVideo, 5);
    image("b.jpg", "PNG", {20, 10});
    const struct {
        const char *entry;
        QString path;
        FileFacts facts;
    } cases[] = {
        {"a file changed since", "b.jpg", asBefore},
        {"a file removed since", "gone.jpg", indexedAs(dir.filePath("a.jpg"), kVideo, 5)},
        {"a link to a file outside", "z.jpg", indexedAs(outer.filePath("outside/secret.jpg"), kVideo, 5)},
        {"a link inside", "inner.jpg", indexedAs(dir.filePath("a.jpg"), kVideo, 5)},
        {"a path out of the folder", "../outside/secret.jpg",
         indexedAs(outer.filePath("outside/secret.jpg"), kVideo, 5)},
    };
    const FolderIndex index(dir.path());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry);
        index.save({{c.path.toUtf8(), c.facts}});
        const FolderPhotoLibrary fresh(dir.path());
        const QList<PhotoAsset> roll = fresh.fetchAssets({"smart/cameraRoll", {}, 0, 0}, {});
        QStringList ids;
        for (const PhotoAsset &a : roll) ids << a.localIdentifier();
        EXPECT_EQ(ids, QStringList({"a.jpg", "b.jpg"}));
        for (const PhotoAsset &a : roll)
            EXPECT_EQ(a.mediaType(), MediaType::Image) << a.localIdentifier().toStdString();
        EXPECT_EQ(roll.last().pixelWidth(), 20) << "the changed picture was read again";
    }
}

// A picture rewritten as text of the same length with its time put back, as a restore or a copy that
// keeps times does, is read again by the next process: in its place, or as another file moved there.
TEST_F(FolderLibraryTest, AFileRewrittenWithItsSizeAndTimeKeptIsReadAgain) {
    const struct {
        const char *rewrite;
        QString written;  // the file the text goes into, moved over the picture when it is another
    } cases[] = {
        {"in place", "a.jpg"},
        {"moved over it", "incoming.tmp"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rewrite);
        image("a.jpg");
        {
            const FolderPhotoLibrary first(dir.path());
            const QList<PhotoAsset> roll = first.fetchAssets({"smart/cameraRoll", {}, 0, 0}, {});
            ASSERT_EQ(roll.size(), 1);
            ASSERT_EQ(roll[0].mediaType(), MediaType::Image);
        }
        ASSERT_EQ(FolderIndex(dir.path()).load().size(), 1) << "the index the next process starts from";
        struct stat before {};
        ASSERT_EQ(::stat(QFile::encodeName(dir.filePath("a.jpg")).constData(), &before), 0);
        const auto rewrite = [&] {
            ASSERT_NO_FATAL_FAILURE(bytes(c.written, QByteArray(before.st_size, 'x')));
            const timespec times[2] = {before.st_atim, before.st_mtim};
            const QByteArray written = QFile::encodeName(dir.filePath(c.written));
            ASSERT_EQ(::utimensat(AT_FDCWD, written.constData(), times, 0), 0);
            if (c.written != "a.jpg") {
                ASSERT_EQ(std::rename(QFile::encodeName(dir.filePath(c.written)).constData(),
                                      QFile::encodeName(dir.filePath("a.jpg")).constData()),
                          0);
            }
        };
        // The system keeps change times in ticks: a rewrite within the picture's own tick is told by
        // nothing, so the rewrite is done again until a tick has passed.
        const qint64 changedBefore = qint64(before.st_ctim.tv_sec) * 1000000000 + before.st_ctim.tv_nsec;
        QElapsedTimer waited;
        waited.start();
        do rewrite();
        while (stampOf(dir.filePath("a.jpg")).changed == changedBefore && waited.elapsed() < 2000);
        const FileStamp now = stampOf(dir.filePath("a.jpg"));
        ASSERT_NE(now.changed, changedBefore);
        EXPECT_EQ(now.size, qint64(before.st_size));
        EXPECT_EQ(now.modified, qint64(before.st_mtim.tv_sec) * 1000000000 + before.st_mtim.tv_nsec);
        const FolderPhotoLibrary next(dir.path());
        EXPECT_TRUE(next.fetchAssets({"smart/cameraRoll", {}, 0, 0}, {}).isEmpty()) << "text is no picture";
        ASSERT_TRUE(QFile::remove(dir.filePath("a.jpg")));
    }
}

namespace {

// Dates the file at `path` a day back, as one an earlier run left is.
void dateBack(const QString &path) {
    const timespec yesterday[2] = {{::time(nullptr) - 86400, 0}, {::time(nullptr) - 86400, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), yesterday, AT_SYMLINK_NOFOLLOW), 0)
        << path.toStdString();
}

// The side files in `folder`, by name.
QStringList sideFilesIn(const QString &folder) {
    QStringList sides;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (platform::isSideName(QFile::encodeName(name))) sides << name;
    return sides;
}

QStringList rollOf(const FolderPhotoLibrary &library) {
    QStringList ids;
    for (const PhotoAsset &a : library.fetchAssets({"smart/cameraRoll", {}, 0, 0}, {}))
        ids << a.localIdentifier();
    return ids;
}

QByteArray jpeg() {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImage bitmap(8, 6, QImage::Format_RGB32);
    bitmap.fill(Qt::green);
    bitmap.save(&buffer, "JPEG");
    return data;
}

// A save of `bytes` at `relative` in the library at `root`, killed in the middle of its write.
bool killedSave(const QString &root, const QByteArray &relative, const QByteArray &bytes) {
    const int folder = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool killed =
        folder >= 0 && orvotest::killedInTheMiddle([&] {
            platform::replaceFileBeneath(folder, relative, bytes, platform::Access::LikeFolder);
        });
    if (folder >= 0) ::close(folder);
    return killed;
}

}  // namespace

// A save killed between its side file and the rename leaves the side file behind, marked as the app's: it
// is no photo, and a reading of a later run removes it as the walk passes, when it is the process owner's.
// Nothing else in the library is ever removed: hidden files of every shape stay (an earlier version's side
// names carried no mark and look like the person's own), and those holding pictures are photos.
TEST_F(FolderLibraryTest, OnlyTheMarkedSideFilesOfKilledSavesAreEverRemoved) {
    image("a.jpg");
    const QStringList hidden{
        ".holiday.jpg",         ".holiday.photographs",    ".beach.1702652400000",     ".notes.abcdefghijk",
        ".a.jpg.0k3jq9x7m2p1z", "Trip/.t.jpg.x1y2z3a4b5c", "Trip/.u.jpg.00a1b2c3d4e5f"};
    for (const QString &path : hidden) {
        image(path);
        ASSERT_NO_FATAL_FAILURE(dateBack(dir.filePath(path)));
    }
    QStringList all = hidden + QStringList{"a.jpg"};
    all.sort();
    const auto intact = [&] {
        for (const QString &path : hidden)
            EXPECT_TRUE(QFile::exists(dir.filePath(path))) << path.toStdString();
    };
    EXPECT_EQ(rollOf(FolderPhotoLibrary(dir.path())), all) << "before any save";
    intact();

    ASSERT_TRUE(killedSave(dir.path(), "Trip/b.jpg", jpeg()));
    ASSERT_TRUE(killedSave(dir.path(), "c.jpg", jpeg()));
    const QStringList sides = sideFilesIn(dir.filePath("Trip")), anotherUsers = sideFilesIn(dir.path());
    ASSERT_EQ(sides.size(), 1);
    ASSERT_EQ(anotherUsers.size(), 1);
    const QString side = dir.filePath("Trip/" + sides[0]), another = dir.filePath(anotherUsers[0]);
    EXPECT_FALSE(QFile::exists(dir.filePath("Trip/b.jpg")));
    // Of this run, it may be a save going on: left alone.
    EXPECT_EQ(rollOf(FolderPhotoLibrary(dir.path())), all);
    EXPECT_TRUE(QFile::exists(side));
    intact();

    // The next run's reading.
    ASSERT_NO_FATAL_FAILURE(dateBack(side));
    ASSERT_NO_FATAL_FAILURE(dateBack(another));
    const bool root = ::geteuid() == 0;  // only root gives a file away
    if (root) ASSERT_EQ(::lchown(QFile::encodeName(another).constData(), 4321, 4321), 0);
    EXPECT_EQ(rollOf(FolderPhotoLibrary(dir.path())), all);
    EXPECT_FALSE(QFile::exists(side));
    EXPECT_EQ(QFile::exists(another), root) << "another user's is theirs";
    intact();
}

// A chain of nested folders, which anyone who can write a shared library makes in a moment, costs a
// reading no more than kMaxFolderDepth levels: deeper folders are neither read nor cleared, and a log line
// says so.
TEST_F(FolderLibraryTest, FoldersDeeperThanTheBoundAreNotRead) {
    constexpr int kChain = 300;
    image("a.jpg");
    int folder = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY);
    const QByteArray picture = jpeg();
    for (int level = 1; level <= kChain; ++level) {
        ASSERT_EQ(::mkdirat(folder, "d", 0700), 0);
        const int inner = ::openat(folder, "d", O_RDONLY | O_DIRECTORY);
        ::close(folder);
        ASSERT_GE(folder = inner, 0);
        if (level < kMaxFolderDepth || (level > kMaxFolderDepth + 1 && level < kChain)) continue;
        const int file = ::openat(folder, "p.jpg", O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(file, 0);
        ASSERT_EQ(::write(file, picture.constData(), size_t(picture.size())), picture.size());
        ::close(file);
    }
    ::close(folder);
    const auto chain = [](int levels) { return QByteArray("d/").repeated(levels); };
    // Side files the next run finds, one within the bound and one below it.
    ASSERT_TRUE(killedSave(dir.path(), chain(kMaxFolderDepth) + "k.jpg", picture));
    ASSERT_TRUE(killedSave(dir.path(), chain(kChain) + "k.jpg", picture));
    const QString within = dir.filePath(chain(kMaxFolderDepth));
    const QString below = dir.filePath(chain(kChain));
    ASSERT_EQ(sideFilesIn(within).size(), 1);
    ASSERT_EQ(sideFilesIn(below).size(), 1);
    ASSERT_NO_FATAL_FAILURE(dateBack(QDir(within).filePath(sideFilesIn(within)[0])));
    ASSERT_NO_FATAL_FAILURE(dateBack(QDir(below).filePath(sideFilesIn(below)[0])));

    const orvotest::ConsoleLog log;
    EXPECT_EQ(rollOf(FolderPhotoLibrary(dir.path())),
              QStringList({"a.jpg", chain(kMaxFolderDepth) + "p.jpg"}));
    EXPECT_NE(log.text().find(
                  "folders more than 32 levels deep in a photo library, or of paths too long, are not read"),
              std::string::npos)
        << log.text();
    EXPECT_TRUE(sideFilesIn(within).isEmpty());
    EXPECT_EQ(sideFilesIn(below).size(), 1) << "no walk goes below the bound";
}

namespace {

// Counts the openings of a folder itself: every reading of the library opens its root.
class Openings {
public:
    explicit Openings(const QString &folder) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        EXPECT_GE(::inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_OPEN | IN_ONLYDIR), 0);
    }
    ~Openings() { ::close(fd_); }
    Openings(const Openings &) = delete;
    Openings &operator=(const Openings &) = delete;

    // Those since the last call.
    int count() {
        int openings = 0;
        alignas(inotify_event) char events[4096];
        for (ssize_t got; (got = ::read(fd_, events, sizeof events)) > 0;) {
            for (const char *at = events; at < events + got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(at);
                // The folder's own opening names no file in it.
                openings += event->len == 0 && (event->mask & IN_OPEN);
                at += sizeof(inotify_event) + event->len;
            }
        }
        return openings;
    }

private:
    int fd_;
};

}  // namespace

// A folder whose path, beside the root's, is longer than the system takes can be neither watched nor read:
// it is left out with a log line, and fetches while nothing changes read nothing again.
TEST_F(FolderLibraryTest, AFolderOfAPathTooLongIsLeftOutAndFetchesReadNothingAgain) {
    image("a.jpg");
    // Made and removed each from the one above: the deepest cannot be named by its path.
    const QByteArray name(255, 'n');
    struct Chain {
        std::vector<int> folders;
        QByteArray name;
        ~Chain() {
            ::unlinkat(folders.back(), "p.jpg", 0);
            for (size_t at = folders.size() - 1; at > 0; --at) {
                ::close(folders[at]);
                ::unlinkat(folders[at - 1], name.constData(), AT_REMOVEDIR);
            }
            ::close(folders[0]);
        }
    } chain{{::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY)}, name};
    for (qsizetype length = QFile::encodeName(dir.path()).size(); length < PATH_MAX;
         length += 1 + name.size()) {
        ASSERT_EQ(::mkdirat(chain.folders.back(), name.constData(), 0700), 0);
        chain.folders.push_back(::openat(chain.folders.back(), name.constData(), O_RDONLY | O_DIRECTORY));
        ASSERT_GE(chain.folders.back(), 0);
    }
    const int file = ::openat(chain.folders.back(), "p.jpg", O_WRONLY | O_CREAT | O_EXCL, 0644);
    const QByteArray picture = jpeg();
    ASSERT_EQ(::write(file, picture.constData(), size_t(picture.size())), picture.size());
    ::close(file);

    const orvotest::ConsoleLog log;
    Openings openings(dir.path());
    EXPECT_EQ(idsOf("smart/cameraRoll"), QStringList({"a.jpg"}));
    EXPECT_NE(log.text().find("of paths too long, are not read"), std::string::npos) << log.text();
    ASSERT_GT(openings.count(), 0);
    for (int fetch = 0; fetch < 20; ++fetch) idsOf("smart/cameraRoll");
    EXPECT_EQ(openings.count(), 0) << "20 fetches read the library again";
}

// A picture that cannot be opened is left out of the reading that met it. That reading is kept all the
// same: fetches while nothing changes read nothing again. Nothing is kept of the picture either, so the
// reading after a change tries it again.
TEST_F(FolderLibraryTest, APictureThatCannotBeOpenedIsTriedAgainAfterAChangeNotOnEveryFetch) {
    image("a.jpg");
    const struct {
        const char *unreadable;
        bool asRootToo;
        std::function<QString()> make;  // answers its path
        std::function<QString()> mend;  // makes it readable, answers its path now
    } cases[] = {
        {"a path longer than the system opens", true,
         [&] {
             // Folders of long names, each made from the one before; the path's folders stay short
             // enough for the system, the file's own name takes the path past what it opens.
             int folder = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY);
             QByteArray path;
             for (int level = 0; level < 16; ++level) {
                 const QByteArray name = level < 15 ? QByteArray(255, 'n') : QByteArray("s");
                 EXPECT_EQ(::mkdirat(folder, name.constData(), 0700), 0);
                 const int inner = ::openat(folder, name.constData(), O_RDONLY | O_DIRECTORY);
                 ::close(folder);
                 folder = inner;
                 path += name + '/';
             }
             const QByteArray fileName = QByteArray(251, 'f') + ".jpg";
             path += fileName;
             EXPECT_GT(path.size(), PATH_MAX);
             const int file = ::openat(folder, fileName.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
             const QByteArray picture = jpeg();
             EXPECT_EQ(::write(file, picture.constData(), size_t(picture.size())), picture.size());
             ::close(file);
             ::close(folder);
             return QString::fromLatin1(path);
         },
         [&] {
             // The path shorter by one folder's long name.
             EXPECT_TRUE(QDir(dir.path()).rename(QString(255, u'n'), "short"));
             return "short/" + (QString(255, u'n') + u'/').repeated(14) + "s/" + QString(251, u'f') + ".jpg";
         }},
        {"no right to read it", false,
         [&] {
             image("locked.jpg");
             EXPECT_EQ(::chmod(QFile::encodeName(dir.filePath("locked.jpg")).constData(), 0), 0);
             return QStringLiteral("locked.jpg");
         },
         [&] {
             EXPECT_EQ(::chmod(QFile::encodeName(dir.filePath("locked.jpg")).constData(), 0644), 0);
             return QStringLiteral("locked.jpg");
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.unreadable);
        if (!c.asRootToo && ::geteuid() == 0) continue;  // root reads whatever the bits say
        const QString path = c.make();
        Openings openings(dir.path());
        ASSERT_EQ(idsOf("smart/cameraRoll"), QStringList({"a.jpg"})) << "left out of this reading";
        ASSERT_GT(openings.count(), 0);
        for (int fetch = 0; fetch < 20; ++fetch) idsOf("smart/cameraRoll");
        EXPECT_EQ(openings.count(), 0) << "20 fetches read the library again";
        EXPECT_FALSE(FolderIndex(dir.path()).load().find(QFile::encodeName(path))) << "nothing kept of it";

        const QString mended = c.mend();
        QStringList both{"a.jpg", mended};
        both.sort();
        EXPECT_EQ(idsOf("smart/cameraRoll"), both) << "tried again after a change";
        ASSERT_TRUE(QFile::remove(dir.filePath(mended)));
        if (mended.contains(u'/')) QDir(dir.path()).rmpath(QFileInfo(mended).path());
        EXPECT_EQ(idsOf("smart/cameraRoll"), QStringList({"a.jpg"}));
    }
}

// A file that cannot be opened for a moment (its folder renamed away and back) tells nothing of its size:
// nothing is kept of it, and the next process reads its size again.
TEST_F(FolderLibraryTest, APictureThatCannotBeOpenedForAMomentHasNoSizeKept) {
    image("a.jpg", "JPEG", {8, 6});
    const QList<PhotoAsset> roll = library.fetchAssets({"smart/cameraRoll", {}, 0, 0}, {});
    ASSERT_EQ(roll.size(), 1);
    const QByteArray away = QFile::encodeName(outer.filePath("away")), root = QFile::encodeName(dir.path());
    ASSERT_EQ(std::rename(root.constData(), away.constData()), 0);
    roll[0].pixelWidth();
    ASSERT_EQ(std::rename(away.constData(), root.constData()), 0);
    image("b.jpg");  // a change: the next reading writes the index
    EXPECT_EQ(idsOf("smart/cameraRoll").size(), 2);

    const FolderPhotoLibrary next(dir.path());
    const QList<PhotoAsset> again = next.fetchAssets({"smart/cameraRoll", {}, 0, 0}, {});
    ASSERT_EQ(again.size(), 2);
    EXPECT_EQ(again[0].pixelWidth(), 8);
    EXPECT_EQ(again[0].pixelHeight(), 6);
}

// The folder renamed away and back, again and again, while a new process reads it for the first time: a
// reading that cannot finish keeps the index as it was, so no picture is ever kept as none, and the next
// process shows every one.
TEST_F(FolderLibraryTest, AReadingThatCannotFinishKeepsTheIndexAsItWas) {
    constexpr int kPictures = 20;
    const QByteArray pictureHead("\xFF\xD8\xFF", 3);
    for (int i = 0; i < kPictures; ++i)
        ASSERT_NO_FATAL_FAILURE(bytes(QStringLiteral("%1.jpg").arg(i, 2, 10, QChar(u'0')), pictureHead));
    const FolderIndex index(dir.path());
    const QByteArray away = QFile::encodeName(outer.filePath("away")), root = QFile::encodeName(dir.path());
    int rounds = 0;
    QElapsedTimer clock;
    clock.start();
    for (; rounds < 40 && clock.elapsed() < 5000; ++rounds) {
        QFile::remove(index.filePath());
        std::atomic<bool> running{true};
        std::thread other([&] {
            while (running) {
                ::rename(root.constData(), away.constData());
                std::this_thread::yield();
                ::rename(away.constData(), root.constData());
            }
        });
        FolderPhotoLibrary(dir.path()).fetchAssets({"smart/cameraRoll", {}, 0, 0}, {});
        running = false;
        other.join();
        ASSERT_TRUE(QFileInfo(dir.path()).isDir());
        const FolderPhotoLibrary next(dir.path());
        ASSERT_EQ(next.fetchAssets({"smart/cameraRoll", {}, 0, 0}, {}).size(), kPictures)
            << "round " << rounds;
    }
}

// A title the manifest cannot keep (another user's manifest in a sticky shared folder, which only its
// owner may replace, or here, for any user, a folder in its place) fails the change that needs it; a change
// that needs no title still succeeds.
TEST_F(FolderLibraryTest, ATitleThatCannotBeKeptFailsTheChange) {
    ASSERT_TRUE(QDir(dir.path()).mkpath("library.json/inside"));
    EXPECT_FALSE(save("a/b"));
    EXPECT_TRUE(save("Trip"));
}

// A manifest that stands but cannot be read (at mode 000, past its bound, a link) holds titles and tags
// that a change writing it anew would lose: the change that needs it (a titled album) fails with a log
// line, and nothing is written or made; the manifest stays as it stands.
TEST_F(FolderLibraryTest, AManifestThatCannotBeReadFailsTheChangeThatNeedsItAndNothingIsWritten) {
    const QByteArray kept = R"({"albums": {"album-0123456789ab": "旧/相册"},
                                "assets": {"a.jpg": {"tags": ["favorite"]}}})";
    const QString manifest = dir.filePath("library.json");
    const struct {
        const char *name;
        std::function<bool()> make;
    } cases[] = {
        {"at mode 000", [&] { return ::chmod(QFile::encodeName(manifest).constData(), 0) == 0; }},
        {"past its bound", [&] { return QFile(manifest).resize(FolderPhotoLibrary::kMaxManifestBytes + 1); }},
        {"a link",
         [&] {
             const QString elsewhere = outer.filePath("elsewhere.json");
             return QFile::rename(manifest, elsewhere) && QFile::link(elsewhere, manifest);
         }},
    };
    image("a.jpg");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(manifest);
        ASSERT_NO_FATAL_FAILURE(bytes("library.json", kept));
        ASSERT_TRUE(c.make());
        const auto standing = [&] {
            struct stat facts {};
            EXPECT_EQ(::lstat(QFile::encodeName(manifest).constData(), &facts), 0);
            return std::tuple(facts.st_ino, facts.st_mode, facts.st_size);
        };
        const auto before = standing();
        const QStringList entries = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden);
        const orvotest::ConsoleLog log;
        EXPECT_FALSE(change([](ChangeRequests &changes) {
            orvotest::dropFileRightsOfThisThread();
            QImage bitmap(4, 4, QImage::Format_RGB32);
            bitmap.fill(Qt::red);
            changes.addAssets(changes.createAssetCollection(QStringLiteral("新/相册")),
                              {changes.createAssetFromImage(platform::Image(bitmap))});
        }));
        EXPECT_EQ(standing(), before);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden), entries);
        EXPECT_TRUE(QString::fromStdString(log.text()).contains(QStringLiteral("manifest cannot be read")))
            << log.text();
    }
}

// A change that fails leaves nothing behind, not even the album folder it made for its title: not when
// another user's manifest in a sticky shared folder cannot be replaced, nor when a later request of the
// block fails.
TEST_F(FolderLibraryTest, AChangeThatFailsLeavesNoAlbumFolderBehind) {
    QTemporaryFile notAMovie;
    ASSERT_TRUE(notAMovie.open());
    notAMovie.write("no movie");
    notAMovie.close();
    const struct {
        const char *name;
        std::function<void()> make;  // nullptr: the block's own request fails
        bool needsRoot = false;
    } cases[] = {
        {"another user's manifest in a sticky folder",
         [&] {
             ASSERT_NO_FATAL_FAILURE(bytes("library.json", R"({"albums": {}})"));
             ASSERT_EQ(::chown(QFile::encodeName(dir.filePath("library.json")).constData(), 4321, 4321), 0);
             ASSERT_EQ(::chmod(QFile::encodeName(dir.filePath("library.json")).constData(), 0644), 0);
             // A folder of neither of them: only a file's owner may replace it there.
             ASSERT_EQ(::chown(QFile::encodeName(dir.path()).constData(), 4322, 4322), 0);
             ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 01777), 0);
         },
         true},
        {"a movie that is none", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && ::geteuid() != 0) continue;  // only root gives a file away
        if (c.make) c.make();
        const QStringList entries = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden);
        const QString movie = c.make ? QString() : notAMovie.fileName();
        for (const QString &title : {QStringLiteral("共享/相册"), QStringLiteral("Trip")}) {
            EXPECT_FALSE(change([&](ChangeRequests &changes) {
                orvotest::dropFileRightsOfThisThread();
                QImage bitmap(4, 4, QImage::Format_RGB32);
                bitmap.fill(Qt::red);
                const QString album = changes.createAssetCollection(title);
                changes.addAssets(album, {changes.createAssetFromImage(platform::Image(bitmap))});
                if (!movie.isEmpty())
                    changes.addAssets(album, {changes.createAssetFromVideo(movie)});
                else if (title == u"Trip")
                    changes.createAssetCollection(QStringLiteral("共享/其他"));
            })) << title.toStdString();
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden), entries)
                << title.toStdString();
        }
        ASSERT_EQ(::chown(QFile::encodeName(dir.path()).constData(), ::geteuid(), ::getegid()), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        QFile::remove(dir.filePath("library.json"));
    }
}

// Others who share the library read what the app writes there as they read the rest, whatever the
// process's mask: a replaced file keeps its bits, a new album or picture takes its folder's read and search
// bits, never its write bits.
TEST_F(FolderLibraryTest, ASharedLibraryStaysShared) {
    const struct {
        mode_t library;
        mode_t album;
        mode_t picture;
    } cases[] = {
        {0755, 0755, 0644}, {0775, 0755, 0644}, {01777, 0755, 0644}, {0750, 0750, 0640}, {0700, 0700, 0600},
    };
    const mode_t mask = ::umask(077);
    ASSERT_NO_FATAL_FAILURE(bytes("library.json", "{}"));
    ASSERT_EQ(::chmod(QFile::encodeName(dir.filePath("library.json")).constData(), 0664), 0);
    const auto modeOf = [](const QString &path) {
        struct stat facts {};
        EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &facts), 0) << path.toStdString();
        return facts.st_mode & 07777;
    };
    int titles = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.library);
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), c.library), 0);
        const QString title = QStringLiteral("shared/%1").arg(++titles);  // a title kept in the manifest
        ASSERT_TRUE(save(title));
        const auto album = HLPhotoPickerHelper::getCurrentPhotoCollectionWithTitle(title);
        ASSERT_TRUE(album);
        const QString folder = dir.filePath(album->localIdentifier.mid(QStringLiteral("album/").size()));
        EXPECT_EQ(modeOf(folder), c.album);
        const QStringList pictures = QDir(folder).entryList(QDir::Files);
        ASSERT_EQ(pictures.size(), 1);
        EXPECT_EQ(modeOf(QDir(folder).filePath(pictures[0])), c.picture);
        EXPECT_EQ(modeOf(dir.filePath("library.json")), 0664u);
    }
    ::umask(mask);
}

TEST(DemoPhotoLibrary, HoldsEveryKindTheDemoShows) {
    const FolderPhotoLibrary library(orvotest::sourceTree() + "/demo/photos");
    FetchOptions byDate;
    byDate.sortByCreationDate = true;
    const QList<PhotoAsset> roll = library.fetchAssets({"smart/cameraRoll", {}, 0, 0}, byDate);
    QStringList ids;
    for (const PhotoAsset &a : roll) ids << a.localIdentifier();
    EXPECT_EQ(
        ids, QStringList({"IMG_0001.jpg", "IMG_0002.png", "IMG_0003.jpg", "IMG_0004.HEIC", "IMG_0006.jpg",
                          "VID_0007.mp4", "IMG_0008.jpg", "IMG_0009.jpg",
                          QStringLiteral("展会现场/IMG_0101.jpg"), QStringLiteral("展会现场/IMG_0102.jpg")}));
    ASSERT_EQ(roll.size(), 10);
    const auto size = [](const PhotoAsset &a) { return QSize(a.pixelWidth(), a.pixelHeight()); };
    EXPECT_EQ(size(roll[2]), QSize(480, 360)) << "stored 360 x 480, turned upright by its EXIF orientation";
    EXPECT_EQ(size(roll[3]), QSize(320, 240));
    EXPECT_EQ(roll[4].mediaSubtypes(), kSubtypePhotoLive);
    EXPECT_EQ(roll[5].mediaType(), MediaType::Video);
    EXPECT_EQ(size(roll[5]), QSize(240, 180));
    EXPECT_NEAR(roll[5].duration(), 4, 0.05);
    EXPECT_TRUE(roll[6].valueForKey("isCloudPlaceholder").toBool());
    EXPECT_GT(QFileInfo(roll[7].facts().filePath).size(), 150 * 1024) << "shows the small copy and the limit";

    const auto albums = library.fetchAssetCollections(kCollectionTypeAlbum, kSubtypeAlbumRegular);
    ASSERT_EQ(albums.size(), 1);
    EXPECT_EQ(albums[0].localizedTitle, QStringLiteral("展会现场"));
    EXPECT_EQ(library.fetchAssets({"smart/deleted", {}, 0, 0}, {}).size(), 1);
    EXPECT_EQ(library.fetchAssets({"smart/favorites", {}, 0, 0}, {}).size(), 2);
}
