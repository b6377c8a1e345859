/*
 * Tests the refund-deposit tip panel. The fixture places the panel in a shown screen at width 275,
 * using the height the panel asks for, and builds ticket models that differ only in number and
 * fair type. configTicket fills the labels and picks the ticket image from the fair type's leading
 * integer. The refund and keep buttons pass the refund flag, barCode and the last configured
 * ticket to opreateHandle, and the panel stays visible afterwards.
 */
#include "tickets/OVRefundDepositTipView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "support/AppFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class RefundPanel : public orvotest::AppFixture {
protected:
    // Lays the panel out at x 50, y 100 with the height fittingHeight reports for a width of 275.
    // It then settles for 0.1 s so the geometry checks read final frames.
    OVRefundDepositTipView *place() {
        auto *screen = show(new platform::ViewController);
        auto *panel = new OVRefundDepositTipView();
        screen->view()->addSubview(panel);
        panel->setFrame(QRectF(50, 100, 275, panel->fittingHeight(275)));
        settle(0.1);
        return panel;
    }
    // Contact, price and fair name are the same for every ticket, so the number tells which ticket
    // reached the handler.
    static std::shared_ptr<OVCheckTicketResultModel> ticket(const QString &number, const QString &fairType) {
        auto made = std::make_shared<OVCheckTicketResultModel>();
        made->ticket_num = number;
        made->contacts_name = u"陈静"_s;
        made->contacts_mobile = u"13600003333"_s;
        made->ticket_price = u"50"_s;
        made->fair_name = u"2024上海秋季家博会"_s;
        made->fairtype_id = fairType;
        return made;
    }
};

TEST_F(RefundPanel, ShowsTheTicketAndHandsBackTheLastRecordAndCode) {
    OVRefundDepositTipView *panel = place();
    EXPECT_GT(panel->height(), 200) << "the rows set the height";
    // Taps made before any handler is set must neither crash nor hide the panel.
    ui.tap(panel->refundButton);
    ui.tap(panel->keepButton);
    EXPECT_TRUE(panel->isVisible()) << "without a handler nothing happens";

    QList<std::tuple<bool, QString, QString>> answers;
    panel->opreateHandle = [&](bool refund, const QString &code,
                               const std::shared_ptr<OVCheckTicketResultModel> &t) {
        answers.append({refund, code, t ? t->ticket_num : QString()});
    };
    panel->configTicket(ticket(u"10006"_s, u"1"_s));
    EXPECT_TRUE(panel->tipView->image().bitmap() ==
                platform::Image::named(u"OV_CT_Ticket_Shopping"_s).bitmap());
    // An empty fair type selects the other image. barCode is set apart from the ticket and reaches
    // the handler as its code argument.
    panel->configTicket(ticket(u"10008"_s, QString()));
    panel->barCode = u"10008"_s;
    settle(0.1);
    EXPECT_EQ(panel->nameLabel->text(), u"陈静"_s);
    EXPECT_EQ(panel->ticketLabel->text(), u"10008"_s);
    // The phone label joins the mobile number and the price, with the price 50 shown after the
    // number.
    EXPECT_EQ(panel->phoneLabel->text(), u"13600003333 票价50元"_s);
    EXPECT_EQ(panel->activityLabel->text(), u"2024上海秋季家博会"_s);
    EXPECT_TRUE(panel->tipView->image().bitmap() ==
                platform::Image::named(u"OV_CT_Ticket_Widding"_s).bitmap());

    ui.tap(panel->refundButton);
    ui.tap(panel->keepButton);
    // Each tap appends one tuple: true for refund and false for keep. Both carry barCode and the
    // number of the ticket configured last, 10008, not the first one, 10006.
    EXPECT_EQ(answers, (QList<std::tuple<bool, QString, QString>>{{true, u"10008"_s, u"10008"_s},
                                                                  {false, u"10008"_s, u"10008"_s}}));
    EXPECT_TRUE(panel->isVisible()) << "the owner hides it";
}

// The fair type reads as the result screen reads it: its leading integer.
TEST_F(RefundPanel, ReadsTheFairTypeByItsLeadingInteger) {
    OVRefundDepositTipView *panel = place();
    // Only a leading integer equal to 1 selects the shopping image. "1.0", " 1", "1abc" and "01"
    // all read as 1, while "11", "-1", an empty string and "abc" do not.
    const struct {
        QString fairType;
        bool shopping;
    } cases[] = {
        {u"1"_s, true},  {u"1.0"_s, true}, {u" 1"_s, true}, {u"1abc"_s, true}, {u"01"_s, true},
        {u"2"_s, false}, {u"11"_s, false}, {u""_s, false},  {u"abc"_s, false}, {u"-1"_s, false},
    };
    // One panel is reconfigured for every case, so the image has to switch both ways between
    // cases.
    for (const auto &c : cases) {
        panel->configTicket(ticket(u"10006"_s, c.fairType));
        const char *expected = c.shopping ? "OV_CT_Ticket_Shopping" : "OV_CT_Ticket_Widding";
        EXPECT_TRUE(panel->tipView->image().bitmap() ==
                    platform::Image::named(QString::fromLatin1(expected)).bitmap())
            << '"' << c.fairType.toStdString() << "\" should show " << expected;
    }
}

}  // namespace
