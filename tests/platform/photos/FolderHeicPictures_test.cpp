// HEIC pictures in a folder anyone may write to: one on which libheif aborts fails its own requests only.
#include "platform/photos/FolderPhotoLibrary.h"

#include "support/CameraRoll.h"
#include "support/ClockFixture.h"
#include "support/EventLoop.h"
#include "support/HeicFiles.h"
#include "support/HeicWriter.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMutex>
#include <QTemporaryDir>
#include <optional>

using namespace platform::photos;

namespace {

// The fixture holds three pictures in a temporary folder library: a 400 x 300 JPEG, a HEIC on
// which libheif aborts, and a small red HEIC.
class FolderHeicPictures : public orvotest::ClockFixture {
protected:
    void SetUp() override {
        ClockFixture::SetUp();
        // Writing the HEIC fixtures needs an HEVC encoder, so without one the test is skipped
        // rather than failed.
        if (!orvotest::HeicWriter::available()) GTEST_SKIP() << "this libheif has no HEVC encoder";
        QImage jpeg(400, 300, QImage::Format_RGB32);
        jpeg.fill(Qt::blue);
        ASSERT_TRUE(jpeg.save(dir.filePath("IMG_0001.JPG"), "JPEG"));
        ASSERT_NO_FATAL_FAILURE(write("IMG_0002.HEIC", orvotest::heicOnWhichLibheifAborts()));
        ASSERT_NO_FATAL_FAILURE(write("IMG_0003.HEIC", orvotest::redHeic()));
    }
    void write(const QString &name, const QByteArray &bytes) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A short write would leave a truncated HEIC and test some other failure, so the byte
        // count is checked.
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    PhotoAsset asset(const QString &id) { return orvotest::cameraRollAsset(library, id); }
    // The final picture of one request, as the grid and the previewer ask for it.
    platform::Image requested(const QString &id, QSizeF size) {
        // HighQualityFormat asks for a single final delivery. The handler runs on a pool thread,
        // so the result is guarded by the mutex and polled until set.
        ImageRequestOptions options;
        options.deliveryMode = ImageDeliveryMode::HighQualityFormat;
        QMutex mutex;
        std::optional<platform::Image> result;
        library.imageManager().requestImage(asset(id), size, kContentModeAspectFill, options,
                                            [&](const platform::Image &image, const ImageResultInfo &) {
                                                const QMutexLocker locker(&mutex);
                                                result = image;
                                            });
        EXPECT_TRUE(orvotest::waitUntil([&] {
            const QMutexLocker locker(&mutex);
            return result.has_value();
        }));
        const QMutexLocker locker(&mutex);
        // If the wait times out, a null image comes back and the caller's expectations report it.
        return result.value_or(platform::Image());
    }

    QTemporaryDir dir;
    FolderPhotoLibrary library{dir.path()};
};

}  // namespace

TEST_F(FolderHeicPictures, APictureOnWhichLibheifAbortsFailsItsRequestAndTheLibraryGoesOn) {
    const struct {
        const char *asker;
        QSizeF size;
    } askers[] = {{"the grid's cell", {200, 200}}, {"the previewer", {1170, 2532}}};
    // For each size, the three files are requested in turn with the aborting one in the middle. A
    // failed decode is therefore shown not to stop the requests after it.
    for (const auto &asker : askers) {
        SCOPED_TRACE(asker.asker);
        EXPECT_FALSE(requested("IMG_0001.JPG", asker.size).isNull());
        EXPECT_TRUE(requested("IMG_0002.HEIC", asker.size).isNull());
        // Both requested sizes are larger than the red picture, and it comes back at its own 64 x
        // 48 each time.
        EXPECT_EQ(requested("IMG_0003.HEIC", asker.size).bitmap().size(), QSize(64, 48));
    }
}
