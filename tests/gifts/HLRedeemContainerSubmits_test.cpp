// One tap, one request on the redemption screen, on the data the staff member saw: a commit keeps what
// comes in while it is out, each action that changes the server sends once until its reply, a new ticket
// asks before it wipes IOU gifts, and a reply that cannot be read is a failure that changes nothing.
#include "RedeemScreenFixture.h"

#include "gifts/HLInputAlertCell.h"
#include "gifts/HLInputAlertController.h"
#include "gifts/HLRedeemBrandListController.h"
#include "gifts/HLRedeemBrandListItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "support/SentRequests.h"
#include "support/UnreadableReplies.h"
#include "uikit/OVAlertView.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace redeemscreen;
using orvotest::failure;
using orvotest::FakeReply;
using orvotest::ok;

namespace {

// The question a new ticket or phone number must raise while entries are listed; asked() waits for
// it, and the tests answer with 确定 to go on or 取消 to keep the old ticket.
const QString kReplaceQuestion = u"切换会清空当前已有数据，您确认切换？"_s;
const QString kSetOrderPrice = kPrefix + u"set_order_price"_s;
const QString kNote = kPrefix + u"set_tickets_duijiang_note"_s;
// The message the refusal replies carry; the tests know a refusal reached the screen when the
// shown notice equals this text.
const QString kRefused = u"库存不足，请稍后再试"_s;
// The notice the screen is expected to show for every reply from unreadableReplies(); the server
// never sends this text, so seeing it means the screen produced its own failure message.
const QString kUnreadable = u"请求失败，请稍后重试"_s;
// An order number other than the fixture's kOrder, so its look-up is a new order and not the one
// already listed.
const QString kOrder2 = u"10241012002"_s;

// Adds to the fixture the steps that bring the screen to the state a given action needs: an IOU
// gift listed, the amounts card filled, the note card open.
class RedeemSubmits : public RedeemScreenFixture {
protected:
    // 换欠条 with a ticket and its IOU gift.
    void openWithAnIOU() {
        // The reply is set before open(), so the IOU gifts request that follows the typed ticket
        // is answered at once with one gift whose count is 2.
        server.reply(kIOUGifts, ok(QJsonArray{QJsonObject{
                                    {"bar_code", "6901234511"}, {"gift_name", "电饭煲"}, {"gifts_count", "2"}}}));
        open();
        tab(4);
        type(kTicket);
        // Waits for exactly one IOU gifts request and for list index 8 to hold that gift; later
        // tests read the same index as the IOU count.
        ASSERT_TRUE(answered(kIOUGifts, 1, [&] { return entries(list(), 8) == 1; }));
        settle(2.1);
    }
    // Needs both a current OVAlertView and the visible question, so the same text shown without an
    // alert does not count; nodiscard makes callers check the result.
    [[nodiscard]] bool asked(const QString &question) {
        return waitFor([&] { return OVAlertView::currentAlertView() && ui.showsText(question); });
    }
    // The amount card of an open order, with a paid amount and an unknown order amount.
    void fillAmounts() {
        // The caller must already have looked up an open order; the card appears only after that
        // reply.
        ASSERT_TRUE(waitFor([&] { return screen->currentAlert() != nullptr; }));
        ui.type(screen->payInputTextField(), u"100"_s);
        // Paid amount 100 and the order amount marked unknown is enough to enable the confirm
        // button, which is asserted so a wrong fill fails here and not as a missing request later.
        ui.tap(screen->unKnowBtn());
        settle(0.3);
        ASSERT_TRUE(screen->orderInputRightBtn()->isEnabled());
    }
    HLInputAlertController *openNoteCard() {
        // Two choices are set straight on the screen and the card is opened by calling
        // displayUpdateInfoAlert, not through a server reply; row 0 is then chosen so that done
        // has a choice to send.
        screen->duijiangNoteList = QJsonArray{u"朋友介绍"_s, u"户外广告"_s};
        screen->displayUpdateInfoAlert();
        settle(0.5);
        // If no card is presented this returns nullptr, and the caller's QPointer stays null.
        auto *card = presented<HLInputAlertController>();
        if (card) ui.tap(card->listTableView->cellForRow({0, 0}));
        settle(0.3);
        return card;
    }
    // The amounts card's messages show on the key window and not on a screen view, so this reads
    // the HUD there.
    QString windowNotice() const { return ui.hudText(platform::Window::keyWindow()); }
};

// ---- A commit keeps its inputs

TEST_F(RedeemSubmits, ACodeTypedOrScannedDuringAHeldCommitIsKeptForAfterIt) {
    ASSERT_NO_FATAL_FAILURE(openWithAnOrder());
    server.reply(kExchange, held(ok()));
    // Counted before the tap, because openWithAnOrder may already have sent exchange calls.
    const int sent = server.count(kExchange);
    commit();
    ASSERT_TRUE(waitFor([&] { return server.count(kExchange) == sent + 1; }));

    // Both inputs arrive while the commit's reply is held: the typed gift must stay in the field
    // and the scanned ticket must be dropped.
    type(kGift);
    EXPECT_TRUE(scan(kTicket2));
    settle(0.5);
    EXPECT_TRUE(orvotest::nothingSent(server, kGiftInfo)) << "the typed gift waits";
    // The 1 is the ticket look-up made while opening with an order; the scanned second ticket adds
    // none.
    EXPECT_TRUE(orvotest::nothingMoreSent(server, kFindTicket, 1)) << "the scanned ticket is not taken";
    EXPECT_EQ(screen->searchTextField()->text(), kGift);

    server.release();
    ASSERT_TRUE(waitFor([&] { return ui.showsText(u"兑奖成功"_s); }));
    // Once the commit succeeds, its ticket and entries are gone, but the typed gift remains for
    // the next redemption.
    EXPECT_FALSE(list()->ticketInputed()) << "what was committed is cleared";
    EXPECT_EQ(screen->searchTextField()->text(), kGift) << "the typed gift is still there for the next ticket";
}

TEST_F(RedeemSubmits, ATabTappedDuringAHeldCommitStaysSoTheAlertsAreTheCommits) {
    const struct {
        int announceState;
        QString shown;
    } cases[] = {{1, u"是否揭奖"_s}, {0, u"兑奖成功"_s}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.announceState);
        ASSERT_NO_FATAL_FAILURE(openWithAnOrder());
        server.reply(kExchange, held(ok(QJsonObject{{"announce_state", c.announceState}})));
        const int sent = server.count(kExchange);
        commit();
        ASSERT_TRUE(waitFor([&] { return server.count(kExchange) == sent + 1; }));

        tab(3);
        // As a person would answer a question about the switch, if one came.
        if (OVAlertView::currentAlertView()) ui.tap(u"确定"_s);
        settle(0.5);
        // The tab tapped during the held commit does not switch; index 0 is still selected.
        EXPECT_EQ(screen->categoryView()->selectedIndex(), 0);

        server.release();
        ASSERT_TRUE(waitFor([&] { return ui.showsText(c.shown); }));
        if (c.announceState == 1) {
            // With announce_state 1 the screen keeps the committed ticket and order to hand to the
            // announce screen.
            EXPECT_EQ(screen->listCommitBackParamer().value(u"num"_s).toString(), kTicket);
            EXPECT_EQ(screen->listCommitBackParamer().value(u"order_num"_s).toString(), kOrder);
        }
        // Each case starts afresh: back to the root, and recorded requests cleared so the counts
        // restart at zero.
        navigation().popToRootViewController(false);
        settle(1);
        server.clearRequests();
    }
}

TEST_F(RedeemSubmits, ANewTicketOnChangeIOUAsksBeforeItWipesTheIOUGifts) {
    ASSERT_NO_FATAL_FAILURE(openWithAnIOU());
    // The reply is ready, so a missing request after 取消 shows the question came first and
    // cancelling sent nothing.
    server.reply(kFindTicket, ok(ticketJson(kTicket2)));
    type(kTicket2);
    ASSERT_TRUE(asked(kReplaceQuestion));
    ui.tap(u"取消"_s);
    settle(0.5);
    // The 1 is the first ticket's look-up from openWithAnIOU; the first ticket and its single IOU
    // gift stay.
    EXPECT_TRUE(orvotest::nothingMoreSent(server, kFindTicket, 1));
    EXPECT_EQ(list()->ticketItem->ticketNum, kTicket);
    EXPECT_EQ(entries(list(), 8), 1);
}

TEST_F(RedeemSubmits, ATicketHeldInViewIsTakenOnceWhileAnOrderIsTyped) {
    open();
    settle(2.1);
    auto hold = [&](const QString &code, double seconds) {
        // Ten frames per second: 0.2 s is two scans and 4 s is forty, so the ticket is still in
        // view well after the scanner re-arms.
        for (int frame = 0; frame < qRound(seconds * 10); ++frame) {
            scan(code);
            settle(0.1);
        }
    };
    hold(kTicket, 0.2);
    ASSERT_TRUE(answered(kFindTicket, 1, [&] { return list()->ticketInputed(); }));
    // Half an order number is typed before the ticket stays in view, so a second take of the
    // ticket would show in the field or as a replace question.
    ui.type(screen->searchTextField(), kOrder.left(6));
    hold(kTicket, 4);
    EXPECT_TRUE(orvotest::nothingMoreSent(server, kFindTicket, 1))
        << "the re-arm does not take the ticket still in view";
    EXPECT_EQ(screen->searchTextField()->text(), kOrder.left(6));
    EXPECT_EQ(OVAlertView::currentAlertView(), nullptr) << "no question about replacing the ticket";
}

// ---- One tap, one request

// Each action that changes the server and stays on show after a refusal: how to reach it, how to tap it,
// where its messages show.
struct Submit {
    // Used in SCOPED_TRACE to name the failing case.
    const char *name;
    QString method;
    // Brings a fresh screen to where tap can send the request, and sets any replies that state
    // needs.
    std::function<void()> reach;
    std::function<void()> tap;
    std::function<QString()> message;
};

TEST_F(RedeemSubmits, ARefusedActionSendsOnceMorePerDoubleTapAndNothingWhileItsReplyIsHeld) {
    // Captured by reference so the note lambdas see the card that reach opened; being a QPointer,
    // it turns null if the card is deleted, and message then returns an empty string.
    QPointer<HLInputAlertController> card;
    const Submit submits[] = {
        {"提交", kExchange, [this] { openWithAnOrder(); }, [this] { commit(); },
         [this] { return ui.hudText(list()->view()); }},
        {"order amounts", kSetOrderPrice,
         [this] {
             ASSERT_NO_FATAL_FAILURE(openWithAnOrder(orderJson(kOrder, {{"order_open", 1}})));
             type(kOrder);
             ASSERT_NO_FATAL_FAILURE(fillAmounts());
         },
         [this] { ui.tap(screen->orderInputRightBtn()); }, [this] { return windowNotice(); }},
        {"traffic-source note", kNote,
         [&] {
             open();
             ASSERT_NO_FATAL_FAILURE(enterTicket());
             card = openNoteCard();
         },
         [&] { ui.tap(card->doneBtn); }, [&] { return card ? ui.hudText(card->view()) : QString(); }},
    };
    for (const Submit &submit : submits) {
        SCOPED_TRACE(submit.name);
        submit.reach();
        server.reply(submit.method, failure(1, kRefused));
        // Counts from here: the first refused tap makes before+1, two quick taps make before+2,
        // taps while that reply is held stay at before+2, and one tap after it makes before+3.
        const int before = server.count(submit.method);
        submit.tap();
        ASSERT_TRUE(waitFor([&] { return submit.message() == kRefused; }));
        ASSERT_EQ(server.count(submit.method), before + 1);

        // Within the refusal's toast: two quick taps, then more while the reply is held.
        server.reply(submit.method, held(failure(1, kRefused)));
        settle(0.3);
        submit.tap();
        // Two taps in a row inside the first refusal's toast must send only one request.
        submit.tap();
        ASSERT_TRUE(waitFor([&] { return server.count(submit.method) == before + 2; }));
        settle(0.3);
        submit.tap();
        settle(1.2);
        // Another tap 1.5 s later, while the reply is still held, must send nothing.
        submit.tap();
        server.release();
        ASSERT_TRUE(waitFor([&] { return submit.message() == kRefused; }));
        EXPECT_EQ(server.count(submit.method), before + 2);

        settle(0.3);
        server.reply(submit.method, failure(1, kRefused));
        submit.tap();
        // After the held reply arrives, the action takes taps again.
        EXPECT_TRUE(waitFor([&] { return server.count(submit.method) == before + 3; })) << "free again after the reply";
        settle(2);
        server.release();
        navigation().popToRootViewController(false);
        settle(1);
        server.clearRequests();
    }
}

// ---- A reply that cannot be read is a failure

TEST_F(RedeemSubmits, AnUnreadableReplyToAnyCallShowsTheFailureAndKeepsEveryEntry) {
    // Every call below is tried with every reply in this list, each time from a freshly reached
    // state.
    const std::vector<orvotest::UnreadableReply> replies = orvotest::unreadableReplies();
    QPointer<HLInputAlertController> card;
    // Each call: the state before it, the method, what sends it, where its message shows.
    const Submit calls[] = {
        {"find_ticket", kFindTicket, [this] { openWithAnOrder(); },
         [this] {
             type(kTicket2);
             ASSERT_TRUE(asked(kReplaceQuestion));
             ui.tap(u"确定"_s);
         },
         [this] { return notice(); }},
        {"exchange_phone_to_ticket", kPhoneToTicket,
         [this] {
             ASSERT_NO_FATAL_FAILURE(openWithAnOrder());
             // The ticket look-up fails, so the phone number leads to the 创建 offer, whose tap
             // sends the phone-to-ticket call.
             server.reply(kFindTicket, failure(2, u"未找到门票"_s));
         },
         [this] {
             type(kPhone);
             ASSERT_TRUE(asked(kReplaceQuestion));
             ui.tap(u"确定"_s);
             ASSERT_TRUE(waitFor([&] { return ui.showsText(u"创建"_s); }));
             ui.tap(u"创建"_s);
         },
         [this] { return notice(); }},
        {"get_ious_gifts", kIOUGifts, [this] { openWithAnIOU(); },
         [this] {
             type(kTicket2);
             ASSERT_TRUE(asked(kReplaceQuestion));
             ui.tap(u"确定"_s);
         },
         [this] { return notice(); }},
        {"get_order_brand_info", kOrderInfo, [this] { openWithAnOrder(); }, [this] { type(kOrder2); },
         [this] { return notice(); }},
        {"get_gifts_info", kGiftInfo, [this] { openWithAnOrder(); }, [this] { type(kGift); },
         [this] { return notice(); }},
        {"set_unofficial_order", kBind,
         [this] {
             ASSERT_NO_FATAL_FAILURE(openWithAnOrder());
             // Order type 1 with brand id 0 sends the screen to the brand list; the empty brand
             // name list is answered so that screen settles.
             server.reply(kOrderInfo,
                          ok(orderJson(kOrder2, {{"order_type", 1}, {"brand_id", "0"}, {"brand_name", ""}})));
             server.reply(kPrefix + u"jp_brandname"_s, ok(QJsonArray()));
             type(kOrder2);
             ASSERT_TRUE(waitFor([&] { return top<HLRedeemBrandListController>() != nullptr; }));
             settle(1);
         },
         [this] {
             HLRedeemBrandListItem brand;
             brand.brandId = u"408"_s;
             brand.brandName = u"方太厨电"_s;
             top<HLRedeemBrandListController>()->reqForBind(brand);
         },
         [this] {
             // Empty once the brand list has left, so a vanished brand list fails the wait instead
             // of crashing.
             auto *brands = top<HLRedeemBrandListController>();
             return brands ? ui.hudText(brands->view()) : QString();
         }},
        {"set_order_price", kSetOrderPrice,
         [this] {
             ASSERT_NO_FATAL_FAILURE(openWithAnOrder(orderJson(kOrder, {{"order_open", 1}})));
             type(kOrder);
             ASSERT_NO_FATAL_FAILURE(fillAmounts());
         },
         [this] { ui.tap(screen->orderInputRightBtn()); }, [this] { return windowNotice(); }},
        {"commit", kExchange, [this] { openWithAnOrder(); }, [this] { commit(); },
         [this] { return ui.hudText(list()->view()); }},
        {"set_tickets_duijiang_note", kNote,
         [&] {
             ASSERT_NO_FATAL_FAILURE(openWithAnOrder());
             card = openNoteCard();
         },
         [&] { ui.tap(card->doneBtn); }, [&] { return card ? ui.hudText(card->view()) : QString(); }},
    };
    for (const Submit &call : calls) {
        for (const auto &reply : replies) {
            SCOPED_TRACE(std::string(call.name) + ", " + reply.name);
            call.reach();
            // A snapshot of the ticket and of the order, IOU and gift counts, compared after the
            // failure to show nothing changed.
            const QString ticket = list()->ticketItem ? list()->ticketItem->ticketNum : QString();
            const int orders = entries(list(), 0), ious = entries(list(), 8), gifts = entries(list(), 2);
            const int before = server.count(call.method);
            server.reply(call.method, reply.reply);
            call.tap();
            // Both parts are needed: a new request for this method and the failure notice, so an
            // earlier notice cannot pass.
            ASSERT_TRUE(waitFor([&] { return server.count(call.method) > before && call.message() == kUnreadable; }));
            settle(0.1);
            EXPECT_EQ(list()->ticketItem ? list()->ticketItem->ticketNum : QString(), ticket);
            EXPECT_EQ(entries(list(), 0), orders);
            EXPECT_EQ(entries(list(), 8), ious);
            EXPECT_EQ(entries(list(), 2), gifts);
            EXPECT_FALSE(ui.showsText(u"兑奖成功"_s));
            // The actions that show their own card or screen must keep it after the failure, so
            // the staff member can retry.
            if (call.method == kSetOrderPrice) {
                EXPECT_NE(screen->currentAlert(), nullptr) << "the card stays";
            }
            if (call.method == kNote) {
                EXPECT_EQ(presented<HLInputAlertController>(), card.data()) << "the card stays";
            }
            if (call.method == kBind) {
                EXPECT_NE(top<HLRedeemBrandListController>(), nullptr) << "the brands stay";
            }

            // Any card still presented is closed before popping, so the next case opens on a clean
            // navigation stack.
            if (auto *shown = presented<platform::ViewController>()) shown->dismissViewController(false);
            navigation().popToRootViewController(false);
            settle(2);
            server.clearRequests();
            // Restores a readable ticket reply, which the find_ticket case and the phone case
            // replaced, so the next reach can open with an order.
            server.reply(kFindTicket, ok(ticketJson()));
        }
    }
}

TEST_F(RedeemSubmits, AnUnreadableFairOrAnnounceListShowsTheFailure) {
    // An HTML page where JSON is expected; the fair list and the announce list are both given it.
    const FakeReply page = FakeReply::page("<html><body>维护中</body></html>");
    server.reply(kFairList, page);
    open(0, {}, false);
    ASSERT_TRUE(waitFor([&] { return notice() == kUnreadable; }));
    // No fairs are kept from the unreadable list.
    EXPECT_TRUE(screen->fairIds().isEmpty());
    navigation().popToRootViewController(false);
    settle(2);

    server.reply(kAnnounceList, page);
    // The announce screen is built here with the ticket and order parameters that a commit would
    // pass, so its list is requested without a commit first.
    screen = new HLRedeemContainerController(HLRedeemContainerController::Announce,
                                             {{u"num"_s, kTicket}, {u"order_num"_s, kOrder}});
    navigation().pushViewController(screen, false);
    ASSERT_TRUE(waitFor([&] { return notice() == kUnreadable; }));
    // The unreadable announce list leaves list 6 with no orders.
    EXPECT_EQ(screen->listCtl(6)->listOrderCount(), 0);
}

}  // namespace
