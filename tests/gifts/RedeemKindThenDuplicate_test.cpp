// The gift-kind question answers by closing itself, animated, and asks at once whether a gift already listed
// is a second piece: that question is the redemption screen's, asked while the first one goes, and its answer
// lets the scanner read again.
#include "RedeemScreenFixture.h"
#include "uikit/OVAlertView.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace redeemscreen;

namespace {

const QString kDuplicateQuestion = u"该礼品已有，您是继续录入还是误扫？"_s;

class RedeemKindThenDuplicate : public RedeemScreenFixture {};

TEST_F(RedeemKindThenDuplicate, TheDuplicateQuestionIsAskedAndItsAnswerReArmsTheScanner) {
    const struct {
        const char *name;
        int tab;
        QString kind;
        quint64 group;
    } cases[] = {
        {"退单", 5, u"原礼品"_s, 10},
    };
    const QString order = u"10241012003"_s;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        server.reply(kOrderInfo, orvotest::ok(orderJson(order)));
        open();
        tab(c.tab);
        ASSERT_NO_FATAL_FAILURE(enterTicket());
        if (c.tab == 5) {
            type(order);
            ASSERT_TRUE(answered(kOrderInfo, 1, [&] { return list()->listOrderCount() == 1; }));
            settle(2.1);
        }
        for (int read = 1; read <= 2; ++read) {
            type(kGift);
            ASSERT_TRUE(answered(kGiftInfo, read, [&] { return screen->currentAlert() != nullptr; }));
            settle(0.5);
            ui.tap(c.kind);
            settle(1);
        }
        ASSERT_TRUE(OVAlertView::currentAlertView() && OVAlertView::currentAlertView()->isVisible())
            << "the duplicate question stays";
        EXPECT_TRUE(ui.showsText(kDuplicateQuestion));
        ui.tap(u"继续录入"_s);
        settle(0.5);
        EXPECT_EQ(pieces(list(), c.group), 2) << "the second piece";
        settle(2.1);
        EXPECT_TRUE(screen->enalbeScanRusultForDelay());
        type(kGift);
        EXPECT_TRUE(answered(kGiftInfo, 3)) << "the scanner reads again";
        settle(0.5);
        navigation().popToRootViewController(false);
        settle(1);
    }
}

}  // namespace
