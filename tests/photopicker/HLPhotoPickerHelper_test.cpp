/*
 * Checks the static helpers of HLPhotoPickerHelper: hash names, content-type sniffing, size and
 * duration texts, album titles, display-size fitting and saving image bytes into the current
 * user's image folder. Each test calls the helpers directly with fixed inputs and compares against
 * literal expectations. PinnedWallClock changes the clock behind hash names for one scope and
 * resets it on exit, so the later unpinned checks see the real clock again.
 */
#include "photopicker/HLPhotoPickerHelper.h"
#include "upload/HLUdpFileTaskManager.h"

#include "ScreenProfile.h"
#include "UnwritableFolder.h"
#include "platform/foundation/Md5.h"
#include "platform/ui/Image.h"
#include "uikit/HLFileManagerHelper.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

// Builds a byte array from integer values, each cut to one char, then appends tail as a C string,
// so a tail stops at its first NUL; this writes leading bytes that a string literal could not
// hold.
QByteArray bytes(std::initializer_list<int> values, const char *tail = "") {
    QByteArray data;
    for (int v : values) data.append(char(v));
    return data + tail;
}

// Returns an empty array when the file cannot be opened, so a missing file compares as empty
// content instead of failing the test.
QByteArray readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Pins the clock HLUdpFileTaskManager uses for hash names to a fixed number of seconds while the
// object lives; the destructor installs an empty function, which the unpinned loop later in the
// hash-name test needs in order to get the real clock back.
struct PinnedWallClock {
    explicit PinnedWallClock(double seconds) {
        HLUdpFileTaskManager::setHashNameClock([seconds] { return seconds; });
    }
    ~PinnedWallClock() { HLUdpFileTaskManager::setHashNameClock({}); }
};

}  // namespace

// createHashName keeps only what follows the template's last dot: "a.b.c" ends in ".c", a dotless
// "abc" keeps all of itself after the dot, and an empty or null template leaves only the dot after
// the twelve hex digits.
TEST(HLPhotoPickerHelper, HashNamesKeepTheTemplatesLastPart) {
    struct Case {
        QString nameTemplate;
        const char *pattern;
    };
    const Case cases[] = {
        {"camero.PNG", "^[0-9a-f]{12}\\.PNG$"}, {"0.JPEG", "^[0-9a-f]{12}\\.JPEG$"},
        {"abc", "^[0-9a-f]{12}\\.abc$"},        {"", "^[0-9a-f]{12}\\.$"},
        {"a.b.c", "^[0-9a-f]{12}\\.c$"},        {QString(), "^[0-9a-f]{12}\\.$"},
    };
    for (const Case &c : cases)
        EXPECT_TRUE(QRegularExpression(c.pattern)
                        .match(HLPhotoPickerHelper::createHashName(c.nameTemplate))
                        .hasMatch())
            << c.nameTemplate.toStdString() << " -> "
            << HLPhotoPickerHelper::createHashName(c.nameTemplate).toStdString();
}

TEST(HLPhotoPickerHelper, HashNameHashesTheFirstPartWithTheMicrosecondTime) {
    {
        PinnedWallClock clock(1700000000.123456);
        // The first part "a" is joined to the time written with six decimals, hashed, and cut to
        // its first 12 hex digits.
        const QString expected = platform::md5Hex("a1700000000.123456").left(12) + ".c";
        EXPECT_EQ(HLPhotoPickerHelper::createHashName("a.b.c"), expected);
        EXPECT_EQ(HLPhotoPickerHelper::createHashName("a.x.c"), expected) << "only the first part is hashed";
        // A null template takes another route: the time comes first, followed by "_(null)", and
        // mid(20) of the 32-digit hex keeps its last 12 digits.
        EXPECT_EQ(HLPhotoPickerHelper::createHashName(QString()),
                  platform::md5Hex("1700000000.123456_(null)").mid(20) + ".");
    }
    // The real wall clock moves on between names, also when the scheduler is frozen.
    QSet<QString> names;
    // Twenty names from the real clock must not all be equal, so the clock's value has to change
    // within this short loop.
    for (int i = 0; i < 20; ++i) names.insert(HLPhotoPickerHelper::createHashName("camero.PNG"));
    EXPECT_GT(names.size(), 1);
}

// Only the two brands listed after the four-byte prefix and "ftyp" give HEIC; another brand, a
// truncated one, unknown bytes or empty data all fall back to "JPG", which differs from the "JPEG"
// expected for the bytes({0xFF, 0xD8}) case.
TEST(HLPhotoPickerHelper, ContentTypeFromTheFirstBytes) {
    struct Case {
        QByteArray data;
        const char *kind;
    };
    const Case cases[] = {
        {bytes({0, 0, 0, 0x18}, "ftypheic"), "HEIC"},
        {bytes({0, 0, 0, 0x18}, "ftyphevx"), "HEIC"},
        {bytes({0, 0, 0, 0x18}, "ftypmif1"), "JPG"},
        {bytes({0, 0, 0, 0x18}, "ftyphei"), "JPG"},
        {"MM\0*", "TIFF"},
        {"II*\0", "TIFF"},
        {bytes({0xFF, 0xD8}), "JPEG"},
        {bytes({0x89}, "PNG"), "PNG"},
        {"GIF89a", "GIF"},
        {"hello", "JPG"},
        {QByteArray(), "JPG"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HLPhotoPickerHelper::contentTypeForImageData(c.data), QString::fromLatin1(c.kind))
            << c.data.toHex().toStdString();
}

// Sizes below 1024 print raw bytes, zero and negatives included; from 1024 whole kilobytes are cut
// down, 104857 / 1024 = 102.4 giving "102K"; from 104858, just over a tenth of 1048576, megabytes
// show one decimal, so 1048575 rounds up to "1.0M".
TEST(HLPhotoPickerHelper, ByteAndDurationTexts) {
    const std::pair<qint64, const char *> sizes[] = {{1023, "1023B"},  {1024, "1K"},      {104857, "102K"},
                                                     {104858, "0.1M"}, {1048575, "1.0M"}, {1048576, "1.0M"},
                                                     {0, "0B"},        {-5, "-5B"}};
    for (const auto &[n, text] : sizes) EXPECT_EQ(HLPhotoPickerHelper::getBytesFromDataLength(n), text) << n;

    // Under a minute the seconds are padded as "00:SS"; from 60 on the minutes are unpadded and
    // never roll into hours, so 3725 = 62 * 60 + 5 gives "62:05".
    const std::pair<qint64, const char *> times[] = {{0, "00:00"},   {9, "00:09"},   {10, "00:10"},
                                                     {59, "00:59"},  {60, "1:00"},   {61, "1:01"},
                                                     {600, "10:00"}, {754, "12:34"}, {3725, "62:05"}};
    for (const auto &[s, text] : times)
        EXPECT_EQ(HLPhotoPickerHelper::getVideoTimeFromDurationSecond(s), text) << s;
}

// Only the exact-case English system titles are replaced by their fixed Chinese texts; other
// spellings and titles already in Chinese pass through unchanged.
TEST(HLPhotoPickerHelper, SystemAlbumTitlesInChinese) {
    EXPECT_EQ(HLPhotoPickerHelper::transFormAlbumTitle("Camera Roll"), QStringLiteral("相机胶卷"));
    EXPECT_EQ(HLPhotoPickerHelper::transFormAlbumTitle("Recently Deleted"), QStringLiteral("最近删除"));
    EXPECT_EQ(HLPhotoPickerHelper::transFormAlbumTitle("camera roll"), "camera roll");
    EXPECT_EQ(HLPhotoPickerHelper::transFormAlbumTitle("我的相册"), QStringLiteral("我的相册"));
}

TEST(HLPhotoPickerHelper, DisplaySizeOnA375By667Screen) {
    // The cases show three outcomes on this screen: an image within it is kept, as 200x200; one
    // past it is scaled to fit, as 600x1334 halves to 300x667 and 350x700 becomes 350 * 667 / 700
    // = 333.5 wide; a very tall one, 300x1000, is widened to the screen width, its height growing
    // to 1000 * 375 / 300 = 1250.
    ScreenProfile screen({375, 667});
    const std::pair<QSizeF, QSizeF> cases[] = {
        {{300, 1000}, {375, 1250}}, {{100, 300}, {100, 300}}, {{1000, 800}, {375, 300}},
        {{600, 1334}, {300, 667}},  {{750, 500}, {375, 250}}, {{350, 700}, {333.5, 667}},
        {{200, 200}, {200, 200}},
    };
    for (const auto &[image, shown] : cases) {
        const QSizeF got = HLPhotoPickerHelper::calculateDisplaySize(image);
        EXPECT_DOUBLE_EQ(got.width(), shown.width()) << image.width() << "x" << image.height();
        EXPECT_DOUBLE_EQ(got.height(), shown.height()) << image.width() << "x" << image.height();
    }
}

// Both savers get the same file name but must write to different paths, so a small copy never
// overwrites its full picture; the full picture goes straight into the current user's image
// folder.
TEST(HLPhotoPickerHelper, APictureAndItsSmallCopyUnderOneNameAreTwoFiles) {
    const QString picture = HLPhotoPickerHelper::saveImageData("picture", "1.PNG");
    const QString small = HLPhotoPickerHelper::saveSmallImageData("small", "1.PNG");
    ASSERT_FALSE(picture.isEmpty());
    ASSERT_FALSE(small.isEmpty());
    EXPECT_NE(picture, small);
    EXPECT_EQ(readAll(picture), "picture");
    EXPECT_EQ(readAll(small), "small");
    EXPECT_EQ(QFileInfo(picture).dir().absolutePath(),
              QDir(HLFileManagerHelper::imageDirectoryPathOfCurrentUser()).absolutePath());
}

TEST(HLPhotoPickerHelper, SavesRefuseNamesThatLeaveTheFolderAndFailedWrites) {
    const QString folder = HLFileManagerHelper::imageDirectoryPathOfCurrentUser();
    // A name with a separator of either kind, a parent reference or no text at all makes both
    // savers return an empty path.
    for (const QString &name :
         {QString("../a.PNG"), QString("a/b.PNG"), QString(".."), QString(), QString("a\\b")}) {
        EXPECT_TRUE(HLPhotoPickerHelper::saveImageData("x", name).isEmpty()) << name.toStdString();
        EXPECT_TRUE(HLPhotoPickerHelper::saveSmallImageData("x", name).isEmpty()) << name.toStdString();
    }
    // Checks that nothing was written outside the folder through the parent reference.
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath("../a.PNG")));

    QString path;
    {
        // While the folder cannot be written, the save returns an empty path and leaves no file
        // behind.
        UnwritableFolder blocked(folder);
        path = HLPhotoPickerHelper::saveImageData("x", "locked.PNG");
    }
    EXPECT_TRUE(path.isEmpty());
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath("locked.PNG")));
}
