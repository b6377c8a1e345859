/*
 * Builds OVCheckTkResultHead directly from a made-up shared record, at the width the device
 * profile reports and the height headerHeight gives, and checks its layout and contents. record()
 * fills fixed contact, fair and price fields and adds history entries, each an hour older than the
 * one before. make() deletes the previous head before building the next, so loops over cases keep
 * one head on the window. Tests cover where the four rows and the history box sit, the gift card,
 * banner and tip images, refund icons, ticket images, narrow and wide layouts, the history list,
 * and that server text is not read as markup.
 */
#include "tickets/OVCheckTkResultHead.h"

#include "platform/device/DeviceInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "support/AppFixture.h"
#include "tickets/OVCTRecordCell.h"
#include "tickets/OVCheckTicketResultVC.h"
#include "tickets/OVCheckTkDisplayCellView.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

std::shared_ptr<OVCheckTicketResultModel> record(const QString &gifts = u"0"_s, int history = 0) {
    auto result = std::make_shared<OVCheckTicketResultModel>();
    result->ticket_num = u"SH20241012001"_s;
    result->contacts_name = u"李娜"_s;
    result->contacts_mobile = u"13812345678"_s;
    result->fair_name = u"2024上海秋季家博会"_s;
    result->ticket_price = u"30"_s;
    result->ticket_state = u"1"_s;
    result->contacts_state = u"0"_s;
    // The gift count is text as received. Among the cases, only "3" and "2" build a gift card;
    // "0", "" and "abc" do not.
    result->gift_num = gifts;
    for (int i = 0; i < history; ++i) {
        OVCheckTicketHistoryModel entry;
        // Ids counting up from 100 keep the entries distinct.
        entry.mId = QString::number(100 + i);
        // 2024-10-12 11:00 in Shanghai, one hour earlier for each older entry.
        entry.c_time = QString::number(1728702000 - 3600 * i);
        result->history_list.append(entry);
    }
    return result;
}

class ResultHead : public orvotest::AppFixture {
protected:
    void TearDown() override {
        // useScreenWidth changes the shared device profile, so it is reset before the next test.
        platform::DeviceInfo::resetProfile();
        AppFixture::TearDown();
    }
    void useScreenWidth(double width) {
        platform::DeviceProfile profile = platform::DeviceInfo::profile();
        // The 320 width gets a 568 height; any other width gets 812.
        profile.screenSize = QSizeF(width, width == 320 ? 568 : 812);
        platform::DeviceInfo::setProfile(profile);
    }
    OVCheckTkResultHead *make(const std::shared_ptr<OVCheckTicketResultModel> &result) {
        const double width = platform::DeviceInfo::screenSize().width();
        // head is a QPointer: it is null if the last head is already gone, and deleting null does
        // nothing.
        delete head;
        head = new OVCheckTkResultHead(QRectF(0, 0, width, OVCheckTicketResultVC::headerHeight(*result)),
                                       result, window.get());
        ui.flush();
        return head;
    }

    QPointer<OVCheckTkResultHead> head;
};

TEST_F(ResultHead, RowsStartUnderTheGiftCardOnlyWhenGiftsWait) {
    const struct {
        QString gifts;
        int history;
        double firstRow;
        double box;
    } cases[] = {
        {u"0"_s, 0, 74, 58},  {u"0"_s, 1, 74, 58},   {u"0"_s, 4, 74, 133},  {u"0"_s, 7, 74, 133},
        {u"3"_s, 0, 152, 58}, {u"3"_s, 1, 152, 58},  {u"3"_s, 4, 152, 133}, {u"3"_s, 7, 152, 133},
        {u""_s, 0, 74, 58},   {u"abc"_s, 2, 74, 83},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.gifts.toStdString() << " gifts, " << c.history << " entries");
        OVCheckTkResultHead *h = make(record(c.gifts, c.history));
        ASSERT_EQ(h->rows.size(), 4);
        // Rows are 65 high and stacked, so the four span 260 and the history box starts at
        // firstRow + 260.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(h->rows[i]->frame(), QRectF(0, c.firstRow + 65 * i, 375, 65));
        // The gift card exists only when rows start at 152, which is 78 below the usual 74.
        EXPECT_EQ(h->giftView != nullptr, c.firstRow == 152);
        EXPECT_EQ(h->historyBox->frame().top(), c.firstRow + 260);
        // The box is 58 high when empty, 25 per entry plus 33 up to four entries, and 133 beyond
        // that. For example, 2 entries give 83.
        const double expectedBox = c.history == 0 ? 58 : c.history <= 4 ? 25 * c.history + 33 : 133;
        EXPECT_EQ(h->historyBox->frame().height(), expectedBox);
    }
}

TEST_F(ResultHead, TheGiftCardCountsTheGiftsAndHandsTheTapOn) {
    OVCheckTkResultHead *h = make(record(u"3"_s));
    EXPECT_EQ(h->giftCountLabel->text(), u"(礼品3个，待领取)"_s);
    EXPECT_EQ(h->giftHintLabel->text(), u"该业主有参与哈洛活动的礼品"_s);
    EXPECT_EQ(h->giftHintLabel->frame(), QRectF(105, 10, 235, 25));
    EXPECT_EQ(h->getGiftBtn->frame(), QRectF(263, 38, 70, 20));
    // A tap with no block set must pass quietly. The count below shows the block then runs once
    // per tap.
    ui.tap(h->getGiftBtn);  // no block: nothing happens
    int taps = 0;
    h->didClickGetTicketBlock = [&] { ++taps; };
    ui.tap(h->getGiftBtn);
    EXPECT_EQ(taps, 1);
}

TEST_F(ResultHead, BannerByCheckAndStanding) {
    const struct {
        QString ticketState, contactsState, banner, tip;
        // A ticket_state of "1" passes: contacts_state 1001 to 1004 gives the warning banner with
        // its own tip, and "0" or empty gives success. Any other ticket_state is an error, which
        // ignores the standing and alone brings the reason button.
        bool reasonButton;
    } cases[] = {
        {u"1"_s, u"1003"_s, u"OV_CT_TopState_Warning"_s, u"OV_CT_TopTip_Businesse"_s, false},
        {u"1"_s, u"1001"_s, u"OV_CT_TopState_Warning"_s, u"OV_CT_TopTip_Student"_s, false},
        {u"1"_s, u"1002"_s, u"OV_CT_TopState_Warning"_s, u"OV_CT_TopTip_Warning"_s, false},
        {u"1"_s, u"1004"_s, u"OV_CT_TopState_Warning"_s, u"OV_CT_TopTip_Black"_s, false},
        {u"1"_s, u"0"_s, u"OV_CT_TopState_Success"_s, u"OV_CT_TopTip_Success"_s, false},
        {u"1"_s, u""_s, u"OV_CT_TopState_Success"_s, u"OV_CT_TopTip_Success"_s, false},
        {u"2"_s, u"0"_s, u"OV_CT_TopState_Error"_s, u"OV_CT_TopTip_Error"_s, true},
        {u"2"_s, u"1003"_s, u"OV_CT_TopState_Error"_s, u"OV_CT_TopTip_Error"_s, true},
        {u""_s, u"0"_s, u"OV_CT_TopState_Error"_s, u"OV_CT_TopTip_Error"_s, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ticketState.toStdString() + " / " + c.contactsState.toStdString());
        auto result = record();
        result->ticket_state = c.ticketState;
        result->contacts_state = c.contactsState;
        OVCheckTkResultHead *h = make(result);
        EXPECT_EQ(h->bannerImageName, c.banner);
        EXPECT_EQ(h->tipImageName, c.tip);
        EXPECT_EQ(h->errorBtn != nullptr, c.reasonButton);
        EXPECT_EQ(ui.showsText(u"查看原因"_s), c.reasonButton);
    }
}

TEST_F(ResultHead, RefundIconOnlyForTheFourKnownTexts) {
    for (const QString &refund : {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u""_s, u"01"_s}) {
        SCOPED_TRACE(refund.toStdString());
        auto result = record();
        result->refund_deposit = refund;
        OVCheckTkResultHead *h = make(result);
        // Known means exactly one character from "1" to "4"; "5", "" and "01" get no icon and no
        // image view.
        const bool known = refund.size() == 1 && refund >= u"1"_s && refund <= u"4"_s;
        EXPECT_EQ(h->rows[0]->rightImageName, known ? u"icon_refund_tips"_s + refund : QString());
        EXPECT_EQ(h->rows[0]->rightImage != nullptr, known);
    }
}

TEST_F(ResultHead, TicketImageAndPriceTag) {
    auto result = record();
    result->fairtype_id = u"1"_s;
    // fairtype_id 1 and 2 pick different ticket images.
    EXPECT_EQ(make(result)->rows[0]->indicatorImageName, u"OV_CT_Ticket_Shopping"_s);
    result->fairtype_id = u"2"_s;
    OVCheckTkResultHead *h = make(result);
    EXPECT_EQ(h->rows[0]->indicatorImageName, u"OV_CT_Ticket_Widding"_s);
    EXPECT_EQ(h->rows[2]->rightImageName, u"OV_CT_TicketPriceBg"_s);
    EXPECT_EQ(h->rows[2]->rightContentLabel->text(), u"30"_s);
    // The price label sits inside the price tag image.
    EXPECT_EQ(h->rows[2]->rightContentLabel->parentWidget(), h->rows[2]->rightImage);
    EXPECT_EQ(h->rows[3]->bottomLineView, nullptr);
    // The last row draws no bottom line; the first row does.
    EXPECT_NE(h->rows[0]->bottomLineView, nullptr);
}

TEST_F(ResultHead, NarrowAndWideScreensPlaceTheButtonsApart) {
    const struct {
        double width;
        double reasonX, tipX, hintX, hintWidth;
        int fontSize;
    } cases[] = {{320, 250, 32, 80, 200, 13}, {375, 290, 79.5, 105, 235, 15}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        useScreenWidth(c.width);
        auto result = record(u"2"_s);
        // ticket_state "0" is an error, so the reason button exists to be measured, and gifts "2"
        // builds the gift card.
        result->ticket_state = u"0"_s;
        OVCheckTkResultHead *h = make(result);
        EXPECT_EQ(h->errorBtn->frame(), QRectF(c.reasonX, 13, 55, 36));
        EXPECT_EQ(h->tipView->frame(), QRectF(c.tipX, 3, 216, 56));
        EXPECT_EQ(h->giftHintLabel->frame(), QRectF(c.hintX, 10, c.hintWidth, 25));
        // The count label is 75 narrower than the hint above it.
        EXPECT_EQ(h->giftCountLabel->frame(), QRectF(c.hintX, 38, c.hintWidth - 75, 20));
        EXPECT_EQ(h->rows[0]->leftTitleLabel->font(), platform::Font::system(c.fontSize));
    }
}

TEST_F(ResultHead, HistoryCountsDownWithShanghaiDates) {
    auto result = record(u"0"_s, 6);
    result->history_list[2].refund_deposit_note = u"押金已退"_s;
    OVCheckTkResultHead *h = make(result);
    ASSERT_NE(h->historyTable, nullptr);
    // The table is 100 high, so four of the six 25-high rows show at once.
    EXPECT_EQ(h->historyTable->frame(), QRectF(0, 33, 345, 100));
    EXPECT_EQ(h->historyTable->indexPathsForVisibleRows().size(), 4u);
    auto *first = qobject_cast<OVCTRecordCell *>(h->historyTable->cellForRow({0, 0}));
    ASSERT_NE(first, nullptr);
    // The count runs down the list: the newest entry reads six checks, and the oldest reads one.
    EXPECT_EQ(first->ctCountLabel->text(), u"[已检6次]"_s);
    EXPECT_EQ(first->ctDateLabel->text(), u"2024-10-12 11:00"_s);
    // The refund tip is hidden for an entry with no note.
    EXPECT_TRUE(first->refundTipLabel->isHidden());
    auto *third = qobject_cast<OVCTRecordCell *>(h->historyTable->cellForRow({0, 2}));
    EXPECT_EQ(third->ctCountLabel->text(), u"[已检4次]"_s);
    EXPECT_EQ(third->refundTipLabel->text(), u"押金已退"_s);
    EXPECT_FALSE(third->refundTipLabel->isHidden());
    // Row 5 lies below the 100-high view until it is scrolled to.
    h->historyTable->scrollToRow({0, 5}, platform::TableView::ScrollPosition::Bottom);
    ui.flush();
    auto *last = qobject_cast<OVCTRecordCell *>(h->historyTable->cellForRow({0, 5}));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->ctCountLabel->text(), u"[已检1次]"_s);
    // Five entries at one hour apart take the time from 11:00 down to 06:00.
    EXPECT_EQ(last->ctDateLabel->text(), u"2024-10-12 06:00"_s);
}

TEST_F(ResultHead, AnEmptyHistorySaysSo) {
    OVCheckTkResultHead *h = make(record());
    EXPECT_EQ(h->historyTable, nullptr);
    ASSERT_NE(h->emptyHistoryLabel, nullptr);
    EXPECT_EQ(h->emptyHistoryLabel->text(), u"无检票记录"_s);
    // The empty label takes the table's place at 33, and its 25 height makes the 58-high box.
    EXPECT_EQ(h->emptyHistoryLabel->frame(), QRectF(0, 33, 345, 25));
}

// Server texts are shown as typed, never read as markup.
TEST_F(ResultHead, ServerTextsShowAsTyped) {
    auto result = record();
    result->contacts_name = u"<b>x</b>"_s;
    result->fair_name = u"<i>秋季</i>&amp;"_s;
    OVCheckTkResultHead *h = make(result);
    EXPECT_EQ(h->rows[0]->leftContentLabel->text(), u"<b>x</b>"_s);
    EXPECT_FALSE(h->rows[0]->leftContentLabel->attributedText().has_value());
    platform::Label justX(u"x"_s);
    justX.setFont(h->rows[0]->leftContentLabel->font());
    // The text draws wider than four x's, so the tags are drawn as characters rather than applied.
    EXPECT_GT(h->rows[0]->leftContentLabel->intrinsicContentSize().width(),
              4 * justX.intrinsicContentSize().width())
        << "the tags are drawn, not applied";
    EXPECT_EQ(h->rows[3]->leftContentLabel->text(), u"<i>秋季</i>&amp;"_s);
}

}  // namespace
