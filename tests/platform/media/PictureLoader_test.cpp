// Pictures of files made to their shown size off the main thread, kept by file and size.
#include "platform/media/PictureLoader.h"

#include "platform/foundation/Leave.h"
#include "platform/foundation/Scheduler.h"
#include "platform/media/ImageDecoder.h"
#include "support/EventLoop.h"
#include "support/FakeHeifDecoder.h"
#include "support/HeldHeifDecoder.h"
#include "support/HostileStrides.h"
#include "support/PhoneJpegs.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <atomic>
#include <cmath>
#include <memory>
#include <optional>

using orvotest::waitUntil;
using platform::media::PictureLoader;

namespace {

class Pictures : public ::testing::Test {
protected:
    void SetUp() override { PictureLoader::shared().clear(); }
    void TearDown() override { PictureLoader::shared().clear(); }

    // A JPEG of the size, once per test.
    QString photo(QSize size, const QString &name = QStringLiteral("photo.jpg")) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(30, 140, 90));
        const QString path = folder.filePath(name);
        EXPECT_TRUE(image.save(path, "JPEG", 80));
        return path;
    }
    static int pixels(double points) {
        return int(std::ceil(points * std::max(1.0, QGuiApplication::primaryScreen()->devicePixelRatio())));
    }

    QTemporaryDir folder;
};

// The shared loader's cache held to `kilobytes` while one lives, then to the app's own limit again.
class CacheLimit {
public:
    explicit CacheLimit(qint64 kilobytes) { PictureLoader::shared().setCacheLimit(kilobytes); }
    ~CacheLimit() { PictureLoader::shared().setCacheLimit(32 * 1024); }
    CacheLimit(const CacheLimit &) = delete;
    CacheLimit &operator=(const CacheLimit &) = delete;
};

TEST_F(Pictures, AreMadeToTheShownSizeOnTheMainThreadAndKept) {
    const QString path = photo({1200, 900});
    PictureLoader &loader = PictureLoader::shared();
    struct Case {
        PictureLoader::Fit fit;
        QSizeF points;
        QSize expected;
    };
    const Case cases[] = {
        {PictureLoader::Fit::Fill, {60, 60}, {pixels(60) * 4 / 3, pixels(60)}},
        {PictureLoader::Fit::Within, {300, 600}, {pixels(300), pixels(300) * 3 / 4}},
        {PictureLoader::Fit::Within, {3000, 3000}, {1200, 900}},  // never enlarged
    };
    for (const Case &c : cases) {
        EXPECT_TRUE(loader.cached(path, c.points, c.fit).isNull());
        platform::Image made;
        bool onMain = false;
        QObject context;
        loader.load(path, c.points, c.fit, &context, [&](const platform::Image &image) {
            onMain = platform::dispatch::isMainThread();
            made = image;
        });
        EXPECT_TRUE(made.isNull()) << "nothing is decoded on the caller's turn";
        ASSERT_TRUE(waitUntil([&] { return !made.isNull(); }));
        EXPECT_TRUE(onMain);
        EXPECT_EQ(made.bitmap().size(), c.expected);
        EXPECT_TRUE(loader.cached(path, c.points, c.fit).isSameImage(made));

        // Kept: the next request is answered at once.
        platform::Image again;
        loader.load(path, c.points, c.fit, &context, [&](const platform::Image &image) { again = image; });
        EXPECT_TRUE(again.isSameImage(made));
    }
}

TEST_F(Pictures, AGoneContextHearsNothingAndAnUnreadableFileGivesNothing) {
    const QString path = photo({400, 300});
    PictureLoader &loader = PictureLoader::shared();
    int heard = 0;
    {
        QObject gone;
        loader.load(path, {50, 50}, PictureLoader::Fit::Fill, &gone,
                    [&](const platform::Image &) { ++heard; });
    }
    platform::Image later;
    QObject context;
    loader.load(path, {50, 50}, PictureLoader::Fit::Fill, &context,
                [&](const platform::Image &image) { later = image; });
    ASSERT_TRUE(waitUntil([&] { return !later.isNull(); }));
    EXPECT_EQ(heard, 0);

    const QString broken = folder.filePath(QStringLiteral("broken.jpg"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    bool answered = false;
    platform::Image none;
    loader.load(broken, {50, 50}, PictureLoader::Fit::Fill, &context, [&](const platform::Image &image) {
        answered = true;
        none = image;
    });
    ASSERT_TRUE(waitUntil([&] { return answered; }));
    EXPECT_TRUE(none.isNull());
    EXPECT_TRUE(loader.cached(broken, {50, 50}, PictureLoader::Fit::Fill).isNull());
}

// A photo is decoded no larger than it is shown: a progressive JPEG in full colour at the pixel cap, as photo
// editors export it, whose whole decode is past the decode budget, shows in a tile and on a page.
TEST_F(Pictures, APhotoIsDecodedAtTheSizeItIsShown) {
    const QString path = folder.filePath(QStringLiteral("editor.jpg"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(orvotest::jpegClaiming({8192, 8192}, true, true));
    file.close();
    ASSERT_TRUE(platform::media::ImageDecoder::decodeFile(path).isNull()) << "decoded whole";
    const struct {
        PictureLoader::Fit fit;
        QSizeF points;
        QSize expected;
    } cases[] = {
        {PictureLoader::Fit::Fill, {60, 60}, {pixels(60), pixels(60)}},
        {PictureLoader::Fit::Within, {300, 600}, {pixels(300), pixels(300)}},
    };
    QObject context;
    for (const auto &c : cases) {
        bool answered = false;
        platform::Image made;
        PictureLoader::shared().load(path, c.points, c.fit, &context, [&](const platform::Image &image) {
            answered = true;
            made = image;
        });
        ASSERT_TRUE(waitUntil([&] { return answered; }, 60000));
        EXPECT_EQ(made.bitmap().size(), c.expected);
    }
}

// The cache has a limit: the pictures used least lately go first.
TEST_F(Pictures, TheCacheKeepsToItsLimit) {
    PictureLoader &loader = PictureLoader::shared();
    loader.setCacheLimit(2 * 400 * 300 * 4 / 1024 + 10);
    QObject context;
    QStringList paths;
    for (int i = 0; i < 3; ++i) {
        paths.append(photo({400, 300}, QStringLiteral("p%1.jpg").arg(i)));
        bool done = false;
        loader.load(paths.last(), {4000, 4000}, PictureLoader::Fit::Within, &context,
                    [&](const platform::Image &) { done = true; });
        ASSERT_TRUE(waitUntil([&] { return done; }));
    }
    EXPECT_TRUE(loader.cached(paths[0], {4000, 4000}, PictureLoader::Fit::Within).isNull());
    EXPECT_FALSE(loader.cached(paths[2], {4000, 4000}, PictureLoader::Fit::Within).isNull());
    loader.setCacheLimit(32 * 1024);
}

// A picture costs the cache its bitmap's bytes, its rows' padding counted: one that costs more than the whole
// cache (a decoder's hostile stride among them, however many kilobytes it makes) is handed out but not kept,
// and the pictures after it still keep to the limit.
TEST_F(Pictures, APictureCostingMoreThanTheWholeCacheIsHandedOutButNotKept) {
    PictureLoader &loader = PictureLoader::shared();
    const qint64 limit = 2 * 400 * 300 * 4 / 1024 + 10;
    const CacheLimit held(limit);
    const auto cases = orvotest::hostileStrides(limit);
    const QString hostile = folder.filePath(QStringLiteral("hostile.heic"));
    QFile file(hostile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(orvotest::HeldHeifDecoder::heic());
    file.close();
    QObject context;
    const auto loaded = [&](const QString &path) {
        std::optional<platform::Image> made;
        loader.load(path, {4000, 4000}, PictureLoader::Fit::Within, &context,
                    [&](const platform::Image &image) { made = image; });
        EXPECT_TRUE(waitUntil([&] { return made.has_value(); }));
        return made.value_or(platform::Image());
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stride);
        loader.clear();
        const orvotest::FakeHeifDecoder heif(c.row());
        ASSERT_EQ(heif.picture.sizeInBytes(), c.bytesPerLine);
        EXPECT_EQ(loaded(hostile).bitmap().bytesPerLine(), c.bytesPerLine);
        EXPECT_TRUE(loader.cached(hostile, {4000, 4000}, PictureLoader::Fit::Within).isNull());
        QStringList paths;
        for (int i = 0; i < 3; ++i) {
            paths.append(photo({400, 300}, QStringLiteral("p%1.jpg").arg(i)));
            EXPECT_FALSE(loaded(paths.last()).isNull());
        }
        EXPECT_TRUE(loader.cached(paths[0], {4000, 4000}, PictureLoader::Fit::Within).isNull());
        EXPECT_FALSE(loader.cached(paths[2], {4000, 4000}, PictureLoader::Fit::Within).isNull());
    }
}

// Counts the pictures it is asked for, each held until let go.
class CountingHeldHeifDecoder : public orvotest::HeldHeifDecoder {
public:
    QImage decode(const QByteArray &data, QSize fill, QSize declared) const override {
        ++decodes;
        return HeldHeifDecoder::decode(data, fill, declared);
    }
    mutable std::atomic<int> decodes{0};
};

// A screen that goes (closed, or left while it lives on through its transition) takes its queued pictures
// with it: only the one already decoding is made, and the next screen's first picture goes next, before
// a picture an open screen asked for earlier.
TEST_F(Pictures, AScreenThatGoesTakesItsQueuedPicturesWithIt) {
    PictureLoader &loader = PictureLoader::shared();
    const auto heic = [&](const QString &name) {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(orvotest::HeldHeifDecoder::heic());
        return path;
    };
    for (const bool closed : {true, false}) {
        SCOPED_TRACE(closed ? "closed" : "left");
        loader.clear();
        CountingHeldHeifDecoder heif;
        auto screen = std::make_unique<QObject>();
        int heard = 0;
        const auto ask = [&](const QString &path) {
            loader.load(path, {50, 50}, PictureLoader::Fit::Fill, screen.get(),
                        [&](const platform::Image &) { ++heard; });
        };
        const QString running = heic(QStringLiteral("running.heic"));
        ask(running);
        ASSERT_TRUE(waitUntil([&] { return heif.started.load(); }));
        QStringList order;
        QObject open;
        loader.load(heic(QStringLiteral("earlier.heic")), {50, 50}, PictureLoader::Fit::Fill, &open,
                    [&](const platform::Image &) { order.append(QStringLiteral("earlier")); });
        for (int i = 0; i < 5; ++i) ask(heic(QStringLiteral("queued%1.heic").arg(i)));
        // Without its done, a picture is made ready for as long as the screen waits.
        loader.load(heic(QStringLiteral("beside.heic")), {50, 50}, PictureLoader::Fit::Fill, screen.get(),
                    {});
        if (closed)
            screen.reset();
        else
            platform::markLeft(screen.get());

        QObject next;
        platform::Image first;
        loader.load(heic(QStringLiteral("next.heic")), {50, 50}, PictureLoader::Fit::Fill, &next,
                    [&](const platform::Image &image) {
                        order.append(QStringLiteral("next"));
                        first = image;
                    });
        heif.release();
        ASSERT_TRUE(waitUntil([&] { return order.size() == 2; }));
        EXPECT_EQ(order, (QStringList{QStringLiteral("next"), QStringLiteral("earlier")}));
        EXPECT_FALSE(first.isNull());
        EXPECT_EQ(heif.decodes, 3) << "the screen's queued pictures were decoded";
        EXPECT_EQ(heard, 0);
        EXPECT_FALSE(loader.cached(running, {50, 50}, PictureLoader::Fit::Fill).isNull())
            << "the picture decoding when the screen went is kept";
    }
}

}  // namespace
