// The rows, the group header and the ticket panel of a redemption list, each on its own: what every
// record shows, where the marks sit, and that a reused row keeps nothing of its earlier entry.
#include "RedeemFixture.h"

#include "gifts/HLRedeemChooseOrderCell.h"
#include "gifts/HLRedeemExpandHeader.h"
#include "gifts/HLRedeemGiftCell.h"
#include "gifts/HLRedeemOrderCell.h"
#include "gifts/HLRedeemSearchTicketView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "uikit/UIColor+HLHexString.h"
#include "uikit/UIColor+Theme.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using redeemtest::gift;
using redeemtest::order;

namespace {

// Counts as shown only when the view is visible and its bitmap equals the named image's bitmap.
bool shows(const platform::ImageView *view, const QString &name) {
    return !view->isHidden() && view->image().bitmap() == platform::Image::named(name).bitmap();
}

// A row as wide as the phone, laid out as the table lays it out.
template <typename Cell>
void layOut(Cell &cell, double height = 80) {
    // Lays out both the cell and its content view, so the frames compared below are final.
    cell.setFrame(QRectF(0, 0, 375, height));
    cell.layoutIfNeeded();
    cell.contentView()->layoutIfNeeded();
}

// Needs nothing beyond the app fixture, because each row is built and configured directly.
class RedeemRows : public orvotest::AppFixture {};

// In every case the input mark sits 46 points right of the name when a state mark is shown and 2
// points when it is not. For example, status 1 shows the redeem mark and a gap of 46; status 7
// shows no mark and a gap of 2.
TEST_F(RedeemRows, AnOrderRowShowsItsStateAndInputMarksBesideTheName) {
    const struct {
        int status;
        int input;
        bool announced;
        QString stateMark;  // empty: none
        double inputGap;
        QString inputMark;
    } cases[] = {
        {0, 0, false, {}, 2, u"icon_redeem_order_input_new"_s},
        {1, 1, true, u"icon_redeem_order_status_redeem"_s, 46, u"icon_redeem_order_input_old"_s},
        {2, 5, false, u"icon_redeem_order_status_chargeback"_s, 46, u"icon_redeem_order_input_new"_s},
        {7, 1, false, {}, 2, u"icon_redeem_order_input_old"_s},
    };
    // One cell serves every case, so each configuration must undo the one before it.
    HLRedeemOrderCell cell;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status);
        cell.configOrderCell(
            order(u"DD1"_s, u"欧派橱柜"_s,
                  {{"is_exchange", c.status}, {"new_order", c.input}, {"state", c.announced}}),
            0);
        layOut(cell);
        EXPECT_EQ(cell.nameLabel->text(), u"欧派橱柜"_s);
        EXPECT_EQ(cell.numLabel->text(), u"订单编号:DD1"_s);
        if (c.stateMark.isEmpty()) {
            EXPECT_TRUE(cell.statusView->isHidden());
        } else {
            EXPECT_TRUE(shows(cell.statusView, c.stateMark));
        }
        EXPECT_TRUE(shows(cell.inputStatusView, c.inputMark));
        EXPECT_DOUBLE_EQ(cell.inputStatusView->frame().left() - cell.nameLabel->frame().right(), c.inputGap);
        EXPECT_EQ(cell.jiejiangStatusView->isHidden(), !c.announced);
        EXPECT_FALSE(cell.deleteBtn->isHidden());
    }
}

TEST_F(RedeemRows, AGiftRowShowsWhatItsGroupWants) {
    HLRedeemGiftCell cell;
    QList<std::pair<HLRedeemGiftRef, quint64>> deleted;
    // The block records the gift and the group it was configured with.
    cell.didClickDeleteBtnBlock = [&](const HLRedeemGiftRef &g, quint64 type) { deleted.append({g, type}); };

    HLRedeemGiftRef plain = gift(u"1000000001"_s);
    plain->currentCount = 2;
    cell.configGiftCell(plain, 2);
    layOut(cell);
    EXPECT_EQ(cell.countLabel->text(), u"×2"_s);
    EXPECT_EQ(cell.numLabel->text(), u"礼品编号:1000000001"_s);
    EXPECT_EQ(cell.useableCountLabel->text(), u"当前库存:8个"_s);
    EXPECT_FALSE(cell.useableCountLabel->isHidden());
    EXPECT_FALSE(cell.deleteBtn->isHidden());
    EXPECT_TRUE(cell.deleteBtn->image().bitmap() ==
                platform::Image::named(u"icon_redeem_ticket_delete"_s).bitmap());
    // A delete tap hands back the configured gift and group 2.
    cell.didClickDeleteBtn();
    ASSERT_EQ(deleted.size(), 1);
    EXPECT_EQ(deleted.first(), std::make_pair(plain, quint64(2)));

    // The same row reused for a redeemed gift: the bracketed pair, the redeemed count in red.
    cell.configGiftCell(gift(u"1000000002"_s), 3);
    layOut(cell);
    EXPECT_EQ(cell.countLabel->text(), u"[2/1]"_s);
    ASSERT_TRUE(cell.countLabel->attributedText());
    // In "[2/1]", character 1 is the "2", drawn in red, and character 3 is the "1", drawn in the
    // normal text black.
    EXPECT_EQ(cell.countLabel->attributedText()->attributesAt(1).color, colorWithHexString(u"#E31E32"_s));
    EXPECT_EQ(cell.countLabel->attributedText()->attributesAt(3).color, textBlackColor());
    EXPECT_TRUE(cell.deleteBtn->isHidden());
    EXPECT_TRUE(cell.useableCountLabel->isHidden());

    // Reused again for an IOU: the count is back, the give-back image, still no stock line.
    HLRedeemGiftRef owed = gift(u"1000000003"_s);
    owed->currentCount = 3;
    cell.configGiftCell(owed, 8);
    EXPECT_EQ(cell.countLabel->text(), u"×3"_s);
    // Reconfiguring drops the attributed text left from the redeemed layout.
    EXPECT_FALSE(cell.countLabel->attributedText());
    EXPECT_FALSE(cell.deleteBtn->isHidden());
    EXPECT_TRUE(cell.deleteBtn->image().bitmap() ==
                platform::Image::named(u"icon_redeem_ticket_back"_s).bitmap());
    EXPECT_TRUE(cell.useableCountLabel->isHidden());
}

// A selected order shows the selected image, and state 1 adds the announced badge. The next order
// reuses the cell with neither.
TEST_F(RedeemRows, AChooseRowShowsTheChoiceAndTheAnnouncedBadge) {
    HLRedeemChooseOrderCell cell;
    HLRedeemOrderRef chosen = order(u"DD2"_s, u"索菲亚"_s, {{"state", 1}});
    chosen->isSelected = true;
    cell.configOrderCell(chosen, 1);
    EXPECT_TRUE(shows(cell.chooseStatusView, u"icon_gift_change_IOU_selected"_s));
    EXPECT_TRUE(shows(cell.statusView, u"icon_redeem_order_status_yijiejiang"_s));
    cell.configOrderCell(order(u"DD3"_s), 1);
    EXPECT_TRUE(shows(cell.chooseStatusView, u"icon_gift_change_IOU_normal"_s));
    EXPECT_TRUE(cell.statusView->isHidden());
    EXPECT_EQ(cell.numLabel->text(), u"订单编号:DD3"_s);
}

// The title and its colour follow the group type, and the arrow follows isExpand. A tap only calls
// the block.
TEST_F(RedeemRows, AHeaderNamesItsGroupAndOnlyReportsTaps) {
    HLRedeemExpandHeader header(QRectF(0, 0, 375, 38));
    // Tapping before any configuration, with no block set, must not crash.
    header.didClickExpandBtn();  // no block: nothing happens
    auto redeemed = HLRedeemGroupItem::factoryGroup(3);
    redeemed->addGiftItem(gift(u"A"_s));
    redeemed->addGiftItem(gift(u"B"_s));
    header.configGroupItem(redeemed, 1);
    EXPECT_EQ(header.titleLabel->text(), u"已兑礼品"_s);
    EXPECT_EQ(header.titleLabel->textColor(), colorWithHexString(u"#06BC80"_s));
    EXPECT_TRUE(shows(header.stateView, u"icon_redeem_header_up"_s));

    auto fresh = HLRedeemGroupItem::factoryGroup(11);
    fresh->addGiftItem(gift(u"N"_s));
    fresh->isExpand = false;
    header.configGroupItem(fresh, 5);
    EXPECT_EQ(header.titleLabel->text(), u"新礼品(1)"_s);
    EXPECT_EQ(header.titleLabel->textColor(), colorWithHexString(u"#3145E9"_s));
    EXPECT_TRUE(shows(header.stateView, u"icon_redeem_header_down"_s));

    // With list type 7 the title is left as it was.
    header.configGroupItem(redeemed, 7);
    EXPECT_EQ(header.titleLabel->text(), u"新礼品(1)"_s) << "a list type above 6 keeps the title";

    int taps = 0;
    // Counts only taps that pass the redeemed group back.
    header.didClickExpandBtnBlock = [&](const HLRedeemGroupRef &g) { taps += g == redeemed; };
    header.didClickExpandBtn();
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(redeemed->isExpand) << "the header changes nothing itself";
}

// The prompt shows until a ticket is configured, and configuring std::nullopt restores it and
// empties every info line.
TEST_F(RedeemRows, TheTicketPanelShowsAPromptUntilATicketAndLeavesNoTraceOfIt) {
    HLRedeemSearchTicketView panel(QRectF(0, 0, 375, HLRedeemSearchTicketView::kHeight));
    EXPECT_EQ(panel.placeholderLabel->text(), u"请先扫门票信息或输入业主手机号"_s);
    EXPECT_FALSE(panel.placeholderLabel->isHidden());
    EXPECT_TRUE(panel.clearBtn->isHidden());
    panel.didClickClearBtn();  // no block: nothing happens

    HLRedeemTicketItem ticket = redeemtest::ticket();
    // An empty contact name leaves the name line empty, with no prefix.
    ticket.contactName.clear();
    panel.configTicket(ticket);
    EXPECT_TRUE(panel.infoNameLabel->text().isEmpty());
    EXPECT_EQ(panel.infoTicketLabel->text(), u"票号:T20240501"_s);
    EXPECT_EQ(panel.infoTelLabel->text(), u"手机号:13800138000"_s);
    EXPECT_FALSE(panel.clearBtn->isHidden());
    EXPECT_TRUE(panel.placeholderLabel->isHidden());
    EXPECT_TRUE(panel.placehodlerView->isHidden());
    EXPECT_TRUE(panel.infoTicketLabel->adjustsFontSizeToFitWidth()) << "a long number shrinks, never widens";

    panel.configTicket(std::nullopt);
    for (platform::Label *line : {panel.infoNameLabel, panel.infoTicketLabel, panel.infoTelLabel})
        EXPECT_TRUE(line->text().isEmpty());
    EXPECT_TRUE(panel.clearBtn->isHidden());
    EXPECT_FALSE(panel.placeholderLabel->isHidden());
}

}  // namespace
