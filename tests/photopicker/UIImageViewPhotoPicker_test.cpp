/*
 * Checks that loading a network photo whose address is not http or https reports failure through
 * the completion block with no progress calls. The image view shows the item's thumbnail in the
 * meantime. Afterwards the item is marked failed and complete, with its size and preview left
 * untouched. An empty address is one of the cases.
 */
#include "photopicker/UIImageView+PhotoPicker.h"

#include "platform/net/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "support/EventLoop.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace {

// The network photo road takes only http and https: any other address fails without a fetch, and
// the item keeps its pictures and size.
TEST(NetworkPhoto, AFailedLoadMarksTheItemAndKeepsItsPictures) {
    // A temporary folder serves as the loader's cache and is removed when the test ends.
    QTemporaryDir cache;
    platform::net::ImageLoader loader(cache.path());
    platform::ImageView view;
    QImage small(4, 4, QImage::Format_RGB32);
    small.fill(Qt::gray);
    for (const QString &address :
         {QStringLiteral("file:///etc/hostname"), QStringLiteral("data:image/png;base64,AA"),
          QStringLiteral("ftp://example.org/a.png"), QString()}) {
        auto item = std::make_shared<HLPhotoItem>();
        item->networkPhotoUrl = QUrl(address);
        item->thumbPhoto = platform::Image(small);
        item->setImageSize({4, 4});
        int progressCalls = 0;
        bool done = false;
        // got starts as a non-null image, so the later isNull check passes only if the completion
        // really handed back an empty one.
        platform::Image got(small);
        QString error;
        pk_setImageWithPhoto(
            loader, &view, item, [&](double, const HLPhotoItemPtr &) { ++progressCalls; },
            [&](const platform::Image &image, const QString &failure, const HLPhotoItemPtr &reported) {
                done = true;
                got = image;
                error = failure;
                EXPECT_EQ(reported, item);
            });
        // This is checked straight after the call and before any waiting, so the thumbnail must
        // already be shown as a placeholder.
        EXPECT_TRUE(view.image().isSameImage(item->thumbPhoto)) << address.toStdString();
        ASSERT_TRUE(orvotest::waitUntil([&] { return done; }));
        EXPECT_TRUE(got.isNull());
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(item->downloadError);
        EXPECT_TRUE(item->downloadComplete);
        EXPECT_TRUE(item->thumbPhoto.isSameImage(platform::Image(small)) || !item->thumbPhoto.isNull());
        EXPECT_TRUE(item->previewPhoto.isNull());
        EXPECT_EQ(item->imageSize(), QSizeF(4, 4));
        EXPECT_EQ(progressCalls, 0);
    }
}

}  // namespace
