/*
 * Tests the welfare form's picture rows when photos are picked from the album. A scripted library
 * with one camera roll of five photos backs the picker, and the verification method always answers
 * ok. openAlbum taps a row's add tile, chooses the album and waits for the grid's album, the album
 * list and any progress HUD to finish. send presses done, answers each outstanding data request
 * with a coloured JPEG and waits for the picker to close. The tests check the picker configuration
 * on each opening, where picked photos land, cancelling, a photo whose data is empty, and
 * uploading and verifying album and camera pictures together.
 */
#include "WelfareFormFixture.h"

#include "photopicker/HLPhotoPickerBarView.h"
#include "photopicker/HLPhotoPickerConfig.h"
#include "photopicker/HLPhotoPickerManager.h"
#include "photopicker/HLPhotoPickerPicListVC.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Window.h"
#include "support/EncodedImage.h"
#include "support/ScriptedPhotoLibrary.h"
#include "uikit/HLNavigationController.h"
#include "uikit/UIColor+Theme.h"
#include "welfare/HLWelfareConfirmPicCell.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QThreadPool>

using namespace Qt::StringLiterals;
using orvotest::ScriptedImageManager;
using orvotest::ScriptedPhotoLibrary;

namespace {

// The form over a camera roll of five photos (300 x 400 each).
class WelfareAlbum : public welfaretest::WelfareFormFixture {
protected:
    void SetUp() override {
        WelfareFormFixture::SetUp();
        QList<platform::photos::PhotoAsset> photos;
        for (int i = 0; i < 5; ++i) photos.append(ScriptedPhotoLibrary::image(u"p%1"_s.arg(i)));
        library.addCollection({u"roll"_s, u"最近项目"_s, platform::photos::kCollectionTypeSmartAlbum,
                               platform::photos::kSubtypeSmartAlbumUserLibrary},
                              photos);
        // The verification method always answers ok, so a submitted form can complete.
        server.reply(u"harlo.erp.vrk.verification"_s, orvotest::ok());
    }
    void TearDown() override {
        // Background album loads end before the library goes.
        QThreadPool::globalInstance()->waitForDone();
        WelfareFormFixture::TearDown();
    }

    // "从手机相册选择" from the row's add tile; the grid once its first list shows.
    HLPhotoPickerPicListVC *openAlbum(Kind kind) {
        // Each step returns null on failure, so callers can ASSERT_NE on the result.
        if (!tapTile(kind)) return nullptr;
        ui.tap(u"从手机相册选择"_s);
        settle(1);
        auto *stack = presented<HLNavigationController>();
        if (!stack) return nullptr;
        auto *grid = qobject_cast<HLPhotoPickerPicListVC *>(stack->topViewController());
        if (!grid) return nullptr;
        EXPECT_TRUE(waitFor([&] { return grid->albumItem() != nullptr; })) << "album";
        EXPECT_TRUE(waitFor([&] { return !grid->manager()->albumsCopy().isEmpty(); })) << "albums";
        EXPECT_TRUE(waitFor([&] {
            platform::ProgressHUD *hud = platform::ProgressHUD::HUDForView(grid->view());
            // The HUD counts as gone when it is absent, not visible or hidden.
            return !(hud && hud->isVisible() && !hud->isHidden());
        })) << "hud";
        settle(1);
        return grid;
    }

    // The grid's back button.
    void cancel(HLPhotoPickerPicListVC *grid) {
        ui.tap(grid->navigationItem()->leftBarButtonItem()->customView());
        settle(1);
    }

    void tapPhoto(HLPhotoPickerPicListVC *grid, int index) {
        platform::CollectionViewCell *cell = grid->photoListView()->cellForItem({0, index});
        ASSERT_NE(cell, nullptr) << index;
        ui.tap(cell);
        settle(1);
    }

    // "确定" in the grid; every photo the done step asks for arrives as a JPEG of its own colour.
    void send(HLPhotoPickerPicListVC *grid) {
        ui.tap(grid->bottomBarView()->doneBtn());
        // The expected number of data requests is the selection count, read right after done is
        // tapped.
        const qsizetype expected = grid->manager()->selectedCount();
        ASSERT_TRUE(waitFor([&] { return pendingData().size() == expected; })) << "data";
        int shade = 0;
        for (const auto id : pendingData()) {
            // Each pending request gets its own hue, 67 degrees apart modulo 360 (0, 67, 134, and
            // so on). Delivered ids are remembered so that pendingData skips them afterwards.
            library.images.deliverData(id, jpeg(QColor::fromHsv((shade++ * 67) % 360, 200, 200)), 1);
            delivered_.insert(id);
        }
        // The dismissal animates on the virtual clock once the files are written.
        ASSERT_TRUE(waitFor([&] {
            // Each poll advances the virtual clock by 0.2 until the dismissal animation finishes.
            settle(0.2);
            return presented<HLNavigationController>() == nullptr;
        })) << "closed";
    }

    // The delivered files are 30 x 40. The pictures' imageSize comes from the 300 x 400 assets
    // instead.
    static QByteArray jpeg(const QColor &colour) { return orvotest::encodedImage({30, 40}, colour); }

    // The done step's file requests not yet answered.
    QList<ScriptedImageManager::ImageRequestId> pendingData() const {
        // Only data requests that are neither cancelled nor already delivered count as pending.
        QList<ScriptedImageManager::ImageRequestId> ids;
        for (const auto &request : library.images.requests())
            if (request.kind == ScriptedImageManager::Kind::Data && !request.cancelled &&
                !delivered_.contains(request.id))
                ids.append(request.id);
        return ids;
    }

    void pickFromAlbum(Kind kind, const QList<int> &indexes) {
        HLPhotoPickerPicListVC *grid = openAlbum(kind);
        ASSERT_NE(grid, nullptr);
        for (int index : indexes) ASSERT_NO_FATAL_FAILURE(tapPhoto(grid, index));
        ASSERT_NO_FATAL_FAILURE(send(grid));
    }

    ScriptedPhotoLibrary library;
    QSet<ScriptedImageManager::ImageRequestId> delivered_;
};

TEST_F(WelfareAlbum, EveryOpeningHasThePhotoOnlyConfigurationAndNoSelection) {
    pushForm();
    // The first opening picks two photos and sends them. The second must start with no selection
    // and is cancelled.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        HLPhotoPickerPicListVC *grid = openAlbum(Kind::OrderPic);
        ASSERT_NE(grid, nullptr);
        const std::shared_ptr<HLPhotoPickerConfig> config = grid->manager()->configuration();
        ASSERT_NE(config, nullptr);
        EXPECT_EQ(config->type, 0u);
        // The picker allows photos only: 10000 photos at most and no videos.
        EXPECT_EQ(config->maxNum(), 10000);
        EXPECT_EQ(config->videoMaxNum(), 0);
        EXPECT_EQ(config->photoMaxNum(), 10000);
        EXPECT_FALSE(config->photoCanEdit);
        EXPECT_FALSE(config->videoCanEdit);
        EXPECT_EQ(config->btnTitle, u"确定"_s);
        EXPECT_EQ(config->badgeNumColor, QColor(Qt::white));
        EXPECT_EQ(config->badgeNumDisableColor, textDarkGrayColor());
        EXPECT_EQ(config->btnNormalColor, buttonNormalBackgroundColor());
        EXPECT_EQ(config->btnHighColor, buttonHighlightedBackgroundColor());
        EXPECT_EQ(grid->manager()->selectedCount(), 0) << "an earlier pick is not carried over";
        EXPECT_EQ(grid->allArray().size(), 5);
        if (opening == 0) {
            ui.snapshot(u"welfare_form_album"_s);
            ASSERT_NO_FATAL_FAILURE(tapPhoto(grid, 0));
            ASSERT_NO_FATAL_FAILURE(tapPhoto(grid, 1));
            ASSERT_NO_FATAL_FAILURE(send(grid));
            EXPECT_EQ(realPictureCount(Kind::OrderPic), 2);
        } else {
            cancel(grid);
        }
    }
    EXPECT_EQ(presented<HLNavigationController>(), nullptr);
}

TEST_F(WelfareAlbum, ThreePickedPhotosGoBeforeTheAddTileAndEnableConfirm) {
    pushForm();
    fillForm(0, 1);
    EXPECT_FALSE(form->applyBtn->isEnabled());

    // The photos are picked in the order 2, 0, 4.
    ASSERT_NO_FATAL_FAILURE(pickFromAlbum(Kind::OrderPic, {2, 0, 4}));
    const auto &pictures = form->rowOfType(Kind::OrderPic)->picList;
    // Three real pictures plus the add tile at the end make four entries.
    ASSERT_EQ(pictures.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(pictures[i]->isDefalut);
        EXPECT_FALSE(pictures[i]->filename.isEmpty());
        EXPECT_TRUE(QFile::exists(pictures[i]->filepath));
        // imageSize is the asset's 300 x 400, not the 30 x 40 of the delivered JPEG.
        EXPECT_EQ(pictures[i]->imageSize, QSizeF(300, 400));
        // fileUrl stays empty until the form uploads the picture.
        EXPECT_TRUE(pictures[i]->fileUrl.isEmpty());
    }
    EXPECT_NE(pictures[0]->filepath, pictures[1]->filepath);
    EXPECT_TRUE(pictures.back()->isDefalut);
    EXPECT_EQ(form->rowOfType(Kind::PayPic)->picList.size(), 2u) << "only the tapped row takes them";
    EXPECT_TRUE(form->applyBtn->isEnabled());

    auto *cell = cellOf<HLWelfareConfirmPicCell>(Kind::OrderPic);
    ASSERT_NE(cell, nullptr);
    // The row's collection view shows the same four tiles.
    EXPECT_EQ(cell->mCollectionView->numberOfItems(0), 4) << "the table shows the new tiles";
    ui.snapshot(u"welfare_form_album_pictures"_s);
}

TEST_F(WelfareAlbum, ACancelledPickerAddsNothing) {
    pushForm();
    fillForm(0, 1);

    // Two photos are selected and then the picker is cancelled. A later pick of one photo must
    // start fresh and enable confirm.
    HLPhotoPickerPicListVC *grid = openAlbum(Kind::OrderPic);
    ASSERT_NE(grid, nullptr);
    ASSERT_NO_FATAL_FAILURE(tapPhoto(grid, 1));
    ASSERT_NO_FATAL_FAILURE(tapPhoto(grid, 3));
    cancel(grid);
    EXPECT_EQ(presented<HLNavigationController>(), nullptr);
    EXPECT_EQ(realPictureCount(Kind::OrderPic), 0);
    EXPECT_FALSE(form->applyBtn->isEnabled());

    ASSERT_NO_FATAL_FAILURE(pickFromAlbum(Kind::OrderPic, {3}));
    EXPECT_EQ(realPictureCount(Kind::OrderPic), 1);
    EXPECT_TRUE(form->applyBtn->isEnabled());
}

TEST_F(WelfareAlbum, APhotoThatCannotBeWrittenIsLeftOutAndCounted) {
    pushForm();
    HLPhotoPickerPicListVC *grid = openAlbum(Kind::PayPic);
    ASSERT_NE(grid, nullptr);
    ASSERT_NO_FATAL_FAILURE(tapPhoto(grid, 0));
    ASSERT_NO_FATAL_FAILURE(tapPhoto(grid, 2));
    ui.tap(grid->bottomBarView()->doneBtn());
    ASSERT_TRUE(waitFor([&] { return pendingData().size() == 2; })) << "data";
    const QList<ScriptedImageManager::ImageRequestId> ids = pendingData();
    // Empty data for the first photo means its file cannot be written. The second photo succeeds,
    // so one picture lands and the HUD reports one failed item.
    library.images.deliverData(ids[0], QByteArray(), 1);
    library.images.deliverData(ids[1], jpeg(Qt::darkCyan), 1);
    ASSERT_TRUE(waitFor([&] { return realPictureCount(Kind::PayPic) == 1; })) << "picture";
    EXPECT_EQ(ui.hudText(platform::Window::keyWindow()), u"有1项处理失败"_s);
    // Three seconds later the count is still one, and the order row is untouched.
    settle(3);
    EXPECT_EQ(realPictureCount(Kind::PayPic), 1);
    EXPECT_EQ(realPictureCount(Kind::OrderPic), 0);
}

TEST_F(WelfareAlbum, AlbumAndCameraPicturesAreUploadedAndVerified) {
    pushForm();
    fillForm(0, 0);
    // The order row gets two album photos and then a capture. The pay row gets a capture and then
    // one album photo.
    ASSERT_NO_FATAL_FAILURE(pickFromAlbum(Kind::OrderPic, {0, 1}));
    ASSERT_NO_FATAL_FAILURE(takeCameraPhoto(Kind::OrderPic));
    ASSERT_NO_FATAL_FAILURE(takeCameraPhoto(Kind::PayPic));
    ASSERT_NO_FATAL_FAILURE(pickFromAlbum(Kind::PayPic, {4}));
    ASSERT_TRUE(form->applyBtn->isEnabled());
    ui.tap(form->applyBtn);
    ui.flush();
    ASSERT_TRUE(waitFor([&] { return !verifications().isEmpty(); })) << "verification";

    const QStringList jobs = uploadJobs();
    ASSERT_EQ(jobs.size(), 2);
    EXPECT_EQ(filesInJob(jobs[0]), 3) << "two album photos and a capture in one job";
    // The pay row's capture and album photo form the second job.
    EXPECT_EQ(filesInJob(jobs[1]), 2);

    QStringList order, pay;
    for (const auto &pic : form->rowOfType(Kind::OrderPic)->picList)
        if (!pic->isDefalut) order.append(pic->fileUrl);
    for (const auto &pic : form->rowOfType(Kind::PayPic)->picList)
        if (!pic->isDefalut) pay.append(pic->fileUrl);
    ASSERT_EQ(verifications().size(), 1);
    // Each row's uploaded urls, skipping the add tile, are sent joined by commas in row order.
    EXPECT_EQ(verifications().first().params.value(u"order_data"_s), order.join(u','));
    EXPECT_EQ(verifications().first().params.value(u"pay_data"_s), pay.join(u','));
    EXPECT_FALSE(order.contains(QString()));
    ASSERT_TRUE(waitFor([&] { return ui.hudText(form->view()) == u"核销成功"_s; })) << "toast";
    settle(3);
    // After the success toast, the form pops back to root.
    EXPECT_EQ(navigation().topViewController(), root);
}

}  // namespace
