// Where a button of an alert, question or sheet opens the next question, waiting message or screen, the next
// one is asked and stays until it is answered, and its answer does its work (files the gift, re-arms the
// scanner, leaves the screen). Each row drives the real screens as the staff member does: the first
// question, its button, the first question's leaving animation on the virtual clock, then the next step.
#include "RedeemScreenFixture.h"

#include "account/GeneralProperty.h"
#include "account/OVUser.h"
#include "gifts/HLInputAlertCell.h"
#include "gifts/HLInputAlertController.h"
#include "gifts/HLRedeemBrandListController.h"
#include "home/OVSetMainVC.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"
#include "push/HLMessageParserManager.h"
#include "tickets/OVPayTicketMoneyVC.h"
#include "uikit/OVAlertView.h"
#include "uikit/OVRootSwitcher.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace redeemscreen;

namespace {

const QString kDuplicateQuestion = u"该礼品已有，您是继续录入还是误扫？"_s;
const QString kNote = u"harlo.erp.apporderprize.set_tickets_duijiang_note"_s;
const QString kSignOut = u"login_out"_s;
const QString kPrepay = u"harlo.erp.appticket.owner_prepay"_s;
const QString kPayState = u"harlo.erp.appticket.get_order_pay_state"_s;
const QString kCancel = u"harlo.erp.super.super_cancel_pay"_s;

class AlertChains;

// One path: what brings the first question up, the button tapped on it, what must be up after its leaving
// animation (and still up a second later), how the person answers that, and what the answer must have done.
struct Chain {
    const char *name;
    std::function<void(AlertChains &)> open;
    QString button;
    std::function<bool(AlertChains &)> next;
    std::function<void(AlertChains &)> answer;
    std::function<bool(AlertChains &)> done;
};

class AlertChains : public RedeemScreenFixture, public ::testing::WithParamInterface<Chain> {
public:
    // The rows drive the fixture's own helpers.
    using RedeemScreenFixture::answered;
    using RedeemScreenFixture::commit;
    using RedeemScreenFixture::enterTicket;
    using RedeemScreenFixture::entries;
    using RedeemScreenFixture::home;
    using RedeemScreenFixture::list;
    using RedeemScreenFixture::navigation;
    using RedeemScreenFixture::open;
    using RedeemScreenFixture::openWithAnOrder;
    using RedeemScreenFixture::pieces;
    using RedeemScreenFixture::presented;
    using RedeemScreenFixture::screen;
    using RedeemScreenFixture::server;
    using RedeemScreenFixture::settle;
    using RedeemScreenFixture::top;
    using RedeemScreenFixture::type;
    using RedeemScreenFixture::ui;
    using RedeemScreenFixture::waitFor;

    // ---- Redemption

    void openOnTab(int index, int noteState = 0, const QJsonArray &notes = {}) {
        open(noteState, notes);
        if (index > 0) tab(index);
    }
    void enterOrder() {
        const int before = server.count(kOrderInfo);
        type(kOrder);
        ASSERT_TRUE(answered(kOrderInfo, before + 1, [&] { return list()->listOrderCount() > 0; }));
        settle(2.1);
    }
    // The gift read on 换奖 or 退单: its kind is asked.
    void readGiftAskingItsKind() {
        const int before = server.count(kGiftInfo);
        type(kGift);
        ASSERT_TRUE(answered(kGiftInfo, before + 1, [&] { return screen->currentAlert() != nullptr; }));
        settle(0.5);
        ASSERT_TRUE(ui.showsText(u"当前扫描的是不粘锅套装\n请选择礼品类别"_s));
    }
    // The gift filed once under the button's group, then read again: its kind is asked a second time.
    void giftFiledThenReadAgain(int tabIndex, const QString &button) {
        openOnTab(tabIndex);
        ASSERT_NO_FATAL_FAILURE(enterTicket());
        if (tabIndex == 5) ASSERT_NO_FATAL_FAILURE(enterOrder());
        ASSERT_NO_FATAL_FAILURE(readGiftAskingItsKind());
        ui.tap(button);
        settle(2.5);
        ASSERT_FALSE(OVAlertView::currentAlertView()) << "the first piece is filed without a question";
        ASSERT_NO_FATAL_FAILURE(readGiftAskingItsKind());
    }
    bool asked(const QString &question) const {
        const OVAlertView *alert = OVAlertView::currentAlertView();
        return alert && alert->isVisible() && ui.showsText(question);
    }
    // The scanner takes codes again once its 2 s re-arm has run.
    bool rearmed() {
        settle(2.1);
        return screen->enalbeScanRusultForDelay() && screen->enalbeScanRusultForAlert();
    }
    // A commit on 兑奖 whose reply asks for the announcement (1) or not (0).
    void committed(int announceState) {
        server.reply(kExchange, orvotest::ok(QJsonObject{{"announce_state", announceState}}));
        ASSERT_NO_FATAL_FAILURE(openWithAnOrder());
        commit();
        const QString shown = announceState == 1 ? u"是否揭奖"_s : u"兑奖成功"_s;
        ASSERT_TRUE(waitFor([&] { return ui.showsText(shown); }));
        settle(0.5);
    }
    bool waiting(platform::View *view) const {
        const platform::ProgressHUD *hud = platform::ProgressHUD::HUDForView(view);
        return hud && hud->isWaiting();
    }

    // ---- Other screens, pushed over a plain home

    template <typename Screen>
    Screen *pushOverHome(Screen *next) {
        home = show(new platform::ViewController);
        navigation().pushViewController(next, false);
        settle(0.5);
        return next;
    }
    QString windowMessage() const { return ui.hudText(window.get()); }

    OVPayTicketMoneyVC *deposit = nullptr;
    int loginRoots = 0;

protected:
    void SetUp() override {
        RedeemScreenFixture::SetUp();
        savedAccount_ = orvoUser()->account;
        orvoUser()->account = u"10001"_s;
        OVRootSwitcher::setHandlers([this] { ++loginRoots; }, {});
    }
    void TearDown() override {
        server.release();
        OVRootSwitcher::setHandlers({}, {});
        orvoUser()->account = savedAccount_;
        RedeemScreenFixture::TearDown();
    }

private:
    QString savedAccount_;
};

void openDeposit(AlertChains &t) {
    t.server.reply(kPrepay,
                   orvotest::ok(QJsonObject{{"qr_code", "https://pay.example/q/123"}, {"order_id", "123"}}));
    t.server.reply(kPayState,
                   orvotest::ok(QJsonArray{QJsonObject{{"oid", "123"}, {"pay_state", 0}, {"pay_time", 0}}}));
    auto *next = new OVPayTicketMoneyVC;
    next->ticket_id = u"9001"_s;
    next->fair_id = u"88"_s;
    next->ticket_price = u"30"_s;
    next->ticket_num = u"SH20241012003"_s;
    t.deposit = t.pushOverHome(next);
    // The order is the screen's once the code's answer is in: a payment pushed before is not for it.
    ASSERT_TRUE(t.waitFor([&] { return t.deposit->oderId == u"123"_s; }));
}

const Chain kChains[] = {
    // Redemption, 退单: the gift-kind question's left button on a gift already filed under "原礼品".
    {"ChargebackOriginalGiftAsksAboutASecondPiece",
     [](AlertChains &t) { t.giftFiledThenReadAgain(5, u"原礼品"_s); }, u"原礼品"_s,
     [](AlertChains &t) { return t.asked(kDuplicateQuestion); },
     [](AlertChains &t) { t.ui.tap(u"继续录入"_s); },
     [](AlertChains &t) { return AlertChains::pieces(t.list(), 10) == 2 && t.rearmed(); }},
    // The same with "新礼品": "取消" keeps one piece and re-arms the scanner all the same.
    {"ChargebackNewGiftAsksAboutASecondPiece",
     [](AlertChains &t) { t.giftFiledThenReadAgain(5, u"新礼品"_s); }, u"新礼品"_s,
     [](AlertChains &t) { return t.asked(kDuplicateQuestion); }, [](AlertChains &t) { t.ui.tap(u"取消"_s); },
     [](AlertChains &t) { return AlertChains::pieces(t.list(), 11) == 1 && t.rearmed(); }},
    // Redemption, 换奖: the list never holds a gift there already, so the kind's button files the second
    // piece without a question, and the scanner re-arms.
    {"ChangeOldGiftIsFiledWithoutAQuestion",
     [](AlertChains &t) { t.giftFiledThenReadAgain(2, u"需更换的礼品"_s); }, u"需更换的礼品"_s,
     [](AlertChains &t) {
         return !OVAlertView::currentAlertView() && !t.screen->currentAlert() &&
                AlertChains::entries(t.list(), 6) > 0;
     },
     [](AlertChains &) {}, [](AlertChains &t) { return t.rearmed(); }},
    {"ChangeNewGiftIsFiledWithoutAQuestion",
     [](AlertChains &t) { t.giftFiledThenReadAgain(2, u"更换后的礼品"_s); }, u"更换后的礼品"_s,
     [](AlertChains &t) {
         return !OVAlertView::currentAlertView() && !t.screen->currentAlert() &&
                AlertChains::entries(t.list(), 7) > 0;
     },
     [](AlertChains &) {}, [](AlertChains &t) { return t.rearmed(); }},
    // Redemption, 兑奖: an unknown phone number; "创建" makes the ticket and opens the note chooser.
    {"UnknownPhoneCreateOpensTheNoteChooser",
     [](AlertChains &t) {
         t.server.reply(kFindTicket, orvotest::failure(2, u"未找到该手机号的门票"_s));
         t.server.reply(kPhoneToTicket, orvotest::ok(ticketJson(u"202410120009"_s)));
         t.server.reply(kNote, orvotest::ok());
         t.openOnTab(0, 1, QJsonArray{u"朋友介绍"_s, u"电视广告"_s});
         t.type(kPhone);
         ASSERT_TRUE(t.waitFor([&] { return t.asked(u"未找到该手机号的门票，是否为该手机号创建门票？"_s); }));
     },
     u"创建"_s,
     [](AlertChains &t) {
         return t.waitFor([&] { return t.presented<HLInputAlertController>() != nullptr; }, 5000);
     },
     [](AlertChains &t) {
         auto *card = t.presented<HLInputAlertController>();
         t.ui.tap(qobject_cast<HLInputAlertCell *>(card->listTableView->cellForRow({0, 0})));
         t.ui.tap(card->doneBtn);
     },
     [](AlertChains &t) {
         return t.waitFor(
             [&] { return t.server.count(kNote) == 1 && !t.presented<HLInputAlertController>(); });
     }},
    // Redemption, 兑奖 with an order: a second ticket asks before the list is emptied; "确定" looks the new
    // ticket up under the waiting spinner (held), which the reply ends with the new ticket shown.
    {"ReplacingTheTicketLooksTheNewOneUp",
     [](AlertChains &t) {
         t.openWithAnOrder();
         t.server.reply(kFindTicket, held(orvotest::ok(ticketJson(kTicket2))));
         t.type(kTicket2);
         ASSERT_TRUE(t.asked(u"切换会清空当前已有数据，您确认切换？"_s));
     },
     u"确定"_s,
     [](AlertChains &t) {
         return t.waitFor([&] { return t.server.count(kFindTicket) == 2; }) && t.waiting(t.screen->view());
     },
     [](AlertChains &t) { t.server.release(); },
     [](AlertChains &t) {
         return t.waitFor([&] {
             return t.list()->ticketItem && t.list()->ticketItem->ticketNum == kTicket2;
         }) && AlertChains::entries(t.list(), 0) == 0;
     }},
    // Redemption, 兑奖: an unofficial open order goes to the brand chooser; "确定选择？"'s "确定" binds the
    // brand, and the order enters the list with its amounts asked; the chooser leaves beneath the question.
    {"BrandChoiceAsksTheOrdersAmounts",
     [](AlertChains &t) {
         t.server.reply(
             kOrderInfo,
             orvotest::ok(orderJson(
                 kOrder, {{"order_type", 1}, {"brand_id", "0"}, {"brand_name", ""}, {"order_open", 1}})));
         t.server.reply(kPrefix + u"jp_brandname"_s,
                        orvotest::ok(QJsonArray{
                            QJsonObject{{"id", 408}, {"brand_name", "方太厨电"}, {"name", "厨电"}}}));
         t.server.reply(kBind, orvotest::ok());
         t.open();
         t.enterTicket();
         t.type(kOrder);
         ASSERT_TRUE(t.answered(kOrderInfo, 1, [&] {
             auto *brands = t.top<HLRedeemBrandListController>();
             return brands && !brands->dataList.isEmpty();
         }));
         t.settle(1);
         t.ui.tap(t.top<HLRedeemBrandListController>()->listTableView->cellForRow({0, 0}));
         ASSERT_TRUE(t.asked(u"确定选择？"_s));
     },
     u"确定"_s,
     [](AlertChains &t) {
         return t.waitFor([&] { return t.server.count(kBind) == 1 && t.screen->currentAlert(); }) &&
                AlertChains::entries(t.list(), 0) == 1;
     },
     [](AlertChains &t) { t.settle(3); },
     [](AlertChains &t) {
         return t.top<HLRedeemContainerController>() == t.screen && t.screen->currentAlert() &&
                t.ui.showsText(u"方太厨电"_s);
     }},
    // Redemption: a commit that asks for the announcement; "去揭奖" opens the announce screen.
    {"AnnounceQuestionOpensTheAnnounceScreen",
     [](AlertChains &t) {
         t.server.reply(kAnnounceList, orvotest::ok(QJsonArray{orderJson()}));
         t.committed(1);
     },
     u"去揭奖"_s,
     [](AlertChains &t) {
         auto *top = t.top<HLRedeemContainerController>();
         return top && top != t.screen && top->redeemCtlType() == HLRedeemContainerController::Announce;
     },
     [](AlertChains &) {},
     [](AlertChains &t) {
         auto *announce = t.top<HLRedeemContainerController>();
         return t.waitFor(
             [&] { return announce->listCtl(6) && announce->listCtl(6)->listOrderCount() == 1; });
     }},
    // Redemption: the done alert's "返回首页" leaves the screen.
    {"DoneAlertGoesBack", [](AlertChains &t) { t.committed(0); }, u"返回首页"_s,
     [](AlertChains &t) { return t.navigation().topViewController() == t.home; }, [](AlertChains &) {},
     [](AlertChains &t) { return !t.ui.showsText(u"兑奖成功"_s); }},
    // Settings: "退出" asks first; its "退出" shows the waiting message until the sign-out answers (held),
    // then
    // the login screen comes.
    {"SignOutQuestionShowsItsWaitingMessage",
     [](AlertChains &t) {
         t.server.reply(kSignOut, held(orvotest::ok()));
         OVSetMainVC *settings = t.pushOverHome(new OVSetMainVC);
         t.ui.tap(settings->mTableView->cellForRow(platform::IndexPath::forRow(0, 4)));
         t.settle(1);
         ASSERT_TRUE(t.asked(u"确认要退出登录吗？"_s));
     },
     u"退出"_s,
     [](AlertChains &t) {
         return t.waitFor([&] { return t.server.count(kSignOut) == 1; }) &&
                t.windowMessage() == u"注销中，请稍后"_s && t.loginRoots == 0;
     },
     [](AlertChains &t) { t.server.release(); },
     [](AlertChains &t) {
         return t.waitFor([&] { return t.loginRoots == 1 && t.windowMessage().isEmpty(); });
     }},
    // Deposit screen: "取消" asks "是否取消此订单？"; "确定" shows "正在取消订单" until the cancel answers
    // (held),
    // then the screen goes.
    {"DepositCancelQuestionShowsItsWaitingMessage",
     [](AlertChains &t) {
         t.server.reply(kCancel, held(orvotest::ok()));
         ASSERT_NO_FATAL_FAILURE(openDeposit(t));
         t.ui.tap(u"取消"_s);
         t.settle(0.5);
         ASSERT_TRUE(t.asked(u"是否取消此订单？"_s));
     },
     u"确定"_s,
     [](AlertChains &t) {
         return t.waitFor([&] { return t.server.count(kCancel) == 1; }) &&
                t.windowMessage() == u"正在取消订单"_s && t.top<OVPayTicketMoneyVC>() == t.deposit;
     },
     [](AlertChains &t) { t.server.release(); },
     [](AlertChains &t) {
         return t.waitFor([&] {
             t.settle(0.1);
             return t.navigation().topViewController() == t.home && t.windowMessage().isEmpty();
         });
     }},
    // Deposit screen: the payment pushed; "支付成功！"'s "确定" leads home.
    {"PaymentNoticeLeadsHome",
     [](AlertChains &t) {
         ASSERT_NO_FATAL_FAILURE(openDeposit(t));
         HLMessageParserManager::shared().msessageTypeOfRefreshNotice(
             {{"code", 1},
              {"content",
               QJsonObject{{"push_type", 3}, {"order_id", "123"}, {"pay_state", 1}, {"party", 0}}}});
         t.settle(1);
         ASSERT_TRUE(t.ui.showsText(u"支付成功！"_s));
     },
     u"确定"_s, [](AlertChains &t) { return t.navigation().topViewController() == t.home; },
     [](AlertChains &) {}, [](AlertChains &t) { return !t.ui.showsText(u"支付成功！"_s); }},
};

void PrintTo(const Chain &chain, std::ostream *os) {
    *os << chain.name;
}

TEST_P(AlertChains, TheNextStepIsUpAndItsAnswerDoesItsWork) {
    const Chain &chain = GetParam();
    chain.open(*this);
    if (HasFatalFailure()) return;
    ui.tap(chain.button);
    // The first question's leaving animation ends.
    settle(0.5);
    EXPECT_TRUE(chain.next(*this)) << "what the button opens is up";
    settle(1);
    ASSERT_TRUE(chain.next(*this)) << "and stays up";
    chain.answer(*this);
    settle(0.5);
    EXPECT_TRUE(chain.done(*this)) << "its answer does its work";
}

INSTANTIATE_TEST_SUITE_P(Rows, AlertChains, ::testing::ValuesIn(kChains),
                         [](const ::testing::TestParamInfo<Chain> &info) {
                             return std::string(info.param.name);
                         });

}  // namespace
