/*
 * Tests HLPhotoItem's derived sizes, times and kinds, and its factory functions for library
 * assets, recorded videos and camera images. It also covers the saving of camera and edited images
 * when the image folder cannot be written, and the file size HLVideoItem reads. Fitted sizes are
 * checked under screens set up with ScreenProfile, and items are built from assets made by the
 * local helpers.
 */
#include "photopicker/HLPhotoItem.h"

#include "ScreenProfile.h"
#include "UnwritableFolder.h"
#include "photopicker/HLEditPhotoItem.h"
#include "photopicker/HLPhotoPickerHelper.h"
#include "photopicker/HLVideoItem.h"
#include "support/ClipWriter.h"
#include "uikit/HLFileManagerHelper.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using platform::photos::AssetFacts;
using platform::photos::MediaType;
using platform::photos::PhotoAsset;

namespace {

// The identifier is made from the size: 640 by 480 gives a/640x480, and 1 by 1 gives a/1x1, as
// KindFromTheAsset expects.
PhotoAsset asset(int width, int height, MediaType type = MediaType::Image, double duration = 0) {
    AssetFacts facts;
    facts.localIdentifier = QStringLiteral("a/%1x%2").arg(width).arg(height);
    facts.mediaType = type;
    facts.pixelWidth = width;
    facts.pixelHeight = height;
    facts.duration = duration;
    return PhotoAsset(facts);
}

HLPhotoItemPtr itemOf(const PhotoAsset &a) {
    auto item = std::make_shared<HLPhotoItem>();
    item->asset = a;
    return item;
}

}  // namespace

TEST(HLPhotoItem, ImageSizeFromTheAssetWithA200Fallback) {
    // A zero width falls back to 200 by 200 even though the height is 300.
    EXPECT_EQ(itemOf(asset(0, 300))->imageSize(), QSizeF(200, 200));
    EXPECT_EQ(itemOf(asset(640, 480))->imageSize(), QSizeF(640, 480));
    auto bare = std::make_shared<HLPhotoItem>();
    // With no asset and no thumbnail, every derived size is zero by zero.
    EXPECT_EQ(bare->imageSize(), QSizeF(0, 0));
    EXPECT_EQ(bare->endImageSize(), QSizeF(0, 0)) << "no NaN for an item without a size";
    EXPECT_EQ(bare->previewViewSize(), QSizeF(0, 0));
    EXPECT_EQ(bare->endDateImageSize(), QSizeF(0, 0));
    bare->thumbPhoto = platform::Image(QImage(30, 20, QImage::Format_ARGB32));
    EXPECT_EQ(bare->imageSize(), QSizeF(30, 20)) << "computed again once a thumbnail came";
}

TEST(HLPhotoItem, RequestSizeIsKeptWhenColumnsChange) {
    ScreenProfile screen({375, 667});
    HLPhotoItem item;
    item.rowCount = 4;
    item.clarityScale = 1.4;
    // On a 375-wide screen with 4 columns at clarity 1.4, each side is 129.5.
    EXPECT_DOUBLE_EQ(item.requestSize().width(), 129.5);
    EXPECT_DOUBLE_EQ(item.requestSize().height(), 129.5);
    // Moving to 3 columns afterwards leaves the size at 129.5, so the first result is kept.
    item.rowCount = 3;
    EXPECT_DOUBLE_EQ(item.requestSize().width(), 129.5);
}

TEST(HLPhotoItem, FittedSizesOnScreens) {
    struct Case {
        QSize pixels;
        QSizeF image;
        QSizeF endImage;
    };
    const Case cases[] = {
        {{1125, 2436}, {1000, 4000}, {181, 724}},
        {{1125, 2436}, {4000, 1000}, {375, 93.75}},
        {{}, {1000, 4000}, {748.0 / 4, 748}},
    };
    for (const Case &c : cases) {
        ScreenProfile screen({375, 812}, c.pixels);
        auto item = itemOf(asset(int(c.image.width()), int(c.image.height())));
        EXPECT_DOUBLE_EQ(item->endImageSize().width(), c.endImage.width()) << c.pixels.width();
        EXPECT_DOUBLE_EQ(item->endImageSize().height(), c.endImage.height()) << c.pixels.width();
    }
    ScreenProfile screen({375, 667});
    EXPECT_EQ(itemOf(asset(100, 1000))->previewViewSize(), QSizeF(375, 667)) << "capped past 20 points";
    // 680 is 13 points over the 667-point height, inside the 20-point allowance, so it is not
    // capped.
    EXPECT_EQ(itemOf(asset(375, 680))->previewViewSize(), QSizeF(375, 680)) << "within 20 points";
    auto item = itemOf(asset(100, 1000));
    // The first call fixes the preview size; after the screen turns to 667 by 375, the item still
    // answers 375 by 667.
    item->previewViewSize();
    ScreenProfile turned({667, 375});
    EXPECT_EQ(item->previewViewSize(), QSizeF(375, 667)) << "kept after the screen turns";
}

TEST(HLPhotoItem, VideoTimesOfLibraryAndRecordedVideos) {
    auto library = itemOf(asset(10, 10, MediaType::Video, 59.6));
    // A library asset of 59.6 seconds shows 1:00, while a recorded video of the same length shows
    // 00:59 in a two-digit minute form.
    EXPECT_EQ(library->videoTime(), "1:00");
    EXPECT_DOUBLE_EQ(library->videoDuration(), 59.6);

    // The file does not exist; the type, subType and time come from the arguments.
    auto recorded = HLPhotoItem::photoModelWithVideoURL(QUrl::fromLocalFile("/nowhere.mp4"), 59.6);
    EXPECT_EQ(recorded->videoTime(), "00:59");
    EXPECT_EQ(recorded->type, HLPhotoItem::RecordedVideo);
    EXPECT_EQ(recorded->subType, 1u);
    auto empty = HLPhotoItem::photoModelWithVideoURL(QUrl::fromLocalFile("/nowhere.mp4"), 0);
    // A zero duration for a recorded video is raised to 1 second.
    EXPECT_DOUBLE_EQ(empty->videoDuration(), 1);
    EXPECT_EQ(empty->videoTime(), "00:01");
}

TEST(HLPhotoItem, ARecordedVideoShowsItsFrameAtATenthOfASecond) {
    QTemporaryDir dir;
    orvotest::ClipWriter writer;  // a key frame every half second
    writer.size = {48, 32};
    ASSERT_TRUE(writer.write(dir.filePath("rec.mov")));
    auto item = HLPhotoItem::photoModelWithVideoURL(QUrl::fromLocalFile(dir.filePath("rec.mov")), 1);
    ASSERT_FALSE(item->thumbPhoto.isNull());
    // The preview and the thumbnail are the same image.
    EXPECT_TRUE(item->previewPhoto.isSameImage(item->thumbPhoto));
    EXPECT_EQ(item->imageSize(), QSizeF(48, 32));
    const QColor shown = item->thumbPhoto.bitmap().pixelColor(24, 16);
    const QColor first = orvotest::ClipWriter::colourOfFrame(0);
    // The summed channel difference at the centre pixel must stay under 60, so the frame shown
    // must have the first frame's colour.
    EXPECT_LT(std::abs(shown.red() - first.red()) + std::abs(shown.green() - first.green()) +
                  std::abs(shown.blue() - first.blue()),
              60);

    auto missing = HLPhotoItem::photoModelWithVideoURL(QUrl::fromLocalFile(dir.filePath("none.mov")), 1);
    EXPECT_TRUE(missing->thumbPhoto.isNull());
    // A missing file leaves no thumbnail, and the size falls to zero by zero.
    EXPECT_EQ(missing->imageSize(), QSizeF(0, 0));
}

TEST(HLPhotoItem, KindFromTheAsset) {
    auto video = HLPhotoItem::photoModelWithPHAsset(asset(1, 1, MediaType::Video));
    EXPECT_EQ(video->type, HLPhotoItem::Video);
    // A video asset gives type Video with subType 1.
    EXPECT_EQ(video->subType, 1u);
    auto photo = HLPhotoItem::photoModelWithPHAsset(asset(1, 1));
    EXPECT_EQ(photo->type, HLPhotoItem::Photo);
    EXPECT_EQ(photo->localIdentifier(), "a/1x1");
}

TEST(HLPhotoItem, ASidewaysCameraImageIsStoredUpright) {
    QImage bitmap(40, 10, QImage::Format_ARGB32);
    bitmap.fill(Qt::red);
    auto item =
        HLPhotoItem::photoModelWithImage(platform::Image(bitmap, 2, platform::Image::Orientation::Right));
    EXPECT_EQ(item->type, HLPhotoItem::CameraImage);
    EXPECT_EQ(item->thumbPhoto.orientation(), platform::Image::Orientation::Up);
    EXPECT_EQ(item->imageSize(), QSizeF(5, 20));
    EXPECT_TRUE(item->filename.endsWith(".PNG"));
    ASSERT_FALSE(item->filepath.isEmpty());
    // filesize is the byte count of the saved file.
    EXPECT_EQ(QFileInfo(item->filepath).size(), item->filesize);
    EXPECT_EQ(QImage(item->filepath).size(), QSize(10, 40));
}

TEST(HLPhotoItem, FailedSavesLeaveThePathEmpty) {
    const QString folder = HLFileManagerHelper::imageDirectoryPathOfCurrentUser();
    QImage bitmap(4, 4, QImage::Format_ARGB32);
    bitmap.fill(Qt::blue);
    HLPhotoItemPtr camera;
    HLEditPhotoItem edited;
    {
        // Inside this block the image folder cannot be written, so both saves fail.
        UnwritableFolder blocked(folder);
        camera = HLPhotoItem::photoModelWithImage(platform::Image(bitmap));
        edited = HLEditPhotoItem::factoryEditImageModel(platform::Image(bitmap));
    }
    EXPECT_TRUE(camera->filepath.isEmpty());
    // The camera item still records a nonzero size although it has no path, and no file lands in
    // the folder.
    EXPECT_GT(camera->filesize, 0);
    EXPECT_TRUE(edited.editPath.isEmpty());
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath(camera->filename)));

    // Outside the block the same save writes a file whose size matches editSize, with a 4-pixel
    // width and a .PNG name.
    const HLEditPhotoItem saved = HLEditPhotoItem::factoryEditImageModel(platform::Image(bitmap));
    EXPECT_EQ(QFileInfo(saved.editPath).size(), saved.editSize);
    EXPECT_EQ(saved.editWidth, 4);
    EXPECT_TRUE(saved.editName.endsWith(".PNG"));
}

TEST(HLVideoItem, SizeReadFromTheFile) {
    const QString path = QDir(HLFileManagerHelper::pathForTemporaryDirectory()).filePath("clip.mov");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1234, 'x'));
    file.close();
    // The size is the file's byte count as text, "1234"; a path that does not exist gives "0".
    EXPECT_EQ(HLVideoItem::factorySelectVoiceModelWithFilename("clip.mov", path, "3").filesize, "1234");
    EXPECT_EQ(HLVideoItem::factorySelectVoiceModelWithFilename("gone", path + "x", "3").filesize, "0");
}
