/*
 * Tests the full-screen pager, HLPhotoPreviewChooseController, that a real picture tile opens. It
 * is pushed at the tapped tile's index with an "n/total" title, and its pages copy the row's
 * pictures without decoding them. A delete from the page's sheet removes the picture from both the
 * row and the pager; the pager closes when its last page goes, and an empty payment row disables
 * confirm. Cancel keeps everything. Other tests check that a sideways file lays out upright from
 * the first layout, and that tiles and pages are decoded off the main thread at their shown size
 * through PictureLoader's cache, including the neighbouring pages.
 */
#include "WelfareFormFixture.h"

#include "photopicker/HLPhotoPickerPreviewCell.h"
#include "photopicker/HLPhotoPreviewChooseController.h"
#include "photopicker/HLPhotoPreviewChooseNavView.h"
#include "platform/device/DeviceInfo.h"
#include "platform/media/PictureLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "welfare/HLWelfareConfirmPicCell.h"
#include "welfare/HLWelfareConfirmPicItemCell.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

class WelfarePager : public welfaretest::WelfareFormFixture {
protected:
    // A tap on the row's picture tile; the pager once it is on top.
    HLPhotoPreviewChooseController *openPager(Kind kind, int tile) {
        // Returns nullptr if the tap fails or something else ends up on top, so callers ASSERT_NE
        // before using the pager.
        return tapTile(kind, tile) ? top<HLPhotoPreviewChooseController>() : nullptr;
    }

    QString title(HLPhotoPreviewChooseController *pager) const {
        // Index 1 of three pictures reads "2/3".
        return pager->customNavigationView()->titleLabel()->text();
    }

    // The bar has faded after the push: a tap on the page brings it back, then the choice in its sheet.
    void chooseInPageSheet(HLPhotoPreviewChooseController *pager, const QString &choice) {
        ui.tapAt(window->rect().center());
        settle(1);
        // Each settle(1) lets the bar fade in and then the sheet appear, so that the next tap
        // finds its target.
        ui.tap(pager->customNavigationView()->rightBtn());
        settle(1);
        ui.tap(choice);
        settle(1);
    }
};

TEST_F(WelfarePager, TheSecondOfThreeOpensAtItsPageAndADeleteTakesItFromTheRow) {
    pushForm();
    // Three photos give four entries once the add tile is counted; the pager gets only the three
    // real ones.
    for (int i = 0; i < 3; ++i) ASSERT_NO_FATAL_FAILURE(takeCameraPhoto(Kind::OrderPic));
    // A copy of the pictures before the delete, so the remaining ones can be compared by identity
    // afterwards.
    const std::vector<HLWelfareCheckConfirmController::Pic> before = form->rowOfType(Kind::OrderPic)->picList;
    ASSERT_EQ(before.size(), 4u);

    HLPhotoPreviewChooseController *pager = openPager(Kind::OrderPic, 1);
    ASSERT_NE(pager, nullptr);
    EXPECT_EQ(title(pager), u"2/3"_s);
    EXPECT_EQ(pager->currentModelIndex(), 1);
    ASSERT_EQ(pager->modelArray()->size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const HLPhotoItemPtr &page = pager->modelArray()->at(i);
        EXPECT_EQ(page->filepath, before[size_t(i)]->filepath);
        EXPECT_EQ(page->filename, before[size_t(i)]->filename);
        EXPECT_EQ(page->imageSize(), before[size_t(i)]->imageSize);
        EXPECT_TRUE(page->previewPhoto.isNull()) << "nothing is decoded on the way in";
    }
    // Section 0, item 1 is the page on show; its picture is loaded asynchronously, so the test
    // waits for it.
    auto *shown = static_cast<HLPhotoPickerPreviewCell *>(pager->collectionView()->cellForItem({0, 1}));
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(waitFor([&] { return !shown->imageView()->image().isNull(); }));

    chooseInPageSheet(pager, u"删除"_s);
    const auto &after = form->rowOfType(Kind::OrderPic)->picList;
    ASSERT_EQ(after.size(), 3u);
    // Deleting index 1 of {0, 1, 2} leaves 0 and 2 in their order.
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[1], before[2]);
    EXPECT_TRUE(after[2]->isDefalut) << "the add tile stays last";
    EXPECT_EQ(top<HLPhotoPreviewChooseController>(), pager) << "two pages are left";
    // The pager stays on a remaining page, which is now the second of two.
    EXPECT_EQ(title(pager), u"2/2"_s);

    ui.tap(pager->customNavigationView()->backBtn());
    settle(1);
    EXPECT_EQ(top<HLWelfareCheckConfirmController>(), form);
    EXPECT_EQ(realPictureCount(Kind::OrderPic), 2) << "the delete holds after leaving the pager";
    auto *cell = cellOf<HLWelfareConfirmPicCell>(Kind::OrderPic);
    ASSERT_NE(cell, nullptr);
    // Two pictures plus the add tile give three items.
    EXPECT_EQ(cell->mCollectionView->numberOfItems(0), 3) << "the table shows the row as it is";
}

// A picture file kept as stored, sideways with its EXIF orientation (an album photo sent at original
// size): the first showing of its page is the whole upright picture, not the stored shape.
TEST_F(WelfarePager, ASidewaysPictureFileShowsWholeAndUprightFromTheFirstOpening) {
    pushForm();
    ASSERT_NO_FATAL_FAILURE(takeCameraPhoto(Kind::OrderPic));
    // The copied handle shares the row's picture, so the new file contents and the new size below
    // are what the pager reads.
    const HLWelfareCheckConfirmController::Pic pic = form->rowOfType(Kind::OrderPic)->picList.front();
    QFile file(pic->filepath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(sidewaysJpeg());
    file.close();
    // The recorded size is the upright one, while the bytes just written hold the sideways shape.
    pic->imageSize = QSizeF(20, 40);
    HLPhotoPreviewChooseController *pager = openPager(Kind::OrderPic, 0);
    ASSERT_NE(pager, nullptr);
    HLPhotoPickerPreviewCell *page = nullptr;
    // The only picture gives the only visible cell, so the loop leaves exactly that page.
    for (platform::CollectionViewCell *cell : pager->collectionView()->visibleCells())
        page = static_cast<HLPhotoPickerPreviewCell *>(cell);
    ASSERT_NE(page, nullptr);
    // The page is made off the main thread: the first layout already stands upright.
    const QRectF first = page->imageView()->frame();
    // 20 / 40 = 0.5, already true before any pixels arrive.
    EXPECT_NEAR(first.width() / first.height(), 0.5, 0.01) << "laid out upright before the picture comes";
    ASSERT_TRUE(waitFor([&] { return !page->imageView()->image().isNull(); }));
    const QRectF shown = page->imageView()->frame();
    EXPECT_NEAR(shown.width() / shown.height(), 0.5, 0.01) << "portrait, as the picture stands";
    EXPECT_EQ(page->imageView()->image().size(), QSizeF(20, 40));
    ui.snapshot(u"welfare_pager_sideways"_s);
}

TEST_F(WelfarePager, DeletingTheOnlyPictureEmptiesTheRowAndDisablesConfirm) {
    pushForm();
    // One picture in each row, which is enough to enable confirm.
    fillForm(1, 1);
    ASSERT_TRUE(form->applyBtn->isEnabled());

    HLPhotoPreviewChooseController *pager = openPager(Kind::PayPic, 0);
    ASSERT_NE(pager, nullptr);
    EXPECT_EQ(title(pager), u"1/1"_s);
    chooseInPageSheet(pager, u"删除"_s);
    // Deleting the only page leaves the pager nothing to show, so the form is back on top.
    EXPECT_EQ(top<HLWelfareCheckConfirmController>(), form) << "the pager closes with its only page";
    ASSERT_EQ(form->rowOfType(Kind::PayPic)->picList.size(), 1u);
    EXPECT_TRUE(form->rowOfType(Kind::PayPic)->picList.front()->isDefalut);
    EXPECT_EQ(realPictureCount(Kind::OrderPic), 1) << "the other row keeps its picture";
    EXPECT_FALSE(form->applyBtn->isEnabled());
}

TEST_F(WelfarePager, CancelInTheSheetKeepsThePicture) {
    pushForm();
    fillForm(2, 1);
    HLPhotoPreviewChooseController *pager = openPager(Kind::OrderPic, 0);
    ASSERT_NE(pager, nullptr);
    // Tile 0 of two pictures reads "1/2".
    EXPECT_EQ(title(pager), u"1/2"_s);
    chooseInPageSheet(pager, u"取消"_s);
    EXPECT_EQ(realPictureCount(Kind::OrderPic), 2);
    EXPECT_EQ(pager->modelArray()->size(), 2);
    EXPECT_TRUE(form->applyBtn->isEnabled());
}

// Camera photos are large: tiles and pages are made off the main thread at the size they are shown at,
// a tile its side and a page within the screen; a reload shows the tiles at once, and the pages beside
// the one on show are made ready.
TEST_F(WelfarePager, TilesAndPagesArePicturesMadeToTheirSize) {
    pushForm();
    QTemporaryDir files;
    // A 4:3 landscape shape, far larger than a tile. The files live in a temporary folder that is
    // removed when the test ends.
    const QSize photo(1600, 1200);
    QStringList paths;
    for (int i = 0; i < 3; ++i) {
        QImage image(photo, QImage::Format_RGB32);
        image.fill(QColor(60 * i, 120, 200));
        paths.append(files.filePath(u"IMG_%1.JPG"_s.arg(i)));
        ASSERT_TRUE(image.save(paths.last(), "JPEG", 80));
        auto pic = std::make_shared<HLWelfareCheckConfirmPicItem>();
        pic->filename = u"IMG_%1.JPG"_s.arg(i);
        pic->filepath = paths.last();
        pic->imageSize = photo;
        // The pictures are inserted straight into the row, bypassing the camera, so the table must
        // be reloaded to show them.
        form->rowOfType(Kind::OrderPic)->insertPic(pic);
    }
    form->listTableView->reloadData();
    settle(1);
    auto *row = cellOf<HLWelfareConfirmPicCell>(Kind::OrderPic);
    ASSERT_NE(row, nullptr);
    auto tile = [&](int index) {
        auto *cell =
            qobject_cast<HLWelfareConfirmPicItemCell *>(row->mCollectionView->cellForItem({0, index}));
        return cell ? cell->imageView()->image() : platform::Image();
    };
    ASSERT_TRUE(waitFor([&] { return !tile(0).isNull() && !tile(1).isNull() && !tile(2).isNull(); }));
    // The scale is clamped to at least 1.
    const double scale = std::max(1.0, QGuiApplication::primaryScreen()->devicePixelRatio());
    // For example, itemWidth 80 at scale 2 gives side 160; a 4:3 picture then decodes to 160 high
    // and 160 * 4 / 3 = 213 wide, so the shorter side just covers the tile.
    const int side = int(std::ceil(row->itemWidth * scale));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tile(i).bitmap().height(), side) << "covers the tile, no more";
        EXPECT_EQ(tile(i).bitmap().width(), side * 4 / 3);
    }

    form->listTableView->reloadData();
    // Only queued events are processed here, with no waiting, so tile 2 must come from what was
    // already decoded.
    ui.flush();
    row = cellOf<HLWelfareConfirmPicCell>(Kind::OrderPic);
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(tile(2).isNull()) << "a reload shows the kept tile at once";

    HLPhotoPreviewChooseController *pager = openPager(Kind::OrderPic, 1);
    ASSERT_NE(pager, nullptr);
    auto *shown = static_cast<HLPhotoPickerPreviewCell *>(pager->collectionView()->cellForItem({0, 1}));
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(waitFor([&] { return !shown->imageView()->image().isNull(); }));
    // The screen size in pixels is the bound a page must fit within; it must also be smaller than
    // the 1600-pixel source.
    const QSizeF screen = platform::DeviceInfo::screenSize() * scale;
    const QImage page = shown->imageView()->image().bitmap();
    EXPECT_LE(page.width(), std::ceil(screen.width()));
    EXPECT_LE(page.height(), std::ceil(screen.height()));
    EXPECT_LT(page.width(), photo.width());
    platform::media::PictureLoader &pictures = platform::media::PictureLoader::shared();
    const auto within = platform::media::PictureLoader::Fit::Within;
    // Pages 0 and 2 sit beside page 1 and must be in the loader's cache at screen size with
    // Fit::Within, although neither has been shown.
    ASSERT_TRUE(waitFor([&] {
        return !pictures.cached(paths[0], platform::DeviceInfo::screenSize(), within).isNull() &&
               !pictures.cached(paths[2], platform::DeviceInfo::screenSize(), within).isNull();
    }));
}

}  // namespace
