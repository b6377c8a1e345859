/*
 * Tests the welfare confirm form, which pushForm shows for a cash-back voucher. The cases check
 * the row kinds in dataList, the text of each cell, the exhibitor row's lock, and the fair row
 * that follows the order type. They also check when and how the confirm button is enabled, the
 * cash-back figure, the bar's place over the keyboard and where the return key moves focus. Some
 * cases drive the form by taps, typing and photos, while others write row fields directly and then
 * call configApplyBtnStatus, so the enabling rules are checked without the UI. cashBackText is
 * tested as a static function, without a form.
 */
#include "WelfareFormFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/KeyboardManager.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "welfare/HLWelfareCheckSellerListController.h"
#include "welfare/HLWelfareConfirmInfoCell.h"
#include "welfare/HLWelfareConfirmOrderTypeCell.h"
#include "welfare/HLWelfareConfirmPicCell.h"
#include "welfare/HLWelfareConfirmPicItemCell.h"
#include "welfare/HLWelfareConfirmTextCell.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Row = HLWelfareCheckConfirmController::Row;

namespace {

class WelfareForm : public welfaretest::WelfareFormFixture {
protected:
    // Row kinds in display order, for comparing the whole row layout at once.
    std::vector<Kind> rowTypes() const {
        std::vector<Kind> types;
        for (const Row &row : form->dataList) types.push_back(row->kind());
        return types;
    }

    // The colour of "确认" beside its title, as the bar shows it.
    QColor confirmColour() const {
        // The bar is grabbed as an image and sampled an eighth of the way across the button, at
        // its vertical middle, in bar coordinates.
        const QImage bar = form->bottomView->grab().toImage();
        const QPointF at = form->applyBtn->mapTo(form->bottomView, QPointF(form->applyBtn->width() / 8.0,
                                                                           form->applyBtn->height() / 2.0));
        // Image pixels are physical, so the point is scaled by the device pixel ratio: at ratio 2,
        // point (10, 22) reads pixel (20, 44).
        return bar.pixelColor((at * bar.devicePixelRatio()).toPoint());
    }

    // Each call makes a new shared item, so the two picture rows never hold the same object.
    static HLWelfareCheckConfirmController::Pic picture() {
        auto pic = std::make_shared<HLWelfareCheckConfirmPicItem>();
        pic->filepath = u"/nowhere/a.JPG"_s;
        return pic;
    }
};

TEST_F(WelfareForm, ShowsTheVoucherAndStartsWithConfirmDisabled) {
    pushForm();
    EXPECT_EQ(form->title(), u"福利信息"_s);
    // Thirteen rows, and no fair row while the order type is unset.
    EXPECT_EQ(rowTypes(),
              (std::vector<Kind>{Kind::Name, Kind::Seller, Kind::OrderType, Kind::UserName, Kind::Phone,
                                 Kind::Order, Kind::Amount, Kind::Cashback, Kind::CashbackMoney,
                                 Kind::OrderPic, Kind::PayPic, Kind::Remark, Kind::PayType}));
    // Confirm starts disabled because the form is empty.
    EXPECT_FALSE(form->applyBtn->isEnabled());

    auto *name = cellOf<HLWelfareConfirmInfoCell>(Kind::Name);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->titleLabel->text(), u"福利名称"_s);
    EXPECT_EQ(name->contentLabel->text(), u"下单返现5%"_s);
    auto *seller = cellOf<HLWelfareConfirmInfoCell>(Kind::Seller);
    EXPECT_EQ(seller->contentLabel->text(), u"点击选择"_s);
    // An open exhibitor row shows the default prompt and its arrow.
    EXPECT_FALSE(seller->indicatorView->isHidden()) << "an open exhibitor row shows its arrow";
    EXPECT_EQ(cellOf<HLWelfareConfirmInfoCell>(Kind::Phone)->contentLabel->text(), u"13800000000"_s);
    EXPECT_EQ(cellOf<HLWelfareConfirmInfoCell>(Kind::Cashback)->contentLabel->text(), u"5%"_s);
    auto *cashBack = cellOf<HLWelfareConfirmInfoCell>(Kind::CashbackMoney);
    EXPECT_EQ(cashBack->contentLabel->text(), u"输入付款金额自动计算"_s);
    // The cash-back money row is computed, not chosen, so it shows no arrow.
    EXPECT_TRUE(cashBack->indicatorView->isHidden());

    auto *orderType = cellOf<HLWelfareConfirmOrderTypeCell>(Kind::OrderType);
    // Neither order-type button is selected at first, so the order type starts unset.
    EXPECT_FALSE(orderType->unLimitBtn->isSelected());
    EXPECT_FALSE(orderType->limitBtn->isSelected());
    // Scrolling to the top first gives the snapshot the same part of the form each run.
    form->listTableView->setContentOffset({0, 0});
    ui.flush();
    ui.snapshot(u"welfare_form_empty"_s);
}

TEST_F(WelfareForm, VoucherTextsShowAsPlainText) {
    HLWelfareItem voucher = cashBackVoucher();
    // The title holds markup on purpose; the cell must show it as typed.
    voucher.title = u"<img src=x>"_s;
    pushForm(voucher);
    auto *name = cellOf<HLWelfareConfirmInfoCell>(Kind::Name);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->contentLabel->text(), u"<img src=x>"_s);
    EXPECT_TRUE(ui.showsText(u"<img src=x>"_s));
}

TEST_F(WelfareForm, AVoucherWithItsOwnExhibitorLocksTheRow) {
    const struct {
        QString sellerId;
        bool locked;
    } cases[] = {{u"12"_s, true}, {u"0"_s, false}, {u""_s, false}};
    // Seller id "12" locks the row to the voucher's exhibitor; "0" and an empty id leave it open.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sellerId.toStdString());
        HLWelfareItem voucher = cashBackVoucher();
        voucher.seller_id = c.sellerId;
        voucher.seller_name = u"林氏木业"_s;
        pushForm(voucher);
        auto *seller = cellOf<HLWelfareConfirmInfoCell>(Kind::Seller);
        ASSERT_NE(seller, nullptr);
        EXPECT_EQ(seller->contentLabel->text(), c.locked ? u"林氏木业"_s : u"点击选择"_s);
        EXPECT_EQ(seller->indicatorView->isHidden(), c.locked);
        // The tap is made on locked and open rows alike, and only the open row pushes the
        // exhibitor chooser.
        ui.tap(seller);
        settle(1);
        EXPECT_EQ(top<HLWelfareCheckSellerListController>() != nullptr, !c.locked)
            << "only an open exhibitor row opens the chooser";
        while (navigation().viewControllers().size() > 1) navigation().popViewController(false);
        // The pops above go down to the bottom controller, the form included, so each pass pushes
        // a fresh form.
        settle(1);
    }
}

TEST_F(WelfareForm, TheFairRowFollowsTheOrderType) {
    pushForm();
    ASSERT_NO_FATAL_FAILURE(chooseOrderType(false));
    // Choosing the second answer first adds no fair row at all.
    EXPECT_EQ(rowIndex(Kind::Activity), -1) << "\"否\" as the first choice adds no fair row";
    ASSERT_NO_FATAL_FAILURE(chooseOrderType(true));
    // The other answer inserts the fair row directly below the order type.
    EXPECT_EQ(rowIndex(Kind::Activity), rowIndex(Kind::OrderType) + 1);
    ASSERT_NO_FATAL_FAILURE(chooseFair(u"91"_s, u"2026冬季家博会"_s));
    EXPECT_EQ(form->rowOfType(Kind::Activity)->selectActivity->activityId, u"91"_s);
    EXPECT_EQ(cellOf<HLWelfareConfirmInfoCell>(Kind::Activity)->contentLabel->text(), u"2026冬季家博会"_s);
    ASSERT_NO_FATAL_FAILURE(chooseOrderType(false));
    EXPECT_EQ(rowIndex(Kind::Activity), -1);
    ASSERT_NO_FATAL_FAILURE(chooseOrderType(true));
    ASSERT_NE(form->rowOfType(Kind::Activity), nullptr);
    // Switching away and back gives a new fair row, without the fair chosen before.
    EXPECT_FALSE(form->rowOfType(Kind::Activity)->selectActivity.has_value()) << "the earlier fair is gone";
}

TEST_F(WelfareForm, ConfirmIsEnabledOnlyWhenTheRulesHold) {
    struct Case {
        const char *name;
        std::function<void(HLWelfareCheckConfirmController &)> change;
        bool enabled;
    };
    // Starting from a complete "否" form with a picture in each row.
    const Case cases[] = {
        {"all met", [](auto &) {}, true},
        {"order type unset", [](auto &f) { f.rowOfType(Kind::OrderType)->index = -1; }, false},
        {"是 without a fair",
         [](auto &f) {
             // Index 0 is the answer that needs a fair; the index is written directly, so the fair
             // row is inserted by a direct call as well.
             f.rowOfType(Kind::OrderType)->index = 0;
             f.insertOrDeleteActivityCellItem(true);
             f.rowOfType(Kind::Order)->content = u"88"_s;
         },
         false},
        {"是 with a fair and no order number",
         [](auto &f) {
             f.rowOfType(Kind::OrderType)->index = 0;
             f.insertOrDeleteActivityCellItem(true);
             // A fair without an order number is still incomplete.
             f.rowOfType(Kind::Activity)->selectActivity = HLWelfareCheckActivityItem{u"91"_s, u"冬季"_s};
         },
         false},
        {"是 with a fair and an order number",
         [](auto &f) {
             f.rowOfType(Kind::OrderType)->index = 0;
             f.insertOrDeleteActivityCellItem(true);
             f.rowOfType(Kind::Activity)->selectActivity = HLWelfareCheckActivityItem{u"91"_s, u"冬季"_s};
             f.rowOfType(Kind::Order)->content = u"88"_s;
         },
         true},
        {"no name", [](auto &f) { f.rowOfType(Kind::UserName)->content.clear(); }, false},
        {"amount 0", [](auto &f) { f.rowOfType(Kind::Amount)->content = u"0"_s; }, false},
        {"amount abc", [](auto &f) { f.rowOfType(Kind::Amount)->content = u"abc"_s; }, false},
        {"amount 0.01", [](auto &f) { f.rowOfType(Kind::Amount)->content = u"0.01"_s; }, true},
        {"order pictures: only the add tile",
         [](auto &f) {
             // Removing the one real picture leaves only the add tile in the row.
             f.rowOfType(Kind::OrderPic)->deletePic(f.rowOfType(Kind::OrderPic)->picList.front());
         },
         false},
        {"payment pictures: only the add tile",
         [](auto &f) { f.rowOfType(Kind::PayPic)->deletePic(f.rowOfType(Kind::PayPic)->picList.front()); },
         false},
    };
    pushForm();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The rows are rebuilt on each pass, so no case inherits another case's changes.
        form->configDataList();
        // Baseline for every case: order type index 1, a name, amount 100 and one picture in each
        // picture row.
        form->rowOfType(Kind::OrderType)->index = 1;
        form->rowOfType(Kind::UserName)->content = u"张三"_s;
        form->rowOfType(Kind::Amount)->content = u"100"_s;
        form->rowOfType(Kind::OrderPic)->insertPic(picture());
        form->rowOfType(Kind::PayPic)->insertPic(picture());
        c.change(*form);
        // Fields were written directly, so the button state is recomputed before it is read.
        form->configApplyBtnStatus();
        EXPECT_EQ(form->applyBtn->isEnabled(), c.enabled);
    }
}

// With a photo missing "确认" is off and looks it: a tap on it starts nothing, and it shows lighter than
// once the form is complete.
TEST_F(WelfareForm, ConfirmLooksOffWhileAPhotoIsMissing) {
    pushForm();
    ASSERT_NO_FATAL_FAILURE(chooseOrderType(false));
    ASSERT_NO_FATAL_FAILURE(typeInto(Kind::UserName, u"张三"_s));
    ASSERT_NO_FATAL_FAILURE(typeInto(Kind::Amount, u"100"_s));
    ASSERT_NO_FATAL_FAILURE(takeCameraPhoto(Kind::OrderPic));
    ASSERT_FALSE(form->applyBtn->isEnabled());
    // The colour is sampled while confirm is still disabled, with the payment photo missing.
    const QColor off = confirmColour();
    ui.tap(form->applyBtn);
    settle(1);
    // The tap shows no message and queues no upload.
    EXPECT_TRUE(ui.hudText(form->view()).isEmpty());
    EXPECT_TRUE(uploadJobs().isEmpty());

    ASSERT_NO_FATAL_FAILURE(takeCameraPhoto(Kind::PayPic));
    ASSERT_TRUE(form->applyBtn->isEnabled());
    const QColor on = confirmColour();
    // The disabled colour must be more than 40 lightness points above the enabled one.
    EXPECT_GT(off.lightness(), on.lightness() + 40)
        << "off " << off.name().toStdString() << ", on " << on.name().toStdString();
}

TEST_F(WelfareForm, DeletingTheOnlyPictureDisablesConfirmAgain) {
    pushForm();
    ASSERT_NO_FATAL_FAILURE(chooseOrderType(false));
    ASSERT_NO_FATAL_FAILURE(typeInto(Kind::UserName, u"张三"_s));
    ASSERT_NO_FATAL_FAILURE(typeInto(Kind::Amount, u"100"_s));
    ASSERT_NO_FATAL_FAILURE(takeCameraPhoto(Kind::OrderPic));
    EXPECT_FALSE(form->applyBtn->isEnabled());
    ASSERT_NO_FATAL_FAILURE(takeCameraPhoto(Kind::PayPic));
    EXPECT_TRUE(form->applyBtn->isEnabled());

    auto *row = cellOf<HLWelfareConfirmPicCell>(Kind::PayPic);
    ASSERT_NE(row, nullptr);
    // Tile 0 is the photo just taken, which carries a delete button.
    auto *tile = qobject_cast<HLWelfareConfirmPicItemCell *>(row->mCollectionView->cellForItem({0, 0}));
    ASSERT_NE(tile, nullptr);
    EXPECT_FALSE(tile->deleteBtn->isHidden());
    ui.tap(tile->deleteBtn);
    settle(1);
    EXPECT_EQ(realPictureCount(Kind::PayPic), 0);
    EXPECT_FALSE(form->applyBtn->isEnabled());
    auto *shrunk = cellOf<HLWelfareConfirmPicCell>(Kind::PayPic);
    // After the delete the grid is one item high: the add tile alone.
    EXPECT_EQ(shrunk->gridHeight(), shrunk->itemWidth) << "the add tile alone on one line";
}

TEST(WelfareCashBack, IsTheAmountTimesTheRateInSinglePrecision) {
    const struct {
        QString amount, ratio, shown;
    } cases[] = {
        {u"1000"_s, u"5"_s, u"50"_s},    {u"333"_s, u"3"_s, u"9.99"_s}, {u"12.5"_s, u"2"_s, u"0.25"_s},
        {u""_s, u"5"_s, u"0"_s},         {u"1000"_s, u""_s, u"0"_s},    {u"100"_s, u"1.5"_s, u"1.5"_s},
        {u"12abc"_s, u"10"_s, u"1.2"_s},
    };
    // The ratio is a percentage in the cases: 333 × 3 / 100 = 9.99, 12.5 × 2 / 100 = 0.25. "12abc"
    // counts as 12, giving 1.2, and an empty amount or ratio gives "0".
    for (const auto &c : cases) {
        SCOPED_TRACE((c.amount + u" x "_s + c.ratio).toStdString());
        EXPECT_EQ(HLWelfareCheckConfirmController::cashBackText(c.amount, c.ratio), c.shown);
    }
}

TEST_F(WelfareForm, TypingTheAmountShowsTheCashBackAtOnce) {
    pushForm();
    ASSERT_NO_FATAL_FAILURE(typeInto(Kind::Amount, u"1000"_s));
    // 1000 at the voucher's 5% rate is 50, in the row and in its cell.
    EXPECT_EQ(form->rowOfType(Kind::CashbackMoney)->content, u"50"_s);
    EXPECT_EQ(cellOf<HLWelfareConfirmInfoCell>(Kind::CashbackMoney)->contentLabel->text(), u"50"_s);
    auto *amount = cellOf<HLWelfareConfirmTextCell>(Kind::Amount);
    ui.tap(amount->contentTextField);
    // Four backspaces empty the amount, and the cash-back falls back to "0".
    ui.backspace(4);
    ui.flush();
    EXPECT_EQ(form->rowOfType(Kind::CashbackMoney)->content, u"0"_s);
}

TEST_F(WelfareForm, TheBarRidesOnTheKeyboard) {
    pushForm();
    platform::View *root = form->view();
    auto barGap = [&] { return root->bounds().height() - form->bottomView->frame().bottom(); };
    // The bar rests 44 points above the bottom on a window with a bottom safe inset, and 10 points
    // otherwise.
    const double resting = platform::Window::keyWindow()->safeAreaInsets().bottom() > 0 ? 44 : 10;
    EXPECT_EQ(barGap(), resting);
    platform::KeyboardManager &keyboard = platform::KeyboardManager::shared();
    keyboard.simulateKeyboardFrame(300);
    // A 300-point keyboard puts the bar 310 points up, 10 above the keyboard, and the next frame
    // moves it again.
    EXPECT_EQ(barGap(), 310);
    EXPECT_EQ(keyboard.keyboardDistanceFromTextField(), 100);
    keyboard.simulateKeyboardFrame(260);
    EXPECT_EQ(barGap(), 270);
    keyboard.simulateKeyboardHide();
    EXPECT_EQ(barGap(), resting);
    // The list ends 10 points above the bar.
    EXPECT_EQ(form->listTableView->frame().bottom(), form->bottomView->frame().top() - 10);

    // Away on a chooser the form stops following the keyboard, and follows again on return.
    ui.tap(visibleCell(Kind::Seller));
    settle(1);
    ASSERT_NE(top<HLWelfareCheckSellerListController>(), nullptr);
    // The form stops tracking the keyboard while the exhibitor chooser covers it.
    EXPECT_FALSE(form->isKeyboardTracking);
    navigation().popViewController(false);
    settle(1);
    EXPECT_TRUE(form->isKeyboardTracking);
    keyboard.simulateKeyboardFrame(200);
    EXPECT_EQ(barGap(), 210);
    // The shared keyboard manager is left hidden so the next test starts without a keyboard.
    keyboard.simulateKeyboardHide();
}

TEST_F(WelfareForm, ReturnMovesToTheNextFieldAndIsDoneOnTheLast) {
    pushForm();
    auto *name = cellOf<HLWelfareConfirmTextCell>(Kind::UserName);
    ASSERT_NE(name, nullptr);
    ui.type(name->contentTextField, u"张三"_s);
    // Return on the name field moves focus to the order-number field; the phone row between them
    // is not a text cell.
    ui.pressReturn();
    ui.flush();
    auto *orderNo = cellOf<HLWelfareConfirmTextCell>(Kind::Order);
    EXPECT_TRUE(orderNo->contentTextField->isEditing());
    auto *amount = cellOf<HLWelfareConfirmTextCell>(Kind::Amount);
    ui.type(amount->contentTextField, u"5"_s);
    ui.pressReturn();
    ui.flush();
    // The amount is the last text field, so return ends editing instead of moving on.
    EXPECT_FALSE(amount->contentTextField->isEditing()) << "the last field's return key is done";
    EXPECT_EQ(form->rowOfType(Kind::UserName)->content, u"张三"_s);
}

}  // namespace
