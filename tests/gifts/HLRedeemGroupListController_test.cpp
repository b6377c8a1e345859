// The group pop-up opened from a chip of the commit bar: it stops the scanner, deletes under the
// list's rules, chooses orders on the announce tab, and closes itself when its group runs empty.
#include "RedeemFixture.h"

#include "gifts/HLRedeemChooseOrderCell.h"
#include "gifts/HLRedeemCommitView.h"
#include "gifts/HLRedeemGiftCell.h"
#include "gifts/HLRedeemGroupListController.h"
#include "gifts/HLRedeemOrderCell.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "support/SentRequests.h"
#include "uikit/UIColor+HLHexString.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using redeemtest::gift;
using redeemtest::order;

namespace {

// Fixture for the card opened from a chip of the commit bar; the host's stopCount, startCount and
// scannerRunning are read to follow the scanner, and presented<>() finds the card the list put on
// screen.
class RedeemGroupPopUp : public redeemtest::RedeemFixture {
protected:
    // Shows the tab's list and gives it the default ticket, because the bar holding the chips
    // stays hidden on a list without a ticket.
    HLRedeemListController *ticketed(quint64 type) {
        HLRedeemListController *list = showList(type);
        list->configTicketItem(redeemtest::ticket());
        return list;
    }
    // Taps the chip of the group and returns the card it opens.
    HLRedeemGroupListController *openChip(HLRedeemListController *list, quint64 groupType) {
        // The chips exist only after configCommitEnable and a layout pass; the chip's index is
        // taken from the group's position in dataList, so this lookup needs the chips to follow
        // dataList order.
        list->configCommitEnable();
        list->view()->layoutIfNeeded();
        ui.flush();
        const int index = int(list->dataList.indexOf(group(list, groupType)));
        platform::CollectionView *chips = list->commitView->dateCollectionView;
        ui.tap(chips->cellForItem(platform::IndexPath::forItem(index, 0)));
        ui.flush();
        return presented<HLRedeemGroupListController>();
    }
    template <typename Cell>
    Cell *row(HLRedeemGroupListController *card, int index) {
        return qobject_cast<Cell *>(card->listTableView->cellForRow({0, index}));
    }
    bool barShown(HLRedeemListController *list) const { return !list->commitView->isHidden(); }
};

// Tab 0 with two orders: opening the card must stop the scanner exactly once, and the card shows
// the group's title and colour as the list's header does.
TEST_F(RedeemGroupPopUp, AChipStopsTheScannerAndDeletingTheLastEntryClosesTheCardAndRestartsIt) {
    HLRedeemListController *list = ticketed(0);
    list->insertOrderItem(order(u"A"_s));
    list->insertOrderItem(order(u"B"_s, u"<b>x</b>"_s));
    ASSERT_TRUE(drained(2));
    HLRedeemGroupListController *card = openChip(list, 0);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(host->stopCount, 1);
    EXPECT_FALSE(host->scannerRunning);
    EXPECT_EQ(card->modalPresentationStyle(), platform::ModalPresentationStyle::Custom);
    EXPECT_EQ(card->titleLabel->text(), u"订单(2)"_s);
    EXPECT_EQ(card->titleLabel->textColor(), colorWithHexString(u"#FF7800"_s));
    EXPECT_TRUE(ui.showsText(u"<b>x</b>"_s)) << "a brand shows as typed in the card";

    // Order rows delete at one tap without the confirmation alert; the card's title and the list's
    // order count both drop to 1 after that single deletion, and the card stays on screen.
    ui.tap(row<HLRedeemOrderCell>(card, 0)->deleteBtn);
    EXPECT_FALSE(ui.showsText(u"删除该礼品是否确定?"_s)) << "orders go without asking";
    EXPECT_EQ(card->titleLabel->text(), u"订单(1)"_s);
    EXPECT_EQ(list->listOrderCount(), 1);
    EXPECT_EQ(presented<HLRedeemGroupListController>(), card);

    // QPointer turns null when the card object is destroyed, so the later check proves the card
    // was released, not only hidden.
    QPointer<HLRedeemGroupListController> watched = card;
    // Deleting the last order closes the card, starts the scanner again once, and hides the bar,
    // since tab 0 then holds no order.
    ui.tap(row<HLRedeemOrderCell>(card, 0)->deleteBtn);
    settle();
    EXPECT_FALSE(watched) << "closed and released";
    EXPECT_EQ(presented<HLRedeemGroupListController>(), nullptr);
    EXPECT_EQ(host->startCount, 1);
    EXPECT_TRUE(host->scannerRunning);
    EXPECT_EQ(list->listOrderCount(), 0);
    EXPECT_FALSE(barShown(list));
}

// On tab 5 gifts of group 11 also go at one tap without the alert; closing through closeBtn
// restarts the scanner even though the group is not empty, and the remaining gift stays in the
// list.
TEST_F(RedeemGroupPopUp, TheCloseButtonRestartsTheScannerAndGiftsGoAtOnceOnTheOtherTabs) {
    HLRedeemListController *list = ticketed(5);
    list->insertOrderItem(order(u"A"_s));
    list->insertGiftItem(gift(u"N1"_s), 11);
    list->insertGiftItem(gift(u"N2"_s), 11);
    ASSERT_TRUE(drained(1));
    HLRedeemGroupListController *card = openChip(list, 11);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->titleLabel->text(), u"新礼品(2)"_s);
    EXPECT_EQ(card->titleLabel->textColor(), colorWithHexString(u"#3145E9"_s));
    ui.tap(row<HLRedeemGiftCell>(card, 0)->deleteBtn);
    EXPECT_EQ(group(list, 11)->count(), 1);
    EXPECT_EQ(card->titleLabel->text(), u"新礼品(1)"_s);
    ui.tap(card->closeBtn);
    settle();
    EXPECT_EQ(presented<HLRedeemGroupListController>(), nullptr);
    EXPECT_EQ(host->startCount, 1);
    EXPECT_EQ(group(list, 11)->count(), 1);
}

// The gift is given three pieces before it is inserted into group 8; 取消 removes nothing, each
// confirmed deletion takes one piece, and the entry with title 欠条(1) stays until the third
// confirmation.
TEST_F(RedeemGroupPopUp, AnIouNeedsOneConfirmedDeletionPerPiece) {
    HLRedeemListController *list = ticketed(4);
    HLRedeemGiftRef owed = gift(u"I"_s, u"扫地机器人"_s);
    owed->currentCount = 3;
    list->insertGiftItem(owed, 8);
    HLRedeemGroupListController *card = openChip(list, 8);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->titleLabel->text(), u"欠条(1)"_s);
    ui.snapshot(u"redeem_popup_iou"_s);

    ui.tap(row<HLRedeemGiftCell>(card, 0)->deleteBtn);
    EXPECT_TRUE(ui.showsText(u"删除该礼品是否确定?"_s));
    ui.tap(u"取消"_s);
    settle();
    EXPECT_EQ(owed->currentCount, 3);
    for (int expected : {2, 1}) {
        ui.tap(row<HLRedeemGiftCell>(card, 0)->deleteBtn);
        ui.tap(u"确定"_s);
        settle();
        EXPECT_EQ(owed->currentCount, expected);
        EXPECT_EQ(card->titleLabel->text(), u"欠条(1)"_s) << "the entry stays";
        // The row's count label follows the pieces left, reading ×2 and then ×1.
        EXPECT_EQ(row<HLRedeemGiftCell>(card, 0)->countLabel->text(), u"×%1"_s.arg(expected));
    }
    // The scanner stays stopped while pieces remain; only the deletion that empties group 8 closes
    // the card and restarts it.
    EXPECT_EQ(host->startCount, 0);
    ui.tap(row<HLRedeemGiftCell>(card, 0)->deleteBtn);
    ui.tap(u"确定"_s);
    settle();
    EXPECT_EQ(group(list, 8)->count(), 0);
    EXPECT_EQ(presented<HLRedeemGroupListController>(), nullptr);
    EXPECT_EQ(host->startCount, 1);
}

TEST_F(RedeemGroupPopUp, OnTheAnnounceTabOrdersAreChosenNotDeletedAndTheBarFollows) {
    HLRedeemListController *list = showList(6);
    list->configTicketItem(redeemtest::ticket());
    for (const QString &number : {u"A"_s, u"B"_s}) list->insertOrderItem(order(number));
    list->insertGiftItem(gift(u"X"_s), 2);
    ui.flush();
    // The bar, and with it the chips, shows only once an order is chosen in the list.
    ui.tap(list->listTableView->cellForRow({0, 0}));
    HLRedeemGroupListController *card = openChip(list, 1);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->titleLabel->text(), u"订单(2)"_s);
    // The cast to HLRedeemChooseOrderCell succeeding shows the card builds choose rows for this
    // group instead of rows with a delete button.
    ASSERT_NE(row<HLRedeemChooseOrderCell>(card, 0), nullptr) << "no delete button on these rows";

    // A tap on a card row toggles isSelected on the list's own order record at that index: row 1
    // becomes chosen, and row 0, chosen earlier from the list, is cleared by the next tap.
    ui.tap(row<HLRedeemChooseOrderCell>(card, 1));
    EXPECT_TRUE(group(list, 1)->orders.at(1)->isSelected);
    ui.snapshot(u"redeem_popup_announce"_s);
    ui.tap(row<HLRedeemChooseOrderCell>(card, 0));
    EXPECT_FALSE(group(list, 1)->orders.at(0)->isSelected);
    EXPECT_TRUE(barShown(list)) << "the second is still chosen";
    // With the last chosen order cleared the bar hides, taking its chips with it.
    ui.tap(row<HLRedeemChooseOrderCell>(card, 1));
    EXPECT_FALSE(group(list, 1)->orders.at(1)->isSelected);
    EXPECT_FALSE(barShown(list));
    ui.tap(card->closeBtn);
    settle();
    // After the card is closed, tapping the list's first row chooses order A again, which brings
    // the bar and its gift chip back.
    ui.tap(list->listTableView->cellForRow({0, 0}));

    // The gift pop-up of this tab asks before a deletion too.
    ASSERT_TRUE(barShown(list));
    ASSERT_EQ(presented<platform::ViewController>(), nullptr);
    card = openChip(list, 2);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->titleLabel->text(), u"揭奖礼品(1)"_s);
    // Gift rows ignore taps, and their delete button asks for confirmation as on the IOU tab; once
    // the tab's only gift is gone the bar hides.
    ui.tap(row<HLRedeemGiftCell>(card, 0));
    EXPECT_EQ(group(list, 2)->count(), 1) << "a gift row chooses nothing";
    ui.tap(row<HLRedeemGiftCell>(card, 0)->deleteBtn);
    ui.tap(u"确定"_s);
    settle();
    EXPECT_EQ(group(list, 2)->count(), 0);
    EXPECT_FALSE(barShown(list));
    // The commit button is never tapped in this test, so no announce request may have been sent.
    EXPECT_TRUE(orvotest::nothingSent(server, redeemtest::kAnnounce));
}

}  // namespace
