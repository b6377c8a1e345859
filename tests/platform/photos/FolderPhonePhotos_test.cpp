/*
 * Writes flat JPEGs of given sizes into a temporary folder library and requests each through its
 * image manager at a grid or previewer target size, then checks what the last delivery shows. Each
 * case runs the same path: `add` writes the file and looks up its asset, `requestImage` delivers
 * opportunistically, and the test waits for two deliveries before comparing the last one.
 */
#include "platform/photos/FolderPhotoLibrary.h"
#include "support/CameraRoll.h"
#include "support/ClockFixture.h"
#include "support/EventLoop.h"
#include "support/HostilePictures.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QMutex>
#include <QTemporaryDir>

using namespace platform::photos;

namespace {

class FolderPhonePhotos : public orvotest::ClockFixture {
protected:
    PhotoAsset add(const QString &name, QSize size) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(orvotest::flatJpeg(size));
        file.close();
        return orvotest::cameraRollAsset(library, name);
    }

    QTemporaryDir dir;
    // Declared after dir, so members are built with the temporary folder's path already made.
    FolderPhotoLibrary library{dir.path()};
};

}  // namespace

// A phone's largest photos and a panorama, past the pixel cap as a whole, show in the grid's cell and in
// the previewer: their JPEG reader reads them at an eighth.
TEST_F(FolderPhonePhotos, PhotosPastThePixelCapShowInACellAndThePreviewer) {
    // The shown size is the source scaled so it covers the target: 16320 x 12240 by 200/12240
    // gives about 267 x 200, and 30000 x 4000 by 200/4000 gives 1500 x 200.
    const struct {
        const char *name;
        QSize size;
        QSizeF target;
        QSizeF shown;
    } cases[] = {
        {"200 MP in a cell", {16320, 12240}, {200, 200}, {267, 200}},
        {"a 30000 x 4000 panorama in a cell", {30000, 4000}, {200, 200}, {1500, 200}},
        {"108 MP in the previewer", {12000, 9000}, {1200, 900}, {1200, 900}},
    };
    int named = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const PhotoAsset asset = add(QStringLiteral("IMG_%1.JPG").arg(++named), c.size);
        EXPECT_EQ(QSize(asset.pixelWidth(), asset.pixelHeight()), c.size);
        // Deliveries may come from another thread, so each read or write of got is under the
        // mutex.
        QMutex mutex;
        QList<std::pair<QSizeF, ImageResultInfo>> got;
        ImageRequestOptions grid;
        grid.deliveryMode = ImageDeliveryMode::Opportunistic;
        library.imageManager().requestImage(asset, c.target, kContentModeAspectFill, grid,
                                            [&](const platform::Image &image, const ImageResultInfo &info) {
                                                QMutexLocker locker(&mutex);
                                                got.append({image.size(), info});
                                            });
        ASSERT_TRUE(orvotest::waitUntil([&] {
            QMutexLocker locker(&mutex);
            return got.size() == 2;
        }));
        // The second delivery comes last and is the one compared.
        const auto &[shown, info] = got.last();
        EXPECT_TRUE(info.error.isEmpty()) << info.error.toStdString();
        EXPECT_EQ(shown, c.shown);
    }
}
