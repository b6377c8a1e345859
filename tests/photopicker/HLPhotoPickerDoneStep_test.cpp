/*
 * Tests the step that runs when the person taps done, and the hand-off to the photo editor. The
 * fixture places a root screen in a navigation stack, pushes or presents an empty picker screen,
 * fills the manager's selected list with library or file items, and runs
 * HLPhotoPickerDoneStep::run with the picker, how it was shown and a recording caller. A scripted
 * library records every image request, and a test answers each one with bytes, an export, a cloud
 * flag or an error, in any order. finishStep then runs the event loop until the caller has its
 * list. Tests check written files, small copies, size limits, result order, failure notices,
 * closing and threads.
 */
#include "photopicker/HLPhotoPickerDoneStep.h"

#include "FakeEditors.h"
#include "UnwritableFolder.h"
#include "photopicker/HLPhotoPickerEditHandOff.h"
#include "photopicker/HLPhotoPickerHelper.h"
#include "platform/media/ImageDecoder.h"
#include "platform/media/VideoFile.h"
#include "platform/photos/FolderPhotoLibrary.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WindowFixture.h"
#include "support/CameraRoll.h"
#include "support/ClipWriter.h"
#include "support/EventLoop.h"
#include "support/HeicWriter.h"
#include "support/HeldHeifDecoder.h"
#include "support/HostilePictures.h"
#include "support/PhoneJpegs.h"
#include "support/ScopedPreference.h"
#include "support/ScriptedPhotoLibrary.h"
#include "uikit/HLFileManagerHelper.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPointer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>

using namespace platform::photos;
using orvotest::waitUntil;

namespace {

// The generator is seeded, so the same seed and size give the same pixels on every run. OR-ing in
// 0xFF000000 makes every pixel opaque.
QImage noise(int width, int height, quint32 seed = 7) {
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, random.generate() | 0xFF000000u);
    return image;
}

// A 16-bit grey scan, as scanners and their programs write them.
QImage greyScan(int width, int height) {
    QImage image(width, height, QImage::Format_Grayscale16);
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<quint16 *>(image.scanLine(y));
        // Each sample ramps across the row, then is XORed with the row times 97, so values change
        // in both directions. At x equal to half the width the ramp part is 32767.
        for (int x = 0; x < width; ++x) row[x] = quint16((x * 65535 / width) ^ (y * 97));
    }
    return image;
}

QByteArray encoded(const QImage &image, const char *format, int quality = -1) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return data;
}

// A JPEG brought to an exact length with comment segments right after its start marker.
QByteArray padded(QByteArray data, qint64 length) {
    QByteArray padding;
    // Each comment segment is the two marker bytes, a two-byte length that counts itself plus the
    // body, then the body, so one segment adds body + 4 bytes. For 10 missing bytes the body is 6
    // and the length field is 8. The 60000 cap keeps the length inside its 16-bit field. If the
    // data is already long enough, nothing is added.
    qint64 missing = length - data.size();
    while (missing > 0) {
        const qint64 body = std::clamp<qint64>(missing - 4, 0, 60000);
        const qint64 segment = body + 2;
        padding +=
            QByteArray("\xFF\xFE", 2) + char(segment >> 8) + char(segment & 0xFF) + QByteArray(body, 'p');
        missing -= body + 4;
    }
    // Offset 2 is just past the start-of-image marker. Decoders skip comment segments, so the
    // padded JPEG still shows the same picture.
    data.insert(2, padding);
    return data;
}

// The default picture is rebuilt on every call, at JPEG quality 90 before padding.
QByteArray jpegOfLength(qint64 length, const QImage &picture = noise(64, 48)) {
    return padded(encoded(picture, "JPEG", 90), length);
}

QByteArray readAll(const QString &path) {
    QFile file(path);
    // A file that cannot be opened reads as empty bytes, so comparisons against it fail instead of
    // throwing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class Caller : public QObject, public HLPhotoPickerPicListVCDelegate {
public:
    // A bit mask of the delegate methods this caller says it implements. Tests set it to 0 to
    // check that the picker closes with none of them.
    int implemented = FinishSelectPhotos | FinishSelectPhotosWithoutOperation | FinishEditPhoto;
    int implementedMethods() const override { return implemented; }
    void photoPickerFinishSelectPhotos(const QList<HLPhotoItemPtr> &items) override {
        finished.append(items);
    }
    void photoPickerFinishSelectPhotosWithoutOperation(const QList<HLPhotoItemPtr> &items,
                                                       bool original) override {
        withoutOperation.append(items);
        // One flag is recorded per send-without-processing call, in step with withoutOperation.
        originalFlags.append(original);
    }

    void photoPickerFinishEditPhoto(const HLEditPhotoItem &item) override { edited.append(item); }

    QList<QList<HLPhotoItemPtr>> finished;
    QList<HLEditPhotoItem> edited;
    QList<QList<HLPhotoItemPtr>> withoutOperation;
    QList<bool> originalFlags;
};

class DoneStep : public orvotest::WindowFixture {
protected:
    // Every test starts with a root screen inside a navigation controller as the window's root and
    // a fresh configuration on the manager. settle lets the window lay out before a picker is
    // shown.
    void SetUp() override {
        WindowFixture::SetUp();
        root = new platform::ViewController;
        navigation = new platform::NavigationController(root);
        window->setRootViewController(navigation);
        manager->setConfiguration(std::make_shared<HLPhotoPickerConfig>());
        settle();
    }

    // The picker as a screen pushed on the caller's stack, or presented over it.
    void openPicker(bool pushed) {
        // Stored so that runStep and pickerClosed agree on how the picker was shown.
        isPush = pushed;
        picker = new platform::ViewController;
        if (pushed) {
            navigation->pushViewController(picker, false);
        } else {
            root->presentViewController(picker, false);
        }
        settle();
    }
    void runStep() { HLPhotoPickerDoneStep::run(manager, {picker, isPush, &caller}); }
    bool pickerClosed() const {
        // A pushed picker is closed once root is on top again. A presented one is closed once root
        // presents nothing.
        return isPush ? navigation->topViewController() == root : root->presentedViewController() == nullptr;
    }
    // Runs the main queue until the caller has its list.
    void finishStep() {
        // A fatal assertion inside a void helper only leaves the helper, which is why callers wrap
        // finishStep in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(waitUntil([&] { return !caller.finished.isEmpty(); }));
        settle();
    }

    HLPhotoItemPtr libraryItem(const QString &id, quint64 type = HLPhotoItem::Photo) {
        auto item = std::make_shared<HLPhotoItem>();
        item->type = type;
        item->asset = type == HLPhotoItem::Video ? orvotest::ScriptedPhotoLibrary::video(id, 2)
                                                 : orvotest::ScriptedPhotoLibrary::image(id);
        // Items join selectedList in call order, and that is the order the step must keep in its
        // result.
        manager->selectedList.append(item);
        return item;
    }
    HLPhotoItemPtr fileItem(const QString &path) {
        auto item = std::make_shared<HLPhotoItem>();
        // A camera image carries only a path, and the step makes no image request for it, as the
        // request count in the ordering test shows.
        item->type = HLPhotoItem::CameraImage;
        item->filepath = path;
        manager->selectedList.append(item);
        return item;
    }
    orvotest::ScriptedImageManager &images() { return library.images; }

    orvotest::ScriptedPhotoLibrary library;
    // Pictures are made smaller unless a test says otherwise: the manager reads "original" as it is made.
    orvotest::ScopedPreference original{HLPhotoPickerManager::kOriginalDefaultsKey, false};
    // Members are built in declaration order, so the original preference above is set before the
    // manager is made and reads it. Swapping these two lines would change the manager's starting
    // isOriginal.
    std::shared_ptr<HLPhotoPickerManager> manager = std::make_shared<HLPhotoPickerManager>();
    Caller caller;
    platform::ViewController *root = nullptr;
    platform::NavigationController *navigation = nullptr;
    platform::ViewController *picker = nullptr;
    bool isPush = true;
};

}  // namespace

// The threshold is 150 KB, 153600 bytes. At exactly that size there is no small copy, and one byte
// more gets one. Originals keep their bytes, including a JPEG over the threshold that also gets a
// small copy. A GIF made smaller and an original HEIC come back as JPEG.
TEST_F(DoneStep, PicturesAreWrittenAsTheirSizeAndKindAsk) {
    const QByteArray gif(
        "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00\x00,"
        "\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;",
        43);
    const QByteArray png = encoded(noise(20, 10), "PNG");
    struct Case {
        const char *name;
        QByteArray data;
        bool original;
        bool smallCopy;
        QString kind;
        bool sameBytes;
        qint64 limitBytes;  // 0: no limit to check
    };
    QList<Case> cases = {
        {"150 KB exactly", jpegOfLength(153600), false, false, "JPEG", false, 120 * 1024},
        {"one byte more", jpegOfLength(153601), false, true, "JPEG", false, 150 * 1024},
        {"100 KB", jpegOfLength(102400), false, false, "JPEG", false, 80 * 1024},
        {"500,000 bytes", jpegOfLength(500000), false, true, "JPEG", false, 150 * 1024},
        {"under 2 KB", jpegOfLength(1500, noise(4, 4)), false, false, "JPEG", false, 0},
        {"original PNG", png, true, false, "PNG", true, 0},
        {"original GIF", gif, true, false, "GIF", true, 0},
        {"GIF made smaller", gif, false, false, "JPEG", false, 0},
        {"original JPEG over 150 KB", jpegOfLength(200000), true, true, "JPEG", true, 0},
    };
    // The HEIC case runs only where the writer can encode HEIC on this machine.
    if (orvotest::HeicWriter::available())
        cases.append(
            {"original HEIC", orvotest::HeicWriter::encode(noise(32, 32)), true, false, "JPEG", false, 0});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case reuses the fixture, so the lists are cleared and a new picker screen is
        // opened, and pickerClosed then looks at this case's screen.
        manager->selectedList.clear();
        caller.finished.clear();
        manager->isOriginal = c.original;
        openPicker(true);
        const HLPhotoItemPtr item = libraryItem(QStringLiteral("p"));
        runStep();
        // The processing notice is up as soon as run returns, while the library request is still
        // unanswered.
        EXPECT_EQ(ui.hudText(window.get()), QStringLiteral("正在处理..."));
        images().deliverData(images().last().id, c.data, 1);
        ASSERT_NO_FATAL_FAILURE(finishStep());
        ASSERT_EQ(caller.finished.value(0), QList<HLPhotoItemPtr>{item});
        const QByteArray written = readAll(item->filepath);
        EXPECT_TRUE(item->filename.endsWith(u'.' + c.kind)) << item->filename.toStdString();
        // The stored name is the last part of the written path, and filesize matches the bytes
        // actually on disk.
        EXPECT_EQ(QFileInfo(item->filepath).fileName(), item->filename);
        EXPECT_EQ(item->filesize, written.size());
        EXPECT_EQ(HLPhotoPickerHelper::contentTypeForImageData(written), c.kind);
        EXPECT_FALSE(platform::media::ImageDecoder::decode(written).isNull());
        if (c.sameBytes) {
            EXPECT_EQ(written, c.data);
        }
        if (c.limitBytes > 0) {
            EXPECT_LE(written.size(), c.limitBytes);
        }
        // The small copy uses the item's file name inside the small-image directory.
        const QString small = QDir(HLPhotoPickerHelper::smallImageDirectory()).filePath(item->filename);
        EXPECT_EQ(QFile::exists(small), c.smallCopy);
        if (c.smallCopy) {
            EXPECT_LE(readAll(small).size(), 150 * 1024);
        }
        EXPECT_TRUE(pickerClosed());
    }
}

// A chosen picture's bytes may hold any picture, however slow to decode: it is decoded and encoded on a
// pool thread while the screen goes on.
TEST_F(DoneStep, APictureIsDecodedOffTheScreensThread) {
    orvotest::HeldHeifDecoder heif;
    openPicker(true);
    const HLPhotoItemPtr item = libraryItem(QStringLiteral("p"));
    runStep();
    images().deliverData(images().last().id, orvotest::HeldHeifDecoder::heic(), 1);
    // The held decoder blocks once decoding starts, so the thread is compared while the decode is
    // under way. Releasing it lets the step finish.
    ASSERT_TRUE(waitUntil([&] { return heif.started.load(); }));
    EXPECT_NE(heif.decodingThread.load(), QThread::currentThread());
    heif.release();
    ASSERT_NO_FATAL_FAILURE(finishStep());
    ASSERT_EQ(caller.finished.value(0), QList<HLPhotoItemPtr>{item});
    EXPECT_EQ(HLPhotoPickerHelper::contentTypeForImageData(readAll(item->filepath)), QStringLiteral("JPEG"));
}

TEST_F(DoneStep, ItemsKeepTheChosenOrderAndFailedItemsAreCountedOut) {
    QTemporaryDir media;
    orvotest::ClipWriter clip;
    ASSERT_TRUE(clip.write(media.filePath("clip.mp4")));
    // Videos other tests sent stay in the folder; the cancelled export adds none.
    const auto videosWritten = [] {
        return QDir(HLFileManagerHelper::videoDirectoryPathOfCurrentUser())
            .entryList({QStringLiteral("*.mp4")}, QDir::Files);
    };
    const QStringList videosBefore = videosWritten();
    openPicker(true);
    // The selection mixes kinds on purpose: file, photo, file, video, cloud photo. The result must
    // keep the survivors in this order.
    const HLPhotoItemPtr first = fileItem(QStringLiteral("/pictures/a.PNG"));
    const HLPhotoItemPtr photo = libraryItem(QStringLiteral("a"));
    const HLPhotoItemPtr second = fileItem(QStringLiteral("/pictures/b.PNG"));
    const HLPhotoItemPtr video = libraryItem(QStringLiteral("v"), HLPhotoItem::Video);
    const HLPhotoItemPtr cloud = libraryItem(QStringLiteral("c"));
    runStep();
    const auto requests = images().requests();
    // One request for each library item. The two file items make none.
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests[1].kind, orvotest::ScriptedImageManager::Kind::Export);
    images().deliverData(requests[0].id, jpegOfLength(3000), 1);
    const auto session = std::make_shared<platform::media::ExportSession>(
        platform::media::VideoAsset::fromFile(media.filePath("clip.mp4")), requests[1].presetName);
    images().deliverExport(requests[1].id, session);
    // The export is cancelled after it is handed over, so the video fails and no file may be left
    // for it.
    session->cancelExport();
    ImageResultInfo inCloud;
    inCloud.inCloud = true;
    // An answer that says the picture is in the cloud and carries no bytes makes the step ask
    // again. That fourth request is the one answered with an error.
    images().deliverData(requests[2].id, {}, 0, inCloud);
    ASSERT_TRUE(waitUntil([&] { return images().requests().size() == 4; }));
    ImageResultInfo error;
    error.error = QStringLiteral("download failed");
    images().deliverData(images().last().id, {}, 0, error);
    ASSERT_NO_FATAL_FAILURE(finishStep());
    // The video and the cloud photo are left out, and the three that succeeded keep their
    // selection order. The notice shows a count of 2.
    EXPECT_EQ(caller.finished.value(0), (QList<HLPhotoItemPtr>{first, photo, second}));
    EXPECT_EQ(session->status(), platform::media::ExportSession::Status::Cancelled);
    EXPECT_TRUE(video->filepath.isEmpty());
    EXPECT_TRUE(video->filename.isEmpty());
    EXPECT_EQ(videosWritten(), videosBefore);
    EXPECT_EQ(ui.hudText(window.get()), QStringLiteral("有2项处理失败"));
    EXPECT_TRUE(pickerClosed());
}

TEST_F(DoneStep, APictureThatCouldNotBeWrittenIsAFailure) {
    // With the image directory unwritable, writing the picture fails. The item is left out, its
    // path stays empty, and the notice counts 1.
    const UnwritableFolder blocked(HLFileManagerHelper::imageDirectoryPathOfCurrentUser());
    openPicker(true);
    const HLPhotoItemPtr item = libraryItem(QStringLiteral("a"));
    runStep();
    images().deliverData(images().last().id, jpegOfLength(3000), 1);
    ASSERT_NO_FATAL_FAILURE(finishStep());
    EXPECT_TRUE(caller.finished.value(0).isEmpty());
    EXPECT_TRUE(item->filepath.isEmpty());
    EXPECT_EQ(ui.hudText(window.get()), QStringLiteral("有1项处理失败"));
}

// Bytes the decoder cannot read: at original size they go back as they are; compressed they cannot be
// made, and the item is counted among the failures the person is told about. Never dropped unseen.
TEST_F(DoneStep, AnUnreadablePictureGoesBackAsItsBytesAtOriginalSizeElseCountsAsFailed) {
    QByteArray unreadable = jpegOfLength(200000);
    unreadable.truncate(400);  // a JPEG start with nothing after it
    unreadable.append(QByteArray(200000, '\0'));
    ASSERT_TRUE(platform::media::ImageDecoder::decode(unreadable).isNull());
    // A header marked as HEIC followed by filler, checked right below to be undecodable.
    QByteArray unreadableHeic = QByteArray(
                                    "\0\0\0\x18"
                                    "ftypheic",
                                    12) +
                                QByteArray(500, 'h');
    ASSERT_TRUE(platform::media::ImageDecoder::decode(unreadableHeic).isNull());

    const struct {
        const char *name;
        bool original;
        QByteArray data;
        bool handedBack;
    } cases[] = {
        {"original size", true, unreadable, true},
        {"compressed", false, unreadable, false},
        {"original size, HEIC that must become JPEG", true, unreadableHeic, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        caller.finished.clear();
        manager->isOriginal = c.original;
        manager->selectedList.clear();
        openPicker(true);
        const HLPhotoItemPtr item = libraryItem(QStringLiteral("a"));
        runStep();
        images().deliverData(images().last().id, c.data, 1);
        ASSERT_NO_FATAL_FAILURE(finishStep());
        // Only the original-size JPEG is handed back unchanged, with no notice. The compressed
        // case and the HEIC case, which must become JPEG, count as failures.
        if (c.handedBack) {
            EXPECT_EQ(caller.finished.value(0), QList<HLPhotoItemPtr>{item});
            EXPECT_EQ(readAll(item->filepath), c.data);
            EXPECT_EQ(item->filesize, c.data.size());
            EXPECT_TRUE(ui.hudText(window.get()).isEmpty()) << ui.hudText(window.get()).toStdString();
        } else {
            EXPECT_TRUE(caller.finished.value(0).isEmpty());
            EXPECT_EQ(ui.hudText(window.get()), QStringLiteral("有1项处理失败"));
        }
        settle(3);
    }
}

TEST_F(DoneStep, PickerClosesWithoutAnyDelegateMethod) {
    for (const bool pushed : {true, false}) {
        SCOPED_TRACE(pushed ? "pushed" : "presented");
        // No delegate method is claimed, yet the picker still closes, both pushed and presented,
        // and no notice appears.
        caller.implemented = 0;
        manager->selectedList.clear();
        openPicker(pushed);
        fileItem(QStringLiteral("/pictures/a.PNG"));
        runStep();
        ASSERT_TRUE(waitUntil([&] {
            // Each poll runs the loop briefly, so the deferred close gets a chance to happen.
            settle(0.1);
            return pickerClosed();
        }));
        EXPECT_TRUE(caller.finished.isEmpty());
        EXPECT_TRUE(ui.hudText(window.get()).isEmpty());
    }
}

TEST_F(DoneStep, SendingWithoutProcessingWritesOnlySmallPictures) {
    manager->configuration()->isSendWithoutOperation = true;
    manager->isOriginal = true;
    openPicker(false);
    const HLPhotoItemPtr photo = libraryItem(QStringLiteral("a"));
    photo->thumbPhoto = platform::Image(noise(10, 10));
    const HLPhotoItemPtr video = libraryItem(QStringLiteral("v"), HLPhotoItem::Video);
    video->previewPhoto = platform::Image(noise(12, 8));
    runStep();
    ASSERT_EQ(caller.withoutOperation.value(0), (QList<HLPhotoItemPtr>{photo, video}));
    EXPECT_EQ(caller.originalFlags, QList<bool>{true});
    EXPECT_TRUE(caller.finished.isEmpty());
    // Sending without processing asks the library for nothing.
    EXPECT_TRUE(images().requests().isEmpty());
    EXPECT_TRUE(photo->filename.endsWith(QStringLiteral(".PNG")));
    // The name is 12 hex digits, then video_ with its index, then mp4.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{12}\\.video_[0-9]{1,3}\\.mp4$"))
                    .match(video->filename)
                    .hasMatch())
        << video->filename.toStdString();
    const QDir small(HLPhotoPickerHelper::smallImageDirectory());
    EXPECT_EQ(readAll(small.filePath(photo->filename)).left(4), QByteArray("\x89PNG"));
    // The copy matters because QString::replace changes its string in place, and without it the
    // item's own file name would change.
    EXPECT_TRUE(small.exists(QString(video->filename).replace(".mp4", ".PNG")));
    // Only small copies are written: the photo has no file in the image directory and no path.
    EXPECT_FALSE(QFile::exists(
        QDir(HLFileManagerHelper::imageDirectoryPathOfCurrentUser()).filePath(photo->filename)));
    EXPECT_TRUE(photo->filepath.isEmpty());
    // The close comes after the caller's call, so the loop must run before checking it.
    settle();
    EXPECT_TRUE(pickerClosed());
}

TEST_F(DoneStep, FolderLibraryPictureAndVideoBecomeFiles) {
    QTemporaryDir root;
    const QByteArray big = jpegOfLength(200000);
    QFile picture(root.filePath("big.jpg"));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write(big);
    picture.close();
    orvotest::ClipWriter clip;
    clip.size = {1280, 720};
    clip.frameCount = 4;
    ASSERT_TRUE(clip.write(root.filePath("clip.mp4")));
    FolderPhotoLibrary folder(root.path());
    // The folder library becomes the shared library for this test. The scope guard puts the
    // scripted one back even when an assertion returns early.
    PhotoLibrary::setShared(&folder);
    // The scripted library answers again before the folder goes, also after a failed assertion.
    const auto scriptedAgain = qScopeGuard([&] { PhotoLibrary::setShared(&library); });
    QList<HLPhotoItemPtr> items;
    for (const PhotoAsset &asset : orvotest::cameraRoll(folder)) {
        auto item = HLPhotoItem::photoModelWithPHAsset(asset);
        item->type = asset.mediaType() == MediaType::Video ? HLPhotoItem::Video : HLPhotoItem::Photo;
        items.append(item);
    }
    ASSERT_EQ(items.size(), 2);
    manager->selectedList = items;
    openPicker(false);
    runStep();
    EXPECT_EQ(ui.hudText(window.get()), QStringLiteral("正在处理..."));
    // Exporting a real video takes longer, so the wait is longer than the default.
    ASSERT_TRUE(waitUntil([&] { return !caller.finished.isEmpty(); }, 120000));
    settle();
    ASSERT_EQ(caller.finished.value(0).size(), 2);
    // The camera roll order is not assumed, so the video is found by its type.
    const HLPhotoItemPtr video = items[0]->type == HLPhotoItem::Video ? items[0] : items[1];
    const HLPhotoItemPtr photo = items[0] == video ? items[1] : items[0];
    const qsizetype videoIndex = items.indexOf(video);
    // The index in the video's name is its position in the selection.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{12}\\.video_%1\\.mp4$").arg(videoIndex))
                    .match(video->filename)
                    .hasMatch())
        << video->filename.toStdString();
    EXPECT_EQ(QFileInfo(video->filepath).dir().absolutePath(),
              QDir(HLFileManagerHelper::videoDirectoryPathOfCurrentUser()).absolutePath());
    EXPECT_EQ(video->filesize, QFileInfo(video->filepath).size());
    // The 1280 by 720 clip comes out at 960 by 540 in the video directory.
    EXPECT_EQ(platform::media::VideoFile(video->filepath).pixelSize(), QSize(960, 540));
    // Original is off by default in this fixture, so the photo is made smaller, within 150 KB, and
    // gets a small copy.
    EXPECT_LE(photo->filesize, 150 * 1024);
    EXPECT_TRUE(QFile::exists(QDir(HLPhotoPickerHelper::smallImageDirectory()).filePath(photo->filename)));
    EXPECT_TRUE(ui.hudText(window.get()).isEmpty());
    EXPECT_TRUE(pickerClosed());
}

// Phone photos through the folder library and its image manager, their copies decoded no larger than they
// need: a photo whose whole decode is past the budget is sent either way. At original size a photo that
// decodes at no size still goes back as its bytes, without a small copy; made smaller it is the one item
// that failed. The large ones stand in with their real headers, padded past the small-copy threshold.
TEST_F(DoneStep, FolderLibraryPhotosAreSentWhateverTheirWholeDecodeWouldHold) {
    QImage photo(4000, 3000, QImage::Format_RGB32);
    {
        QPainter painter(&photo);
        painter.fillRect(photo.rect(), QColor(200, 120, 60));
        painter.drawImage(0, 0, noise(4000, 40));
        for (int x = 0; x < photo.width(); x += 37) painter.drawLine(x, 0, photo.width() - x, photo.height());
    }
    const struct {
        QString file;
        QByteArray bytes;
        bool decodes;  // at the size its copies need
    } pictures[] = {
        {"ordinary.jpg", encoded(photo, "JPEG", 90), true},
        {"editor.jpg", padded(orvotest::jpegClaiming({8192, 8192}, true, true), 200000), true},
        {"huge.jpg", padded(orvotest::jpegClaiming({12000, 9000}, true), 200000), false},
        // Read at the eighths that cover the size its copies need.
        {"phone200mp.jpg", orvotest::flatJpeg({16320, 12240}), true},
        {"panorama.jpg", orvotest::flatJpeg({30000, 4000}), true},
        {"scan.png", encoded(greyScan(2400, 3200), "PNG"), true},
        {"screenshot.png", encoded(noise(1170, 2532), "PNG"), true},
    };
    QTemporaryDir root;
    for (const auto &p : pictures) {
        QFile file(root.filePath(p.file));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(p.bytes);
    }
    // Every picture is past the small-copy threshold, so each one that decodes must get a small
    // copy.
    for (const auto &p : pictures) ASSERT_GT(p.bytes.size(), HLPhotoPickerDoneStep::kSmallCopyThreshold);
    // The editor picture is too large to decode whole, yet it must still decode at the size its
    // copies need.
    ASSERT_TRUE(platform::media::ImageDecoder::decode(pictures[1].bytes).isNull()) << "past the budget whole";
    FolderPhotoLibrary folder(root.path());
    PhotoLibrary::setShared(&folder);
    const auto scriptedAgain = qScopeGuard([&] { PhotoLibrary::setShared(&library); });
    const QList<PhotoAsset> assets = orvotest::cameraRoll(folder);

    for (const bool original : {true, false}) {
        SCOPED_TRACE(original ? "original" : "made smaller");
        caller.finished.clear();
        manager->isOriginal = original;
        manager->selectedList.clear();
        QList<HLPhotoItemPtr> items;
        for (const auto &p : pictures) {
            // Assets are matched by identifier and the items kept in picture order, so index i
            // below pairs each item with its picture.
            const auto asset = std::find_if(assets.begin(), assets.end(), [&](const PhotoAsset &a) {
                return a.localIdentifier() == p.file;
            });
            ASSERT_NE(asset, assets.end()) << p.file.toStdString();
            items.append(HLPhotoItem::photoModelWithPHAsset(*asset));
        }
        manager->selectedList = items;
        openPicker(false);
        runStep();
        ASSERT_TRUE(waitUntil([&] { return !caller.finished.isEmpty(); }, 120000));
        settle();
        const QList<HLPhotoItemPtr> sent = caller.finished.value(0);
        for (qsizetype i = 0; i < items.size(); ++i) {
            const auto &p = pictures[i];
            SCOPED_TRACE(p.file.toStdString());
            const HLPhotoItemPtr &item = items[i];
            // At original size every picture is sent, the undecodable one as its own bytes. Made
            // smaller, the undecodable one is the single failure, which gives the count of 1 in
            // the notice below.
            ASSERT_EQ(sent.contains(item), original || p.decodes);
            if (!sent.contains(item)) continue;
            const QByteArray written = readAll(item->filepath);
            if (original) {
                EXPECT_EQ(written, p.bytes);
            } else {
                EXPECT_EQ(HLPhotoPickerHelper::contentTypeForImageData(written), QStringLiteral("JPEG"));
                EXPECT_LE(written.size(), 150 * 1024);
            }
            const QByteArray small =
                readAll(QDir(HLPhotoPickerHelper::smallImageDirectory()).filePath(item->filename));
            // A small copy exists exactly when the picture decodes at copy size, so the huge
            // picture has none even at original size.
            EXPECT_EQ(!small.isEmpty(), p.decodes);
            EXPECT_LE(small.size(), 150 * 1024);
        }
        EXPECT_EQ(ui.hudText(window.get()), original ? QString() : QStringLiteral("有1项处理失败"));
        EXPECT_TRUE(pickerClosed());
        settle(3);
    }
}

TEST_F(DoneStep, EditedPictureReachesTheCallerAsPng) {
    FakeEditors editors;
    for (const bool pushed : {true, false}) {
        SCOPED_TRACE(pushed ? "pushed" : "presented");
        caller.edited.clear();
        manager->selectedList.clear();
        isPush = pushed;
        picker = new platform::ViewController;
        // A presented picker gets its own navigation stack, and the editor must be pushed onto the
        // stack that holds the picker.
        auto *stack = pushed ? navigation : new platform::NavigationController(picker);
        if (pushed) {
            navigation->pushViewController(picker, false);
        } else {
            root->presentViewController(stack, false);
        }
        settle();
        libraryItem(QStringLiteral("a"));
        // Counting earlier requests first means the wait below only sees the request made by this
        // hand-off.
        const qsizetype asked = images().requests().size();
        HLPhotoPickerEditHandOff::bottomBarDidClickEditBtn(manager, {picker, isPush, &caller});
        ASSERT_TRUE(waitUntil([&] { return images().requests().size() == asked + 1; }));
        const auto request = images().last();
        // The request is synchronous but is made away from the main thread.
        EXPECT_TRUE(request.imageOptions.synchronous);
        EXPECT_FALSE(request.askedOnMainThread) << "the original is decoded on the screen's thread";
        images().deliverImage(request.id, platform::Image(noise(90, 160)));
        ASSERT_TRUE(waitUntil([&] { return !editors.editor.isNull(); }));
        settle();
        EXPECT_EQ(stack->topViewController(), editors.editor.data());
        // The editor opens at the delivered picture's size, 90 by 160.
        EXPECT_EQ(editors.opened.size(), QSizeF(90, 160));
        EXPECT_EQ(editors.settings.operations, 45);
        EXPECT_EQ(editors.settings.defaultOperation, 1);
        EXPECT_EQ(editors.settings.cropAspectRatioSetting, 501);
        EXPECT_FALSE(editors.settings.rotationEnabled);
        EXPECT_FALSE(editors.settings.aspectRatioChoiceEnabled);
        EXPECT_EQ(editors.settings.extraAspectRatios, (QList<QSizeF>{{9, 16}, {16, 9}}));

        platform::photos::PhotoEditorResult result;
        result.editedImage = platform::Image(noise(90, 160));
        result.previewImage = platform::Image(noise(45, 80));
        editors.delegate->photoEditorDidFinish(editors.editor, result);
        settle();
        ASSERT_EQ(caller.edited.size(), 1);
        EXPECT_EQ(readAll(caller.edited[0].editPath).left(4), QByteArray("\x89PNG"));
        // The reported width is 45, from the 45 by 80 preview, not the 90-wide edited image.
        EXPECT_EQ(caller.edited[0].editWidth, 45);
        if (pushed) {
            EXPECT_EQ(navigation->topViewController(), picker);  // the grid shows again
            // Popping the picker leaves the stack as it was before the next case.
            navigation->popViewController(false);
        } else {
            EXPECT_EQ(root->presentedViewController(), nullptr);
        }
        settle();
    }
}

TEST_F(DoneStep, EditCancelledSendsNothing) {
    FakeEditors editors;
    openPicker(true);
    libraryItem(QStringLiteral("a"));
    const qsizetype asked = images().requests().size();
    HLPhotoPickerEditHandOff::bottomBarDidClickEditBtn(manager, {picker, isPush, &caller});
    ASSERT_TRUE(waitUntil([&] { return images().requests().size() == asked + 1; }));
    images().deliverImage(images().last().id, platform::Image(noise(9, 16)));
    ASSERT_TRUE(waitUntil([&] { return !editors.editor.isNull(); }));
    editors.delegate->photoEditorDidCancel(editors.editor);
    settle();
    EXPECT_TRUE(caller.edited.isEmpty());
    EXPECT_EQ(navigation->topViewController(), editors.editor.data());  // closing is the editor's own
}

TEST(PhotoEditor, CropsAroundTheCentreToTheRatio) {
    QImage bitmap(200, 100, QImage::Format_RGB32);
    bitmap.fill(Qt::red);
    const platform::Image tall =
        platform::photos::PhotoEditorViewController::cropped(platform::Image(bitmap), {9, 16});
    // The height of 100 is kept. For 9:16 the width is 100 × 9 / 16 = 56.25, which rounds to 56.
    // For 16:9 it is 100 × 16 / 9 ≈ 177.8, which rounds to 178, and that still fits in 200.
    EXPECT_EQ(tall.size(), QSizeF(56, 100));
    const platform::Image wide =
        platform::photos::PhotoEditorViewController::cropped(platform::Image(bitmap), {16, 9});
    EXPECT_EQ(wide.size(), QSizeF(178, 100));
}

TEST_F(DoneStep, EditFromThePreviewerIsSentOnlyWithItsFile) {
    openPicker(true);
    // The previewer's edit is written to a file before the caller gets it, and that file must
    // exist.
    HLPhotoPickerEditHandOff::photoPickerPreviewDidSendEdit({picker, isPush, &caller},
                                                            platform::Image(noise(8, 8)));
    ASSERT_EQ(caller.edited.size(), 1);
    EXPECT_TRUE(QFile::exists(caller.edited[0].editPath));
    {
        // Blocks the image directory for the second send only. That send cannot write its file, so
        // the caller gets nothing and the notice counts 1.
        const UnwritableFolder blocked(HLFileManagerHelper::imageDirectoryPathOfCurrentUser());
        HLPhotoPickerEditHandOff::photoPickerPreviewDidSendEdit({picker, isPush, &caller},
                                                                platform::Image(noise(8, 8)));
    }
    EXPECT_EQ(caller.edited.size(), 1);
    EXPECT_EQ(ui.hudText(window.get()), QStringLiteral("有1项处理失败"));
}
