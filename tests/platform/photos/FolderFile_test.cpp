#include "platform/photos/FolderFile.h"
#include "platform/photos/FolderListing.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>
#include <functional>

using namespace platform::photos;

namespace {

// A library folder and, beside it, a folder outside it that links lead to.
class Beneath : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(QDir(outer.path()).mkpath("library"));
        ASSERT_TRUE(QDir(outer.path()).mkpath("outside/B"));
    }
    QString inRoot(const QString &relative) const { return outer.filePath("library/" + relative); }
    QString outside(const QString &relative) const { return outer.filePath("outside/" + relative); }
    static void write(const QString &path, const QByteArray &bytes) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The folder moved out of the library, a link to the outside folder left in its place.
    void swapForLink(const QString &folder) {
        ASSERT_TRUE(
            QDir().rename(inRoot(folder), outer.filePath("moved-" + QString(folder).replace('/', '-'))));
        ASSERT_TRUE(QFile::link(outside(""), inRoot(folder)));
    }

    QTemporaryDir outer;
};

QStringList paths(const std::vector<ListedFile> &files) {
    QStringList listed;
    for (const ListedFile &file : files) listed << file.relative;
    return listed;
}

}  // namespace

// Only a path that stays beneath the root through no link opens, whichever way the kernel allows; only
// a plain file is a library file, and a pipe in a picture's place does not hold the reader.
TEST_F(Beneath, OpensOnlyWhatLiesBeneathTheRootThroughNoLink) {
    ASSERT_NO_FATAL_FAILURE(write(inRoot("a.jpg"), "own"));
    ASSERT_NO_FATAL_FAILURE(write(inRoot("A/B/c.jpg"), "own"));
    ASSERT_NO_FATAL_FAILURE(write(outside("c.jpg"), "outside"));
    ASSERT_TRUE(QFile::link(outside("c.jpg"), inRoot("l.jpg")));
    ASSERT_TRUE(QFile::link(outside(""), inRoot("L")));
    ASSERT_TRUE(QFile::link(inRoot("A/B"), inRoot("A/inner")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(inRoot("pipe")).constData(), 0600), 0);
    const struct {
        const char *relative;
        bool opens;
        bool plainFile;
    } cases[] = {
        {"a.jpg", true, true},
        {"A/B/c.jpg", true, true},
        {"A/B", true, false},
        {"pipe", true, false},
        {"l.jpg", false, false},
        {"L/c.jpg", false, false},
        {"A/inner/c.jpg", false, false},
        {"../outside/c.jpg", false, false},
        {"A//B/c.jpg", false, false},
        {"./a.jpg", false, false},
        {"", false, false},
    };
    const int root = ::open(QFile::encodeName(outer.filePath("library")).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(root, 0);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.relative);
        for (const auto open : {&openBeneath, &openBeneathByParts}) {
            const int fd = open(root, c.relative, O_RDONLY | O_NONBLOCK);
            EXPECT_EQ(fd >= 0, c.opens);
            if (fd >= 0) ::close(fd);
        }
        const FolderFile file = FolderFile::open(outer.filePath("library"), QByteArrayView(c.relative));
        EXPECT_EQ(file.isOpen(), c.plainFile);
        if (c.plainFile) {
            EXPECT_EQ(file.readWithin(3), "own");
        }
    }
    ::close(root);
}

// What is read through an opened file is that file, whatever its name leads to afterwards, also through
// the name handed to readers that take a path.
TEST_F(Beneath, AnOpenedFileStaysTheFileOpened) {
    ASSERT_NO_FATAL_FAILURE(write(inRoot("a.jpg"), "own bytes"));
    ASSERT_NO_FATAL_FAILURE(write(outside("secret.jpg"), "outside bytes"));
    const FolderFile file = FolderFile::open(outer.filePath("library"), QByteArrayView("a.jpg"));
    ASSERT_TRUE(file.isOpen());
    ASSERT_TRUE(QFile::remove(inRoot("a.jpg")));
    ASSERT_TRUE(QFile::link(outside("secret.jpg"), inRoot("a.jpg")));
    EXPECT_EQ(file.head(3), "own");
    EXPECT_EQ(file.readWithin(9), "own bytes");
    QFile byName(file.path());
    ASSERT_TRUE(byName.open(QIODevice::ReadOnly));
    EXPECT_EQ(byName.readAll(), "own bytes");
}

// A whole file is read only within its limit, as it stands when read: one a byte past the limit reads as
// none, though it is nearly all a hole on disk, and so does one that grew past it since it was opened.
TEST_F(Beneath, AWholeFileIsReadOnlyWithinItsLimit) {
    constexpr qint64 kLimit = 64 << 20;
    ASSERT_NO_FATAL_FAILURE(write(inRoot("at.jpg"), "own"));
    ASSERT_NO_FATAL_FAILURE(write(inRoot("past.jpg"), "own"));
    ASSERT_TRUE(QFile::resize(inRoot("at.jpg"), kLimit));
    ASSERT_TRUE(QFile::resize(inRoot("past.jpg"), kLimit + 1));
    const QString root = outer.filePath("library");
    EXPECT_EQ(FolderFile::open(root, QByteArrayView("at.jpg")).readWithin(kLimit).value_or("").size(),
              kLimit);
    EXPECT_FALSE(FolderFile::open(root, QByteArrayView("past.jpg")).readWithin(kLimit));

    ASSERT_NO_FATAL_FAILURE(write(inRoot("growing.jpg"), "own"));
    const FolderFile growing = FolderFile::open(root, QByteArrayView("growing.jpg"));
    EXPECT_EQ(growing.readWithin(3), "own");
    QFile more(inRoot("growing.jpg"));
    ASSERT_TRUE(more.open(QIODevice::Append));
    more.write("!");
    more.close();
    EXPECT_FALSE(growing.readWithin(3));
    EXPECT_EQ(growing.readWithin(4), "own!");
}

// A folder swapped for a link while the folder is walked: neither the walk going down through it nor the
// look at the files already named in it reaches outside.
TEST_F(Beneath, AFolderSwappedForALinkDuringTheWalkListsNothingFromOutside) {
    ASSERT_NO_FATAL_FAILURE(write(inRoot("top.jpg"), "own"));
    ASSERT_NO_FATAL_FAILURE(write(inRoot("A/B/own.jpg"), "own"));
    ASSERT_NO_FATAL_FAILURE(write(inRoot("P/own.jpg"), "own"));
    ASSERT_NO_FATAL_FAILURE(write(inRoot("Q/own.jpg"), "own"));
    ASSERT_NO_FATAL_FAILURE(write(outside("B/own.jpg"), "outside"));
    ASSERT_NO_FATAL_FAILURE(write(outside("B/secret.jpg"), "outside"));
    ASSERT_NO_FATAL_FAILURE(write(outside("own.jpg"), "outside"));
    ASSERT_NO_FATAL_FAILURE(write(outside("secret.jpg"), "outside"));
    const struct {
        const char *moment;
        std::function<void(Beneath &, const QByteArray &, QStringList &)> swap;
        QStringList listed;
    } cases[] = {
        {"a folder on the way down",
         [](Beneath &t, const QByteArray &folder, QStringList &) {
             if (folder == "A/B") t.swapForLink("A");
         },
         {"P/own.jpg", "Q/own.jpg", "top.jpg"}},
        {"a folder whose files were named",
         [](Beneath &t, const QByteArray &folder, QStringList &entered) {
             // The first of the two folders side by side is swapped once the walk has moved on.
             if (folder == "P" || folder == "Q") entered << QString::fromLatin1(folder);
             if (entered.size() == 2 && folder == entered[1].toLatin1()) t.swapForLink(entered[0]);
         },
         {"A/B/own.jpg", "top.jpg"}},
    };
    QThreadPool pool;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.moment);
        QStringList entered;
        const std::vector<ListedFile> files =
            listPlainFiles(outer.filePath("library"), &pool,
                           [&](QByteArrayView folder) { c.swap(*this, folder.toByteArray(), entered); });
        QStringList expected = c.listed;
        // Of the two folders side by side, the one entered last stays in the library.
        if (entered.size() == 2) expected << entered[1] + "/own.jpg";
        expected.sort();
        EXPECT_EQ(paths(files), expected);
        // The library as it was, for the next moment.
        for (const QString &moved : QDir(outer.path()).entryList({"moved-*"}, QDir::Dirs)) {
            const QString folder = moved.mid(6).replace('-', '/');
            ASSERT_TRUE(QFile::remove(inRoot(folder)));
            ASSERT_TRUE(QDir().rename(outer.filePath(moved), inRoot(folder)));
        }
    }
}
