/*
 * Tests the file helpers: per-user folder paths under the documents folder, the fall-back to the
 * caches folder when no uid is known, reading images by name, one download folder per address, the
 * refusal of names and paths that are not plain, and file kinds chosen from a name. The current
 * user comes from a delegate set on the shared file manager. Each UserFolders test that sets one
 * relies on TearDown to clear it, so the next test starts with no user.
 */
#include "platform/foundation/AppHome.h"
#include "uikit/HLFileManagerHelper.h"
#include "uikit/HLFileTypeHelper.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// Reports a fixed uid as the current user, so every per-user path is built under that uid's
// folder.
class SignedIn : public QObject, public HLFileManagerHelperDelegate {
public:
    explicit SignedIn(qint32 uid) : uid_(uid) {}
    std::optional<qint32> fileManagerCurrentUserUid() override { return uid_; }

private:
    qint32 uid_;
};

// Answers nothing: as good as no delegate.
class Silent : public QObject, public HLFileManagerHelperDelegate {};

class UserFolders : public ::testing::Test {
protected:
    // The delegates are stack objects of each test; clearing the pointer keeps the shared helper
    // from holding one after the test returns, and leaves later tests with no user.
    void TearDown() override { HLFileManagerHelper::shared().setDelegate(nullptr); }
    QString documents(const QString &path) const {
        return QDir(platform::AppHome::documents()).filePath(path);
    }
};

// With no delegate every per-user path, the chat skin path included, falls back to the caches
// folder, and reading an image finds nothing; a delegate that does not override the uid query
// behaves the same.
TEST_F(UserFolders, WithoutACurrentUserEveryUserFolderIsTheCachesFolder) {
    const QString caches = HLFileManagerHelper::pathForCachesDirectory();
    EXPECT_EQ(HLFileManagerHelper::imageDirectoryPathOfCurrentUser(), caches);
    EXPECT_EQ(HLFileManagerHelper::thumbnailDirectoryPathOfCurrentUser(), caches);
    EXPECT_EQ(HLFileManagerHelper::videoDirectoryPathOfCurrentUser(), caches);
    EXPECT_EQ(HLFileManagerHelper::localDBPathOfCurrentUser(), caches);
    EXPECT_EQ(HLFileManagerHelper::chatSkinDirectoryPathWithId(5, true), caches);
    EXPECT_TRUE(HLFileManagerHelper::readFileOfCurrentUserAsImageWithFilename(u"a.png"_s).isNull());
    Silent silent;
    HLFileManagerHelper::shared().setDelegate(&silent);
    EXPECT_EQ(HLFileManagerHelper::imageDirectoryPathOfCurrentUser(), caches);
}

// Paths are <uid>/<folder> under documents, and the image folder exists once asked for; temporary
// files go under the app's tmp folder instead. The skin flag picks Discuss for true and Person for
// false, a negative uid such as -3 is joined as "-3", and the deprecated gif path is only
// computed, never created.
TEST_F(UserFolders, ADelegatesUserGetsFoldersUnderDocumentsMadeOnRequest) {
    SignedIn user(1024);
    HLFileManagerHelper::shared().setDelegate(&user);
    const QString images = HLFileManagerHelper::imageDirectoryPathOfCurrentUser();
    EXPECT_EQ(images, documents(u"1024/imagecache"_s));
    EXPECT_TRUE(QFileInfo(images).isDir());
    EXPECT_EQ(HLFileManagerHelper::localDBPathOfCurrentUser(), documents(u"1024/ALL_DB.db"_s));
    EXPECT_EQ(HLFileManagerHelper::tmpDirectoryPathOfCurrentUser(),
              QDir(platform::AppHome::tmp()).filePath(u"1024/tempCache"_s));
    EXPECT_EQ(HLFileManagerHelper::chatSkinDirectoryPathWithId(7, true),
              documents(u"1024/SkinPath/Discuss/7/skin.png"_s));
    EXPECT_EQ(HLFileManagerHelper::chatSkinDirectoryPathWithId(7, false),
              documents(u"1024/SkinPath/Person/7/skin.png"_s));
    EXPECT_EQ(HLFileManagerHelper::videoDirectoryPathWithUid(-3), documents(u"-3/VideoRecorder"_s));
    const QString deprecated = HLFileManagerHelper::deprecatedGifsPathWithUid(1024);
    EXPECT_EQ(deprecated, documents(u"1024/gifCache"_s));
    EXPECT_FALSE(QFileInfo::exists(deprecated));
}

// A picture saved into the emoji collection folder is found by its bare name, so that folder is
// among those a read searches; an absent name, an empty path or an empty existence check all give
// nothing.
TEST_F(UserFolders, AUsersPictureIsFoundInAnyOfItsThreeFolders) {
    SignedIn user(77);
    HLFileManagerHelper::shared().setDelegate(&user);
    QImage bitmap(4, 4, QImage::Format_ARGB32);
    bitmap.fill(Qt::red);
    ASSERT_TRUE(bitmap.save(
        QDir(HLFileManagerHelper::emojiCollectionDirectoryPathOfCurrentUser()).filePath(u"face.png"_s)));
    EXPECT_FALSE(HLFileManagerHelper::readFileOfCurrentUserAsImageWithFilename(u"face.png"_s).isNull());
    EXPECT_TRUE(HLFileManagerHelper::readFileOfCurrentUserAsImageWithFilename(u"none.png"_s).isNull());
    EXPECT_TRUE(HLFileManagerHelper::readFileAtPathAsImage(QString()).isNull());
    EXPECT_FALSE(HLFileManagerHelper::existsItemAtPath(QString()));
}

// The same address with two file names shares one folder, another address gets its own, and each
// such folder is made directly under <uid>/downLoadFiles.
TEST_F(UserFolders, EachAddressGetsOneDownloadFolder) {
    SignedIn user(9);
    HLFileManagerHelper::shared().setDelegate(&user);
    const QString a1 =
        HLFileManagerHelper::filePathOfCurrentUserWithFileurl(u"https://a.example/x.pdf"_s, u"x.pdf"_s);
    const QString a2 =
        HLFileManagerHelper::filePathOfCurrentUserWithFileurl(u"https://a.example/x.pdf"_s, u"y.pdf"_s);
    const QString b =
        HLFileManagerHelper::filePathOfCurrentUserWithFileurl(u"https://b.example/x.pdf"_s, u"x.pdf"_s);
    EXPECT_EQ(QFileInfo(a1).path(), QFileInfo(a2).path());
    EXPECT_NE(QFileInfo(a1).path(), QFileInfo(b).path());
    EXPECT_TRUE(QFileInfo(QFileInfo(a1).path()).isDir());
    EXPECT_EQ(QFileInfo(QFileInfo(a1).path()).path(), documents(u"9/downLoadFiles"_s));
}

// These folders belong to no user, so no delegate is needed; asking for the logs folder or a
// caches sub-path with true creates the folder.
TEST(SharedFolders, AreMadeUnderDocuments) {
    const QString logs = HLFileManagerHelper::logRecordsDirectoryPath();
    EXPECT_TRUE(QFileInfo(logs).isDir());
    EXPECT_TRUE(logs.endsWith(u"/LogRecords"_s));
    EXPECT_TRUE(
        HLFileManagerHelper::pathForLaunchLaunchAdImageCache().endsWith(u"/LaunchAdCache/adImage.jpg"_s));
    EXPECT_EQ(HLFileManagerHelper::publicDataDBPath(), platform::AppHome::documents() + u"/ALL_PUBLIC.db"_s);
    EXPECT_TRUE(QFileInfo(HLFileManagerHelper::pathForCachesDirectoryWithPath(u"a/b"_s, true)).isDir());
}

// A file name and the kind number matchFiletypeWithName is expected to return for it.
struct KindCase {
    QString name;
    quint64 kind;
};

// Matching ignores case, as "Report.PDF" and "clip.MOV" show, and the first row whose text the
// name contains wins: "a.txt.zip" gets 1, not the 12 that "x.zip" gets. A name matching no row,
// and the empty name, get 0. Kind 8 and the out-of-range 99 both map to the unknown icon.
TEST(FileKinds, TheFirstRowWhoseTextTheNameContainsWins) {
    const KindCase cases[] = {{u"Report.PDF"_s, 10}, {u"notes.docx"_s, 9},
                              {u"clip.MOV"_s, 13},   {u"archive.tar"_s, 0},
                              {u"photo.jpeg"_s, 2},  {u"a.txt.zip"_s, 1},
                              {u"deck.pptx"_s, 3},   {u"sheet.xlsx"_s, 5},
                              {u"tune.amr"_s, 7},    {u"x.rar"_s, 11},
                              {u"x.zip"_s, 12},      {u"logo.eps"_s, 4},
                              {u"setup.exe"_s, 6},   {u""_s, 0}};
    for (const KindCase &c : cases)
        EXPECT_EQ(HLFileTypeHelper::matchFiletypeWithName(c.name), c.kind) << c.name.toStdString();
    EXPECT_EQ(HLFileTypeHelper::iconNameWithFiletype(10), u"icon_pod_basekit_file_type_pdf"_s);
    EXPECT_EQ(HLFileTypeHelper::iconNameWithFiletype(8), u"icon_pod_basekit_file_type_unknow"_s);
    EXPECT_EQ(HLFileTypeHelper::iconNameWithFiletype(99), u"icon_pod_basekit_file_type_unknow"_s);
}

// The OA module refuses the video names "movie.mp4" and "talk.rmvb" that the CRM module accepts;
// both take "scan.JPG" whatever its case, and both refuse empty and null names.
TEST(FileKinds, ModulesAcceptTheirOwnNames) {
    EXPECT_FALSE(HLFileTypeHelper::isFiletypeEnableForOAModuleWithName(u"movie.mp4"_s));
    EXPECT_TRUE(HLFileTypeHelper::isFiletypeEnableForCRMModuleWithName(u"movie.mp4"_s));
    for (const QString &name : {u""_s, QString()}) {
        EXPECT_FALSE(HLFileTypeHelper::isFiletypeEnableForOAModuleWithName(name));
        EXPECT_FALSE(HLFileTypeHelper::isFiletypeEnableForCRMModuleWithName(name));
    }
    EXPECT_TRUE(HLFileTypeHelper::isFiletypeEnableForOAModuleWithName(u"scan.JPG"_s));
    EXPECT_TRUE(HLFileTypeHelper::isFiletypeEnableForCRMModuleWithName(u"scan.JPG"_s));
    EXPECT_TRUE(HLFileTypeHelper::isFiletypeEnableForOAModuleWithName(u"memo.rtf"_s));
    EXPECT_FALSE(HLFileTypeHelper::isFiletypeEnableForOAModuleWithName(u"talk.rmvb"_s));
    EXPECT_TRUE(HLFileTypeHelper::isFiletypeEnableForCRMModuleWithName(u"talk.rmvb"_s));
}

}  // namespace

namespace {

// Each name goes through four path builders. A plain name, meaning non-empty, free of "/" and "\",
// and neither "." nor "..", is joined as it stands, even "..png", "a..b" or non-Latin text. Any
// other name makes all four return an empty path, and reading an image by it finds nothing.
TEST_F(UserFolders, OnlyAPlainFileNameIsJoinedIntoAFolder) {
    SignedIn user(42);
    HLFileManagerHelper::shared().setDelegate(&user);
    const struct {
        QString name;
        bool plain;
    } rows[] = {
        {u"face.png"_s, true},      {u"报名表.pdf"_s, true}, {u"..png"_s, true},
        {u"a..b"_s, true},          {u""_s, false},          {u"."_s, false},
        {u".."_s, false},           {u"/"_s, false},         {u"\\"_s, false},
        {u"../face.png"_s, false},  {u"a/b.png"_s, false},   {u"/etc/passwd"_s, false},
        {u"..\\face.png"_s, false},
    };
    const QString images = HLFileManagerHelper::imageDirectoryPathOfCurrentUser();
    for (const auto &row : rows) {
        const QString &name = row.name;
        const QString inImages = HLFileManagerHelper::imageDirectoryPathOfCurrentUserWithFilename(row.name);
        const QString skin = HLFileManagerHelper::sysSkinDirectoryPathWithFilename(row.name);
        const QString download =
            HLFileManagerHelper::filePathOfCurrentUserWithFileurl(u"https://f/1"_s, row.name);
        const QString plist = HLFileManagerHelper::pathForPlistNamed(row.name);
        if (row.plain) {
            EXPECT_EQ(inImages, QDir(images).filePath(row.name)) << name.toStdString();
            EXPECT_EQ(QFileInfo(skin).fileName(), row.name) << name.toStdString();
            EXPECT_EQ(QFileInfo(download).fileName(), row.name) << name.toStdString();
            EXPECT_FALSE(plist.isEmpty()) << name.toStdString();
        } else {
            EXPECT_TRUE(inImages.isEmpty() && skin.isEmpty() && download.isEmpty() && plist.isEmpty())
                << name.toStdString();
            EXPECT_TRUE(HLFileManagerHelper::readFileOfCurrentUserAsImageWithFilename(row.name).isNull());
        }
    }
    // A caller's path is plain names joined by "/": a sub-folder, never a way out.
    EXPECT_EQ(HLFileManagerHelper::pathForCachesDirectoryWithPath(u"a/b"_s),
              QDir(HLFileManagerHelper::pathForCachesDirectory()).filePath(u"a/b"_s));
    // A parent step, an absolute start, an empty part between slashes or a backslash each make
    // both builders return an empty path rather than one outside their folder.
    for (const QString &path : {u"../a"_s, u"a/../../b"_s, u"/tmp"_s, u"a//b"_s, u"a\\..\\b"_s}) {
        EXPECT_TRUE(HLFileManagerHelper::pathForDocumentsDirectoryWithPath(path).isEmpty())
            << path.toStdString();
        EXPECT_TRUE(HLFileManagerHelper::pathForCachesDirectoryWithPath(path, true).isEmpty())
            << path.toStdString();
    }
}

}  // namespace
