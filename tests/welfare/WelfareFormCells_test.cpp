/*
 * Drives the verification form's cells through the fixture's simulated taps, typing and pasting.
 * Each test checks both the widget on screen and the row model the form keeps in step with it
 * through form->rowOfType. Each test first pushes the form, then gets a cell with cellOf, which
 * scrolls the row into view because only visible rows have cells. The tests cover the input limits
 * of the text and remark rows, the change-only callbacks of the two choice rows, one-line choice
 * titles, remark growth up to a scrolling cap, the picture grid's tile side and height, and the
 * reload text of a picture that cannot load.
 */
#include "WelfareFormFixture.h"

#include "platform/device/DeviceInfo.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "uikit/HLPlaceholderTextView.h"
#include "uikit/UIView+HLProgressHUD.h"
#include "welfare/HLWelfareConfirmOrderTypeCell.h"
#include "welfare/HLWelfareConfirmPayTypeCell.h"
#include "welfare/HLWelfareConfirmPicCell.h"
#include "welfare/HLWelfareConfirmPicItemCell.h"
#include "welfare/HLWelfareConfirmRemarkCell.h"
#include "welfare/HLWelfareConfirmTextCell.h"

#include <gtest/gtest.h>
#include <QScrollBar>
#include <QTextEdit>

using namespace Qt::StringLiterals;

namespace {

// An empty subclass, so these tests get their own suite name while sharing every fixture helper.
class WelfareCells : public welfaretest::WelfareFormFixture {};

TEST_F(WelfareCells, TheAmountKeepsToSixDigitsAndTwoDecimals) {
    pushForm();
    // Each case is what is typed into an empty field and what survives: "1000000" loses its
    // seventh integer digit, "12.345" loses its third decimal, and "999999.5" keeps only "999999."
    // once six integer digits are there.
    const struct {
        QString typed, kept;
    } cases[] = {
        {u"1000000"_s, u"100000"_s},   {u"12.345"_s, u"12.34"_s}, {u"999999."_s, u"999999."_s},
        {u"999999.5"_s, u"999999."_s}, {u"0.01"_s, u"0.01"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Fetched inside the loop so that each case works on the cell currently on screen.
        auto *amount = cellOf<HLWelfareConfirmTextCell>(Kind::Amount);
        ASSERT_NE(amount, nullptr);
        ui.tap(amount->contentTextField);
        // Twelve backspaces are more than the longest kept text (seven characters), so each case
        // starts from an empty field.
        ui.backspace(12);
        ui.typeIntoFocus(c.typed);
        ui.flush();
        EXPECT_EQ(amount->contentTextField->text(), c.kept);
        // The model row must hold the same cut text as the field, not what was typed.
        EXPECT_EQ(form->rowOfType(Kind::Amount)->content, c.kept);
    }
}

TEST_F(WelfareCells, NameAndOrderNumberKeepTheirRules) {
    pushForm();
    // Twenty-five copies of one character are cut to 20 in the user name.
    ASSERT_NO_FATAL_FAILURE(typeInto(Kind::UserName, QString(25, u'名')));
    EXPECT_EQ(form->rowOfType(Kind::UserName)->content, QString(20, u'名'));
    // Non-digits are dropped from the order number, and further down 40 digits are cut to 30.
    ASSERT_NO_FATAL_FAILURE(typeInto(Kind::Order, u"12ab34"_s));
    EXPECT_EQ(form->rowOfType(Kind::Order)->content, u"1234"_s);
    ASSERT_NO_FATAL_FAILURE(typeInto(Kind::Order, QString(40, u'7')));
    EXPECT_EQ(form->rowOfType(Kind::Order)->content.size(), 30);
}

TEST_F(WelfareCells, AChoiceCallsBackOnlyWhenItChanges) {
    pushForm();
    auto *orderType = cellOf<HLWelfareConfirmOrderTypeCell>(Kind::OrderType);
    ASSERT_NE(orderType, nullptr);
    int calls = 0;
    orderType->limitStatusChangeBlock = [&](const auto &) { ++calls; };
    // The second tap hits the button that is already selected, so only the first tap may call
    // back.
    ui.tap(orderType->unLimitBtn);
    ui.tap(orderType->unLimitBtn);
    EXPECT_EQ(calls, 1);
    // Index 0 is recorded for the unlimited button, the one chooseOrderType taps for a fair order.
    EXPECT_EQ(form->rowOfType(Kind::OrderType)->index, 0);
    EXPECT_TRUE(orderType->unLimitBtn->isSelected());
    EXPECT_FALSE(orderType->limitBtn->isSelected());

    auto *payout = cellOf<HLWelfareConfirmPayTypeCell>(Kind::PayType);
    ASSERT_NE(payout, nullptr);
    // Cash starts selected, so tapping it calls nothing; only the switch to the mini balance
    // counts, and it leaves index 1.
    EXPECT_TRUE(payout->cashBtn->isSelected());
    int payoutCalls = 0;
    payout->limitStatusChangeBlock = [&](const auto &) { ++payoutCalls; };
    ui.tap(payout->cashBtn);
    ui.tap(payout->miniBalanceBtn);
    EXPECT_EQ(payoutCalls, 1);
    EXPECT_EQ(form->rowOfType(Kind::PayType)->index, 1);
    EXPECT_FALSE(payout->cashBtn->isSelected());
}

TEST_F(WelfareCells, ChoiceTitlesStayOnOneLine) {
    pushForm();
    auto *orderType = cellOf<HLWelfareConfirmOrderTypeCell>(Kind::OrderType);
    auto *payout = cellOf<HLWelfareConfirmPayTypeCell>(Kind::PayType);
    ASSERT_NE(orderType, nullptr);
    ASSERT_NE(payout, nullptr);
    for (platform::Label *title : {orderType->titleLabel, payout->titleLabel}) {
        SCOPED_TRACE(title->text().toStdString());
        // The height of one line; the height fitted at the label's own width must equal it, so the
        // title does not wrap.
        const double oneLine = title->intrinsicContentSize().height();
        EXPECT_LE(title->intrinsicContentSize().width(), title->frame().width());
        EXPECT_DOUBLE_EQ(title->sizeThatFits({title->frame().width(), 1000}).height(), oneLine);
    }
    // The choices start after the title.
    EXPECT_LE(orderType->titleLabel->frame().right(), orderType->unLimitBtn->frame().left());
    // Scrolled back to the top so the snapshot shows the form from its first row.
    form->listTableView->setContentOffset({0, 0});
    ui.snapshot(u"welfare_form_order_type"_s);
}

TEST_F(WelfareCells, ARemarkIsCutAt2000Characters) {
    pushForm();
    auto *remark = cellOf<HLWelfareConfirmRemarkCell>(Kind::Remark);
    ASSERT_NE(remark, nullptr);
    // A freshly made row holds a null content (see the rows tests), whereas showing the cell
    // stores an empty text.
    EXPECT_EQ(form->rowOfType(Kind::Remark)->content, u""_s)
        << "shown once, the remark row holds an empty text";
    ui.tap(remark->textView);
    // A single paste of 2500 characters checks that the cut applies to pasted text as well as to
    // typed text.
    ui.paste(QString(2500, u'a'));
    ui.flush();
    EXPECT_EQ(remark->textView->text().size(), 2000);
    EXPECT_EQ(form->rowOfType(Kind::Remark)->content.size(), 2000);
    // The length notice is looked for on the key window's HUD, not inside the form.
    EXPECT_EQ(ui.hudText(platform::Window::keyWindow()), u"已达到最大输入长度"_s);
}

TEST_F(WelfareCells, TheRemarkGrowsUpTo200PointsAndThenScrolls) {
    pushForm();
    auto *remark = cellOf<HLWelfareConfirmRemarkCell>(Kind::Remark);
    ASSERT_NE(remark, nullptr);
    // Row height before any text is typed, the baseline for the growth check.
    const double emptyRow = form->listTableView->rectForRow({0, rowIndex(Kind::Remark)}).height();
    ui.tap(remark->textView);
    ui.typeIntoFocus(u"line"_s);
    for (int i = 0; i < 3; ++i) {
        ui.pressReturn();
        ui.typeIntoFocus(u"line"_s);
    }
    // Settling gives the table time to apply the new row height before it is measured.
    settle(0.1);
    const double grown = form->listTableView->rectForRow({0, rowIndex(Kind::Remark)}).height();
    EXPECT_GT(grown, emptyRow);
    EXPECT_FALSE(remark->scrollsText);
    // Twenty more lines push the text past the height cap.
    for (int i = 0; i < 20; ++i) {
        ui.pressReturn();
        ui.typeIntoFocus(u"line"_s);
    }
    settle(0.1);
    EXPECT_TRUE(remark->scrollsText);
    EXPECT_EQ(remark->textView->frame().height(), 200);
    // At the cap the text view is 200 points and the row is 222, leaving 22 points around it;
    // further text scrolls inside the view.
    EXPECT_EQ(form->listTableView->rectForRow({0, rowIndex(Kind::Remark)}).height(), 222);
    // The text is 24 lines of "line" joined by 23 returns, 119 characters in all; deleting 100
    // leaves 19, which is four lines that fit without scrolling.
    ui.backspace(100);
    settle(0.1);
    EXPECT_FALSE(remark->scrollsText);
    EXPECT_LT(form->listTableView->rectForRow({0, rowIndex(Kind::Remark)}).height(), 222);
}

TEST(WelfarePictureRow, TheTileSideFitsThreeTilesToALine) {
    // Expected tile sides for screen widths of 375, 320 and 414 points, with three tiles to a
    // line.
    EXPECT_EQ(HLWelfareConfirmPicCell::itemWidthForScreenWidth(375), 78);
    EXPECT_EQ(HLWelfareConfirmPicCell::itemWidthForScreenWidth(320), 60);
    EXPECT_EQ(HLWelfareConfirmPicCell::itemWidthForScreenWidth(414), 91);
}

TEST_F(WelfareCells, PictureRowsGrowByLines) {
    pushForm();
    auto row = form->rowOfType(Kind::OrderPic);
    auto *cell = cellOf<HLWelfareConfirmPicCell>(Kind::OrderPic);
    ASSERT_NE(cell, nullptr);
    // With only the add tile, the grid is one line, one tile side high.
    EXPECT_EQ(cell->gridHeight(), cell->itemWidth);
    auto *addTile = qobject_cast<HLWelfareConfirmPicItemCell *>(cell->mCollectionView->cellForItem({0, 0}));
    ASSERT_NE(addTile, nullptr);
    EXPECT_TRUE(addTile->deleteBtn->isHidden());
    // Three pictures plus the add tile make four tiles, which is two lines: twice the tile side
    // plus 15 between the lines.
    for (int i = 0; i < 3; ++i) row->insertPic(std::make_shared<HLWelfareCheckConfirmPicItem>());
    // The model change shows only after the table reloads, and the cell is fetched again
    // afterwards.
    form->listTableView->reloadData();
    ui.flush();
    cell = cellOf<HLWelfareConfirmPicCell>(Kind::OrderPic);
    EXPECT_EQ(cell->gridHeight(), 2 * cell->itemWidth + 15);
}

TEST_F(WelfareCells, AnUploadedPictureThatCannotLoadOffersToReload) {
    pushForm();
    auto pic = std::make_shared<HLWelfareCheckConfirmPicItem>();
    // The path names no existing file and the URL gives no picture, so the tile's load fails.
    pic->filepath = u"/nowhere/x.JPG"_s;
    pic->fileUrl = u"file:///etc/hosts"_s;
    form->rowOfType(Kind::OrderPic)->insertPic(pic);
    form->listTableView->reloadData();
    ui.flush();
    auto *cell = cellOf<HLWelfareConfirmPicCell>(Kind::OrderPic);
    ASSERT_NE(cell, nullptr);
    auto *tile = qobject_cast<HLWelfareConfirmPicItemCell *>(cell->mCollectionView->cellForItem({0, 0}));
    ASSERT_NE(tile, nullptr);
    // Once loading has failed, the reload text appears and the spinner is hidden.
    ASSERT_TRUE(waitFor([&] { return !tile->reqLabel->isHidden(); }));
    EXPECT_TRUE(tile->indicatorView->isHidden());
    EXPECT_TRUE(ui.showsText(u"点击重新加载"_s));

    // The retry fails again and offers the text again, any number of times.
    for (int i = 0; i < 2; ++i) {
        // Each tap on the reload text starts another load, which fails the same way.
        ui.tap(tile->reqLabel);
        ASSERT_TRUE(waitFor([&] { return !tile->reqLabel->isHidden(); }));
        EXPECT_TRUE(tile->indicatorView->isHidden());
    }
    EXPECT_EQ(form->currentPicItem(), nullptr) << "a tap on the reload text is no tap on the tile";
}

}  // namespace
