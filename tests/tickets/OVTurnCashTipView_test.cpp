/*
 * Tests the panel that offers to turn a ticket into cash. Each test lays the panel over a shown
 * screen through place(), fills it with configTitle and then checks its labels, its layout or its
 * two button blocks. configTitle takes the title, phone, amount, description and ticket number in
 * that order, and only the last call counts. The ticket number goes to the finish block and is
 * never put on screen.
 */
#include "tickets/OVTurnCashTipView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "support/AppFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class TurnCashPanel : public orvotest::AppFixture {
protected:
    // Pins a new panel to all four edges of a newly shown screen's view, then lets layout run for
    // 0.1 s so frames are final before a test measures them.
    OVTurnCashTipView *place() {
        auto *screen = show(new platform::ViewController);
        auto *panel = new OVTurnCashTipView();
        screen->view()->addSubview(panel);
        platform::ConstraintMaker::make(panel).edges(screen->view()->anchors());
        settle(0.1);
        return panel;
    }
};

// With both blocks left unset, tapping either button must not crash the panel or hide it. The same
// test pins the layout: a card 266 high, inset 28 on each side, and two buttons of equal width,
// each 45 high.
TEST_F(TurnCashPanel, WithoutBlocksTheButtonsDoNothing) {
    OVTurnCashTipView *panel = place();
    panel->configTitle(u"2024上海秋季家博会"_s, u"13812345678"_s, u"30"_s, u"门票余额可转现金"_s, u"T-88"_s);
    ui.tap(panel->cancelBtn);
    ui.tap(panel->finishBtn);
    settle(0.1);
    EXPECT_TRUE(panel->isVisible());
    // The amount gets a ¥ prefix, so the "30" passed to configTitle reads as ¥30.
    EXPECT_EQ(panel->moneyLabel->text(), u"¥30"_s);
    const QRectF card = panel->containerView->frame();
    EXPECT_DOUBLE_EQ(card.height(), 266);
    EXPECT_DOUBLE_EQ(card.left(), 28);
    EXPECT_DOUBLE_EQ(panel->width() - card.right(), 28);
    EXPECT_DOUBLE_EQ(panel->cancelBtn->frame().width(), panel->finishBtn->frame().width());
    EXPECT_DOUBLE_EQ(panel->cancelBtn->frame().height(), 45);
}

// The second configTitle call must fully replace the first, including the ticket number handed to
// the finish block.
TEST_F(TurnCashPanel, HandsBackTheLastTicketNumberNeverTheShownText) {
    OVTurnCashTipView *panel = place();
    QStringList handed;
    int cancelled = 0;
    panel->didClickFinishBtnBlock = [&](const QString &number) { handed.append(number); };
    panel->didClickCancelBtnBlock = [&] { ++cancelled; };
    panel->configTitle(u"A"_s, u"13800000000"_s, u"10"_s, u"x"_s, u"T-1"_s);
    panel->configTitle(u"B"_s, u"13900000000"_s, u"20"_s, u"y"_s, u"T-2"_s);
    EXPECT_EQ(panel->titleLabel->text(), u"B"_s);
    EXPECT_EQ(panel->phoneLabel->text(), u"13900000000"_s);
    EXPECT_EQ(panel->descLabel->text(), u"y"_s);
    EXPECT_FALSE(ui.showsText(u"T-2"_s)) << "the ticket number is never shown";
    // Taps go by the buttons' visible titles, which also checks which title belongs to which
    // block.
    ui.tap(u"转现金"_s);
    ui.tap(u"取消"_s);
    // Exactly one value: each tap calls the finish block once, with the ticket number from the
    // second call.
    EXPECT_EQ(handed, QStringList{u"T-2"_s});
    EXPECT_EQ(cancelled, 1);
}

TEST_F(TurnCashPanel, TheSignIsSmallAndAnEmptyAmountShowsItAlone) {
    OVTurnCashTipView *panel = place();
    // An empty amount still yields an attributed text, holding the sign alone.
    panel->configTitle(u"A"_s, u"1"_s, QString(), u"x"_s, u"T-1"_s);
    const std::optional<platform::AttributedString> &amount = panel->moneyLabel->attributedText();
    ASSERT_TRUE(amount);
    EXPECT_EQ(amount->string(), u"¥"_s);
    const std::optional<QFont> sign = amount->attributesAt(0).font;
    ASSERT_TRUE(sign);
    EXPECT_TRUE(sign->bold());
    // The sign's run is compared by point size with bold system 21 from the platform font helper.
    EXPECT_EQ(sign->pointSizeF(), platform::Font::boldSystem(21).pointSizeF());
    panel->configTitle(u"A"_s, u"1"_s, u"128.5"_s, u"x"_s, u"T-1"_s);
    // Index 1 is the first figure of 128.5. It has no font attribute of its own, so it falls back
    // to the label font checked next.
    EXPECT_FALSE(panel->moneyLabel->attributedText()->attributesAt(1).font) << "the figures keep bold 49";
    EXPECT_EQ(panel->moneyLabel->font().pointSizeF(), platform::Font::boldSystem(49).pointSizeF());
}

}  // namespace
