/*
 * Tests the home screen through HomeFixture: each test launches home with a given switch answer
 * from the fake server, then checks the grid, the shortcut row, the screens and sheets that taps
 * open, the gate, sale and version flows, and the stored city. Replies must be set on `server`
 * before the launch or tap that sends their request. `settle` advances the scheduler's clock, and
 * `waitFor` polls until its condition holds. Replies in Hold mode stay out until
 * `server.release()`, so a test can act while a request is still pending.
 */
#include "HomeFixture.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVInterface.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVReqMethods.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/PXNetWorking.h"
#include "account/GeneralProperty.h"
#include "customers/OVMyCustomerVC.h"
#include "customers/OVNewCustomerVC.h"
#include "gifts/HLRedeemContainerController.h"
#include "gifts/OVGiftDistributionController.h"
#include "gifts/OVGiftMultiSelectView.h"
#include "home/OVMainBottomMenuView.h"
#include "home/OVScanButton.h"
#include "home/OVSetMainVC.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/location/LocationManager.h"
#include "platform/system/URLOpener.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/CustomAlertController.h"
#include "platform/ui/NavigationItem.h"
#include "support/SentRequests.h"
#include "support/WebTesting.h"
#include "tickets/HLBarScanController.h"
#include "tickets/OVChooseTicketGateController.h"
#include "tickets/OVTicketSaleController.h"
#include "tickets/OVTicketSaleRecordController.h"
#include "tickets/OVTurnCashRecordController.h"
#include "uikit/CKAlertViewController.h"
#include "uikit/HLWebViewController.h"
#include "uikit/UIView+HLProgressHUD.h"
#include "visits/OVBusTransferController.h"
#include "visits/OVDataVisitController.h"
#include "visits/OVVirtualCallController.h"
#include "welfare/HLWelfareCheckRecordController.h"

#include <gtest/gtest.h>
#include <QJsonArray>
#include <future>

using namespace Qt::StringLiterals;
using orvotest::failure;
using orvotest::ok;

namespace hometest {
namespace {

// The grid when no switch is on: eight items, with the last two placed after any switched
// features.
const QStringList kDefaultGrid = {u"我的业主"_s, u"数据回访"_s,   u"大巴车接送"_s, u"商家检票"_s,
                                  u"发放礼品"_s, u"余额转现金"_s, u"商家礼品"_s,   u"福利核销"_s};
// The grid with every switch on: eleven items, with 兑奖, 现场售票 and 订单本 placed between 余额转现金 and
// 商家礼品.
const QStringList kFullGrid = {u"我的业主"_s, u"数据回访"_s,   u"大巴车接送"_s, u"商家检票"_s,
                               u"发放礼品"_s, u"余额转现金"_s, u"兑奖"_s,       u"现场售票"_s,
                               u"订单本"_s,   u"商家礼品"_s,   u"福利核销"_s};

// Builds a switch answer that gives all four keys the same value. The cases below show that
// is_open drives the owners' check button, dui_jiang_state drives 兑奖, entry_sell drives 现场售票 and
// draw_list drives 订单本.
QJsonObject allSwitches(const QJsonValue &on) {
    return {{"is_open", on}, {"dui_jiang_state", on}, {"entry_sell", on}, {"draw_list", on}};
}

// Builds a successful gate-list reply with `count` rows, where `count` must be at most 3 because
// only three names exist. Ids start at 3, so gates(1) yields the single gate 南登录厅 with id 3, and
// gates(3) adds 北登录厅 (4) and 西广场 (5).
QJsonObject gates(int count) {
    QJsonArray rows;
    const QStringList names = {u"南登录厅"_s, u"北登录厅"_s, u"西广场"_s};
    for (int i = 0; i < count; ++i)
        rows.append(QJsonObject{{"entrance_id", 3 + i}, {"fair_id", 88}, {"entrance_name", names[i]}});
    return ok(QJsonObject{{"rows", rows}});
}

class HomeScreen : public HomeFixture {
protected:
    // Pops without animation so that the next tap starts from home with only one controller on the
    // stack.
    void backHome() {
        navigation().popToRootViewController(false);
        settle(1);
    }

    // Waits for a scanner to become the top screen, then settles one more second so its push has
    // finished. It returns null if none came, and the EXPECT has already recorded that failure.
    HLBarScanController *waitForScanner() {
        EXPECT_TRUE(waitFor([this] { return top<HLBarScanController>() != nullptr; }));
        settle(1);
        return top<HLBarScanController>();
    }
};

TEST_F(HomeScreen, ASignedInLaunchShowsTheScanButtonShortcutsAndTheGridWithoutSwitchedFeatures) {
    OVMainVC &screen = launchHome({});
    EXPECT_EQ(screen.title(), u"哈洛欧沃"_s);
    EXPECT_EQ(gridTitles(), kDefaultGrid);
    EXPECT_EQ(screen.checkTicketBtn, nullptr);
    EXPECT_TRUE(ui.showsText(u"扫一扫\n新增外推票"_s));
    EXPECT_TRUE(ui.showsText(u"  新增"_s));
    EXPECT_TRUE(ui.showsText(u"  虚拟拨号"_s));
    // Two rows of four items: 20 + 85 + 20 + 85 + 20 = 230.
    EXPECT_DOUBLE_EQ(screen.menuView->frame().height(), 230) << "two rows of 85, 20 apart and 20 around";

    // The scan button swings on the scheduler's clock.
    EXPECT_TRUE(screen.scanBtn->isSwinging());
    // Samples the rotation before advancing the clock by 1.2 s, so that an animation that does not
    // move on the clock fails the check.
    const double before = screen.scanBtn->rotation();
    settle(1.2);
    EXPECT_NE(screen.scanBtn->rotation(), before);

    // Shortcut row: two buttons of 100 by 30 at G and 2G + 100, 45 under the scan button.
    const double gap = (375 - 200) / 3.0;
    EXPECT_DOUBLE_EQ(screen.addBtn->frame().x(), gap);
    EXPECT_DOUBLE_EQ(screen.virtualCallBtn->frame().x(), 2 * gap + 100);
    EXPECT_DOUBLE_EQ(screen.addBtn->frame().top(), screen.scanBtn->frame().bottom() + 45);
    EXPECT_EQ(screen.addBtn->frame().size(), QSizeF(100, 30));
    ui.snapshot(u"home"_s);
}

TEST_F(HomeScreen, EverySwitchOnAddsTheOwnersCheckAndTheThreeSwitchedFeatures) {
    OVMainVC &screen = launchHome(allSwitches(u"1"_s));
    EXPECT_EQ(gridTitles(), kFullGrid);
    ASSERT_NE(screen.checkTicketBtn, nullptr);
    EXPECT_EQ(screen.checkTicketBtn->title(), u"业主检票"_s);
    EXPECT_DOUBLE_EQ(screen.menuView->frame().height(), 335) << "three rows";
    // Three buttons share the row at G, 2G + 100 and 3G + 200, G rounded up.
    const double gap = std::ceil((375 - 300) / 4.0);
    EXPECT_DOUBLE_EQ(screen.addBtn->frame().x(), gap);
    EXPECT_DOUBLE_EQ(screen.checkTicketBtn->frame().x(), 2 * gap + 100);
    EXPECT_DOUBLE_EQ(screen.virtualCallBtn->frame().x(), 3 * gap + 200);
    // The grid's third row starts at the first column.
    EXPECT_DOUBLE_EQ(gridButton(u"订单本"_s)->frame().x(), gridButton(u"我的业主"_s)->frame().x());
    ui.snapshot(u"home_all_switches_on"_s);
}

// One switch answer: `name` becomes the test's id, `ownersCheck` says whether the owners' check
// button exists, and `grid` is the expected item order.
struct SwitchCase {
    const char *name;
    QJsonObject data;
    bool ownersCheck;
    QStringList grid;
};

class HomeSwitches : public HomeScreen, public ::testing::WithParamInterface<SwitchCase> {};

// Only the text "1" or the integer 1 turns a switch on; "0", 2 and a missing key all leave it off.
TEST_P(HomeSwitches, ReadEachSwitchAsTextThenInteger) {
    OVMainVC &screen = launchHome(GetParam().data);
    EXPECT_EQ(screen.checkTicketBtn != nullptr, GetParam().ownersCheck);
    EXPECT_EQ(gridTitles(), GetParam().grid);
}

// Inserts the switched items after the sixth default item (余额转现金), so gridWith({现场售票}) gives nine
// items ending with 商家礼品 and 福利核销.
QStringList gridWith(const QStringList &switched) {
    QStringList grid = kDefaultGrid.mid(0, 6);
    grid += switched;
    grid += kDefaultGrid.mid(6);
    return grid;
}

INSTANTIATE_TEST_SUITE_P(
    Values, HomeSwitches,
    ::testing::Values(SwitchCase{"text_1", allSwitches(u"1"_s), true, kFullGrid},
                      SwitchCase{"number_1", allSwitches(1), true, kFullGrid},
                      SwitchCase{"missing", QJsonObject{}, false, kDefaultGrid},
                      SwitchCase{"text_0", allSwitches(u"0"_s), false, kDefaultGrid},
                      SwitchCase{"number_2", allSwitches(2), false, kDefaultGrid},
                      SwitchCase{"sale_only", QJsonObject{{"entry_sell", "1"}}, false,
                                 gridWith({u"现场售票"_s})},
                      SwitchCase{"redeem_and_books", QJsonObject{{"dui_jiang_state", 1}, {"draw_list", "1"}},
                                 false, gridWith({u"兑奖"_s, u"订单本"_s})},
                      SwitchCase{"owners_check_only", QJsonObject{{"is_open", "1"}}, true, kDefaultGrid}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(HomeScreen, TheRedemptionNotesAreKeptForTheRedemptionScreen) {
    OVMainVC &screen = launchHome(QJsonObject{
        {"duijiang_note_state", "1"}, {"duijiang_sel_note", QJsonArray{u"朋友介绍"_s, u"小区宣传"_s}}});
    // The note state arrives as the text "1" and is kept as the integer 1, while the note list is
    // kept unchanged.
    EXPECT_EQ(screen.duijiangNoteState, 1);
    EXPECT_EQ(screen.duijiangNoteList, (QJsonArray{u"朋友介绍"_s, u"小区宣传"_s}));
}

TEST_F(HomeScreen, AFailedSwitchAnswerKeepsTheDefaults) {
    server.reply(QString::fromLatin1(OVReqMethod::kSceneIsOpen), failure(2001, u"活动未开启"_s));
    // Stores the account as signed in from signInReply and starts with launch(), so the failing
    // switch reply set above is the answer home receives.
    const std::shared_ptr<OVUser> user = orvoUser();
    user->account = QString::fromLatin1(kAccount);
    user->orvoAccountSave(user->applySignInData(signInReply()[u"data"_s].toObject()), false);
    launch();
    ASSERT_TRUE(
        waitFor([this] { return server.count(QString::fromLatin1(OVReqMethod::kSceneIsOpen)) == 1; }));
    ASSERT_TRUE(waitForRequestsToEnd());  // the answer was handled; nothing is to change
    settle(1);
    EXPECT_EQ(gridTitles(), kDefaultGrid);
    EXPECT_EQ(home().checkTicketBtn, nullptr);
    EXPECT_FALSE(ui.showsText(u"活动未开启"_s)) << "no message for the switches";
}

TEST_F(HomeScreen, ButtonsAndGridItemsOpenTheirScreens) {
    launchHome(allSwitches(1));
    OVMainVC &screen = home();

    ui.tap(screen.scanBtn);
    settle(1);
    ASSERT_NE(top<HLBarScanController>(), nullptr);
    // The scan button opens the scanner in its new-customer mode under the title 扫一扫.
    EXPECT_EQ(top<HLBarScanController>()->codeScanFromType, scanTypeCode(ScanType::NewCustomer));
    EXPECT_EQ(top<HLBarScanController>()->topBarTitle, u"扫一扫"_s);
    backHome();

    ui.tap(screen.addBtn);
    settle(1);
    EXPECT_NE(top<OVNewCustomerVC>(), nullptr);
    backHome();

    ui.tap(screen.virtualCallBtn);
    settle(1);
    EXPECT_NE(top<OVVirtualCallController>(), nullptr);
    backHome();

    ASSERT_NO_FATAL_FAILURE(tapGrid(u"我的业主"_s));
    EXPECT_NE(top<OVMyCustomerVC>(), nullptr);
    backHome();
    ASSERT_NO_FATAL_FAILURE(tapGrid(u"数据回访"_s));
    EXPECT_NE(top<OVDataVisitController>(), nullptr);
    backHome();
    ASSERT_NO_FATAL_FAILURE(tapGrid(u"大巴车接送"_s));
    EXPECT_NE(top<OVBusTransferController>(), nullptr);
    backHome();

    // A grid item that opens the scanner directly: the expected scan type and bar title. The title
    // of 商家礼品 differs from its item text.
    struct ScannerCase {
        QString item;
        ScanType type;
        QString title;
    };
    for (const ScannerCase &c :
         {ScannerCase{u"发放礼品"_s, ScanType::Gifts, u"发放礼品"_s},
          ScannerCase{u"商家礼品"_s, ScanType::SellerGifts, u"发放商家礼品"_s}}) {
        ASSERT_NO_FATAL_FAILURE(tapGrid(c.item));
        ASSERT_NE(top<HLBarScanController>(), nullptr) << c.item.toStdString();
        EXPECT_EQ(top<HLBarScanController>()->codeScanFromType, scanTypeCode(c.type));
        EXPECT_EQ(top<HLBarScanController>()->topBarTitle, c.title);
        backHome();
    }
}

TEST_F(HomeScreen, ComingBackAsksTheServerNothingAgain) {
    launchHome(allSwitches(1));
    ASSERT_TRUE(
        waitFor([this] { return server.count(QString::fromLatin1(OVReqMethod::kLastestVersion)) == 1; }));
    ASSERT_NO_FATAL_FAILURE(tapGrid(u"我的业主"_s));
    backHome();
    ASSERT_TRUE(waitForRequestsToEnd());
    EXPECT_EQ(server.count(QString::fromLatin1(OVReqMethod::kSceneIsOpen)), 1);
    EXPECT_EQ(server.count(QString::fromLatin1(OVReqMethod::kLastestVersion)), 1);
}

TEST_F(HomeScreen, TheSettingsButtonOpensTheSettings) {
    launchHome({});
    // The settings button is the custom view of the right bar item.
    QWidget *settingsButton = home().navigationItem()->rightBarButtonItem()->customView();
    EXPECT_TRUE(settingsButton->isVisible());
    ui.tap(settingsButton);
    settle(1);
    EXPECT_NE(top<OVSetMainVC>(), nullptr);
}

TEST_F(HomeScreen, TheSheetsOfferTheirTwoActionsAndCancel) {
    launchHome(allSwitches(1));

    struct SheetCase {
        // `opened` is checked against the top controller after the action has been tapped.
        QString item;  // grid item, or empty for the owners' check button
        QString action;
        std::function<bool(platform::ViewController *)> opened;
    };
    // Matches a scanner only when both its scan type and its bar title agree.
    const auto scanner = [](ScanType type, const QString &title) {
        return [type, title](platform::ViewController *top) {
            auto *scan = qobject_cast<HLBarScanController *>(top);
            return scan && scan->codeScanFromType == scanTypeCode(type) && scan->topBarTitle == title;
        };
    };
    // Compares exact meta objects, so a subclass of the expected screen does not match.
    const auto screenOf = [](const QMetaObject &meta) {
        return [&meta](platform::ViewController *top) { return top && top->metaObject() == &meta; };
    };
    const QList<SheetCase> cases = {
        {u""_s, u"卡门"_s, scanner(ScanType::CardGate, u"扫一扫"_s)},
        {u"余额转现金"_s, u"余额转现金"_s, scanner(ScanType::TurnCash, u"扫一扫"_s)},
        {u"余额转现金"_s, u"转现记录"_s, screenOf(OVTurnCashRecordController::staticMetaObject)},
        {u"福利核销"_s, u"核销"_s, scanner(ScanType::Welfare, u"福利核销"_s)},
        {u"福利核销"_s, u"核销记录"_s, screenOf(HLWelfareCheckRecordController::staticMetaObject)},
    };
    for (const SheetCase &c : cases) {
        if (c.item.isEmpty()) {
            ui.tap(home().checkTicketBtn);
            settle(1);
        } else {
            ASSERT_NO_FATAL_FAILURE(tapGrid(c.item));
        }
        // The sheet must be up, which `取消` shows, before its action is tapped; the trace names the
        // failing action.
        ASSERT_TRUE(ui.showsText(u"取消"_s)) << c.action.toStdString();
        ui.tap(c.action);
        settle(1);
        EXPECT_TRUE(c.opened(navigation().topViewController())) << c.action.toStdString();
        backHome();
    }

    // "取消" closes a sheet and opens nothing.
    ASSERT_NO_FATAL_FAILURE(tapGrid(u"福利核销"_s));
    ui.tap(u"取消"_s);
    settle(1);
    // Cancelling leaves nothing presented and only home on the stack.
    EXPECT_EQ(home().presentedViewController(), nullptr);
    EXPECT_EQ(navigation().viewControllers().size(), 1);
}

TEST_F(HomeScreen, TheOwnersCheckSheetIsThePlatformSheetAndTheOthersAreCustomSheets) {
    launchHome(allSwitches(1));
    ui.tap(home().checkTicketBtn);
    settle(1);
    auto *system = qobject_cast<platform::AlertController *>(home().presentedViewController());
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->preferredStyle(), platform::AlertController::Style::ActionSheet);
    // The owners' check sheet is the platform action sheet, and its first action is drawn in
    // black.
    EXPECT_EQ(system->actions().value(0).titleTextColor, QColor(Qt::black));
    ui.tap(u"取消"_s);
    settle(1);

    ASSERT_NO_FATAL_FAILURE(tapGrid(u"订单本"_s));
    auto *custom = qobject_cast<platform::CustomAlertController *>(home().presentedViewController());
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->style(), platform::CustomAlertController::Style::ActionSheet);
    // Other sheets, such as 订单本, use the custom action sheet with a 12-point corner radius and
    // custom modal presentation.
    EXPECT_DOUBLE_EQ(custom->cornerRadius(), 12);
    EXPECT_EQ(custom->modalPresentationStyle(), platform::ModalPresentationStyle::Custom);
    ui.tap(u"取消"_s);
    settle(1);
}

TEST_F(HomeScreen, TheOrderBookSheetOpensTheTwoServerPagesInTheWebScreen) {
    // Prepares the web engine before launch, because both actions push the web screen.
    orvotest::prepareWebEngine();
    launchHome(allSwitches(1));
    struct PageCase {
        QString action, url;
    };
    for (const PageCase &c : {PageCase{u"发放订单本"_s, OVInterface::sharedInterface().sendOrderBooks()},
                              PageCase{u"订单本查询"_s, OVInterface::sharedInterface().orderBooksList()}}) {
        ASSERT_NO_FATAL_FAILURE(tapGrid(u"订单本"_s));
        ui.tap(c.action);
        settle(1);
        auto *web = top<HLWebViewController>();
        ASSERT_NE(web, nullptr) << c.action.toStdString();
        // Each action loads the matching page address from OVInterface.
        EXPECT_EQ(web->url(), c.url);
        backHome();
    }
}

TEST_F(HomeScreen, OnSiteSaleAsksForTheCurrentFairFirst) {
    launchHome(allSwitches(1));
    const QString selectList = u"harlo.erp.scene.getselectlist"_s;

    // Two fairs are returned; the first id, 88, is the one passed on as the text "88".
    server.reply(selectList, ok(QJsonArray{QJsonObject{{"id", 88}}, QJsonObject{{"id", 89}}}));
    ASSERT_NO_FATAL_FAILURE(tapGrid(u"现场售票"_s));
    ASSERT_TRUE(waitFor([this] { return ui.showsText(u"我的售票记录"_s); }));
    const orvotest::RecordedRequest request = server.last(selectList);
    // The fair list is asked for with all=0 and nooutdate=1.
    EXPECT_EQ(request.params.value(u"all"_s), u"0"_s);
    EXPECT_EQ(request.params.value(u"nooutdate"_s), u"1"_s);
    ui.tap(u"现场售票"_s);
    settle(1);
    ASSERT_NE(top<OVTicketSaleController>(), nullptr);
    EXPECT_EQ(top<OVTicketSaleController>()->fireId, u"88"_s);
    backHome();

    ASSERT_NO_FATAL_FAILURE(tapGrid(u"现场售票"_s));
    ASSERT_TRUE(waitFor([this] { return ui.showsText(u"我的售票记录"_s); }));
    ui.tap(u"我的售票记录"_s);
    settle(1);
    ASSERT_NE(top<OVTicketSaleRecordController>(), nullptr);
    EXPECT_EQ(top<OVTicketSaleRecordController>()->fireId, u"88"_s);
    backHome();

    // An empty fair list shows 暂无活动 on home instead of opening the sheet. The two seconds let that
    // message clear before the failure case.
    server.reply(selectList, ok(QJsonArray{}));
    ASSERT_NO_FATAL_FAILURE(tapGrid(u"现场售票"_s));
    EXPECT_TRUE(waitFor([&] { return ui.hudText(home().view()) == u"暂无活动"_s; }));
    settle(2);

    server.reply(selectList, failure(3001, u"没有权限"_s));
    ASSERT_NO_FATAL_FAILURE(tapGrid(u"现场售票"_s));
    // A failure shows the server's own message.
    EXPECT_TRUE(waitFor([&] { return ui.hudText(home().view()) == u"没有权限"_s; }));
}

// A reply that comes after the person has moved on only ends the waiting message: no sheet over the next
// screen, no screen pushed above it.
TEST_F(HomeScreen, ALateReplyOpensNothingOverTheScreenThePersonMovedTo) {
    launchHome(allSwitches(1));
    // The two gate cases cover both outcomes the reply would normally produce: one gate opens the
    // scanner at once, and three gates open the chooser.
    const struct {
        const char *item;
        QString method;
        QJsonObject reply;
    } cases[] = {
        {"现场售票", u"harlo.erp.scene.getselectlist"_s, ok(QJsonArray{QJsonObject{{"id", 88}}})},
        {"商家检票", u"harlo.erp.appticket.ticket_entrance_list"_s, gates(1)},
        {"商家检票", u"harlo.erp.appticket.ticket_entrance_list"_s, gates(3)},
    };
    QWidget *settingsButton = home().navigationItem()->rightBarButtonItem()->customView();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        // The reply is held so that the person can move on to settings while the request is still
        // pending.
        server.reply(c.method, orvotest::FakeReply::json(c.reply, orvotest::FakeReply::Mode::Hold));
        // The count is taken before the tap so that the wait below sees this tap's request rather
        // than an earlier one.
        const int asked = server.count(c.method);
        ASSERT_NO_FATAL_FAILURE(tapGrid(QString::fromUtf8(c.item)));
        ASSERT_TRUE(waitFor([&] { return server.count(c.method) == asked + 1; }));
        ui.tap(settingsButton);
        settle(1);
        const QPointer<OVSetMainVC> settings = top<OVSetMainVC>();
        ASSERT_FALSE(settings.isNull());

        server.release();
        // Waits until no network task is left, meaning the late reply has been fully handled.
        ASSERT_TRUE(waitFor([] { return PXNetWorking::allTasks().isEmpty(); }));
        settle(1);
        EXPECT_EQ(top<OVSetMainVC>(), settings.data());
        // Home and settings only: nothing was pushed above settings.
        EXPECT_EQ(navigation().viewControllers().size(), 2);
        EXPECT_EQ(home().presentedViewController(), nullptr);
        EXPECT_EQ(settings->presentedViewController(), nullptr);
        EXPECT_TRUE(ui.hudText(home().view()).isEmpty()) << "the waiting message ends";
        backHome();
        EXPECT_EQ(home().presentedViewController(), nullptr);
    }
}

struct GateCase {
    const char *name;
    int gates;
    // The expected title shows the gate name when one gate is picked automatically; with no gate
    // it stays 扫一扫.
    bool owners;  // the owners' phone check (2), else the exhibitors' check (4)
    QString expectedTitle;
};

class HomeGates : public HomeScreen, public ::testing::WithParamInterface<GateCase> {};

// With zero or one gate, no chooser appears. One gate sets ticketEntrance to id 3 and names it in
// the title; zero gates leaves ticketEntrance empty.
TEST_P(HomeGates, FewerThanTwoGatesOpenTheScannerAtOnce) {
    const GateCase &c = GetParam();
    launchHome(allSwitches(1));
    // Set before the tap so that the gate request gets this count.
    server.reply(u"harlo.erp.appticket.ticket_entrance_list"_s, gates(c.gates));
    if (c.owners) {
        ui.tap(home().checkTicketBtn);
        settle(1);
        // The owners' path goes through the platform sheet's 手机检票 action.
        ui.tap(u"手机检票"_s);
        settle(1);
    } else {
        ASSERT_NO_FATAL_FAILURE(tapGrid(u"商家检票"_s));
    }
    HLBarScanController *scanner = waitForScanner();
    ASSERT_NE(scanner, nullptr);
    EXPECT_EQ(scanner->codeScanFromType,
              scanTypeCode(c.owners ? ScanType::HomeownerGate : ScanType::ExhibitorGate));
    EXPECT_EQ(scanner->topBarTitle, c.expectedTitle);
    EXPECT_EQ(scanner->ticketEntrance.has_value(), c.gates == 1);
    if (scanner->ticketEntrance) {
        EXPECT_EQ(scanner->ticketEntrance->entranceId, u"3"_s);
    }
}

INSTANTIATE_TEST_SUITE_P(Values, HomeGates,
                         ::testing::Values(GateCase{"no_gate_owners", 0, true, u"扫一扫"_s},
                                           GateCase{"one_gate_owners", 1, true, u"业主-检票口 南登录厅"_s},
                                           GateCase{"no_gate_exhibitors", 0, false, u"扫一扫"_s},
                                           GateCase{"one_gate_exhibitors", 1, false,
                                                    u"商家-检票口 南登录厅"_s}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(HomeScreen, SeveralGatesAskForTheGateFirst) {
    launchHome(allSwitches(1));
    // Three gates, so the chooser is presented instead of the scanner.
    server.reply(u"harlo.erp.appticket.ticket_entrance_list"_s, gates(3));

    ASSERT_NO_FATAL_FAILURE(tapGrid(u"商家检票"_s));
    ASSERT_TRUE(waitFor(
        [&] { return qobject_cast<OVChooseTicketGateController *>(home().presentedViewController()); }));
    settle(1);
    // Closing the chooser opens nothing.
    ui.tap(qobject_cast<OVChooseTicketGateController *>(home().presentedViewController())->closeButton);
    settle(1);
    EXPECT_EQ(home().presentedViewController(), nullptr);
    EXPECT_EQ(navigation().viewControllers().size(), 1);

    ASSERT_NO_FATAL_FAILURE(tapGrid(u"商家检票"_s));
    ASSERT_TRUE(waitFor(
        [&] { return qobject_cast<OVChooseTicketGateController *>(home().presentedViewController()); }));
    settle(1);
    // Picks the second gate, 北登录厅, before confirming.
    ui.tap(u"北登录厅"_s);
    ui.tap(u"确定"_s);
    HLBarScanController *scanner = waitForScanner();
    ASSERT_NE(scanner, nullptr);
    // The chooser is dismissed before the scanner is pushed, so nothing remains presented over
    // home.
    EXPECT_EQ(home().presentedViewController(), nullptr) << "the chooser went first";
    EXPECT_EQ(scanner->codeScanFromType, scanTypeCode(ScanType::ExhibitorGate));
    ASSERT_TRUE(scanner->ticketEntrance.has_value());
    EXPECT_EQ(scanner->ticketEntrance->name, u"北登录厅"_s);
    EXPECT_EQ(scanner->topBarTitle, u"商家-检票口 北登录厅"_s);
}

TEST_F(HomeScreen, AFailedGateListShowsItsMessage) {
    launchHome(allSwitches(1));
    server.reply(u"harlo.erp.appticket.ticket_entrance_list"_s, failure(3002, u"暂无检票口权限"_s));
    ASSERT_NO_FATAL_FAILURE(tapGrid(u"商家检票"_s));
    EXPECT_TRUE(waitFor([&] { return ui.hudText(home().view()) == u"暂无检票口权限"_s; }));
    settle(2);
    // The message has cleared after settling two seconds, and no screen was pushed.
    EXPECT_EQ(ui.hudText(home().view()), QString()) << "gone after 1.2 s";
    EXPECT_EQ(navigation().viewControllers().size(), 1);
}

TEST_F(HomeScreen, AHigherServerVersionForcesTheUpdateAlert) {
    const QString download = u"https://download.example.com/orvo.ipa"_s;
    // A server version of 1.0.1 is newer than the app's 1.0.0 and forces the notice.
    server.reply(
        QString::fromLatin1(OVReqMethod::kLastestVersion),
        ok(QJsonObject{
            {"client_version", "1.0.1"}, {"client_download", download}, {"client_upremark", "修复问题"}}));
    launchHome(allSwitches(1));
    ASSERT_TRUE(waitFor([&] { return versionNotice() != nullptr; }));
    settle(1);
    CKAlertViewController *alert = versionNotice();
    EXPECT_EQ(alert->title(), u"新版本"_s);
    EXPECT_EQ(alert->message(), u"修复问题"_s);
    // There is only one action, 升级, so the notice cannot be dismissed without upgrading.
    ASSERT_EQ(alert->actions().size(), 1);
    // The server's version is stored on the user.
    EXPECT_EQ(orvoUser()->client_version, u"1.0.1"_s);
    ui.snapshot(u"home_new_version"_s);

    ui.tap(u"升级"_s);
    settle(1);
    // 升级 opens the download address and closes the notice.
    EXPECT_EQ(platform::system::openedURLs(), QStringList{download});
    EXPECT_EQ(versionNotice(), nullptr);
    EXPECT_EQ(home().presentedViewController(), nullptr);
}

// The version check is still out; the person opens "发放礼品", scans a code, taps "发放" and "确定" (the
// grant is out); then the check answers a newer version. Home dismisses only what it presented itself: the
// hand-out card stays through its grant, which reaches the list, and "新版本" comes once the card has gone,
// over the scanner then on top.
TEST_F(HomeScreen, ALateNewVersionWaitsForAnotherScreensCardAndTakesNothingOfIt) {
    // The version handler blocks in wait() until set_value below, which keeps home's check pending
    // through the whole gift flow.
    std::promise<void> versionAnswer;
    server.handle(
        QString::fromLatin1(OVReqMethod::kLastestVersion),
        [answer = versionAnswer.get_future().share()](const orvotest::RecordedRequest &) {
            answer.wait();
            return orvotest::FakeReply::json(ok(QJsonObject{{"client_version", "1.0.1"},
                                                            {"client_download", "https://d.example.com"},
                                                            {"client_upremark", "修复问题"}}));
        });
    const QString gifts = u"harlo.erp.appgift.getUserGifts"_s;
    const QString grant = u"harlo.erp.appgift.grant_gifts"_s;
    // One gift with status 0; an accepted grant changes it to 1 in the list.
    server.reply(gifts, ok(QJsonArray{QJsonObject{{"prizes_id", 501},
                                                  {"gifts_name", u"空气炸锅"_s},
                                                  {"gifts_num", 1},
                                                  {"gifts_img", ""},
                                                  {"status", 0},
                                                  {"end_time", "2024-10-20"},
                                                  {"get_time", ""}}}));
    // The grant is held so that the card stays up with its request pending when the version answer
    // arrives.
    server.reply(grant, orvotest::FakeReply::json(ok(), orvotest::FakeReply::Mode::Hold));
    launchHome(allSwitches(1));
    ASSERT_NO_FATAL_FAILURE(tapGrid(u"发放礼品"_s));
    HLBarScanController *scanner = waitForScanner();
    ASSERT_NE(scanner, nullptr);
    ASSERT_TRUE(ui.scan(u"GC20241012"_s));
    ASSERT_TRUE(
        waitFor([&] { return scanner->multiSelectView() && scanner->multiSelectView()->isVisible(); }));
    settle(0.5);
    ui.tap(u"发放"_s);
    settle(0.5);
    auto *card = qobject_cast<OVGiftDistributionController *>(navigation().presentedViewController());
    ASSERT_NE(card, nullptr);
    ui.tap(card->sureBtn);
    ASSERT_TRUE(waitFor([&] { return server.count(grant) == 1; }));

    versionAnswer.set_value();
    // Home has handled the answer once the version is stored on the user.
    ASSERT_TRUE(waitFor([&] { return orvoUser()->client_version == u"1.0.1"_s; }));
    settle(1);
    EXPECT_EQ(navigation().presentedViewController(), card) << "the hand-out card stays through its grant";
    EXPECT_FALSE(ui.showsText(u"新版本"_s)) << "not while another card is up";

    // Releasing the grant lets the card finish, and only then may the notice appear.
    server.release();
    ASSERT_TRUE(waitFor([&] { return scanner->multiSelectView()->giftItems()->at(0)->status == 1; }))
        << "the accepted grant reaches the list";
    settle(1.5);  // the card's success notice, then the card goes
    ASSERT_TRUE(waitFor([&] { return versionNotice() != nullptr; }));
    settle(1);
    EXPECT_TRUE(ui.showsText(u"新版本"_s));
    EXPECT_EQ(top<HLBarScanController>(), scanner) << "over the scanner, the screen then on top";
}

TEST_F(HomeScreen, TheSameServerVersionShowsNothingAndAFailureForgetsTheVersion) {
    launchHome(allSwitches(1));
    // Same version: 1.0.0 is stored and nothing is presented.
    ASSERT_TRUE(waitFor([&] { return orvoUser()->client_version == u"1.0.0"_s; }));
    settle(1);
    EXPECT_EQ(home().presentedViewController(), nullptr);

    server.reply(QString::fromLatin1(OVReqMethod::kLastestVersion), failure(500, u"服务器错误"_s));
    launchHome(allSwitches(1));
    // A failed check clears the stored version to null.
    ASSERT_TRUE(waitFor([&] { return orvoUser()->client_version.isNull(); }));
    settle(1);
    EXPECT_EQ(home().presentedViewController(), nullptr);
}

TEST_F(HomeScreen, AStoredCitySkipsLocation) {
    launchHome(allSwitches(1));
    // Six seconds is longer than the five-second limit on finding a position, so any locating
    // would have ended or sent a request by now.
    settle(6);
    ASSERT_TRUE(waitForRequestsToEnd());
    EXPECT_TRUE(orvotest::nothingSent(map, orvotest::FakeMapService::reverseGeocodingPath()));
    EXPECT_EQ(home().locationManager()->isLocating(), false);
    // The fixture's stored city is used without asking the map service.
    EXPECT_EQ(orvoUser()->poiSearchCity(), u"上海市"_s);
}

TEST_F(HomeScreen, AFirstLaunchLocatesOnceAndStoresTheCityForTheAccount) {
    // Clears the stored city so that home must locate.
    forgetCity();
    launchHome(allSwitches(1));
    // Waits until a city has been stored for the account.
    ASSERT_TRUE(waitFor([] { return !platform::UserDefaults::standard().string(cityKey()).isEmpty(); }));
    EXPECT_EQ(map.count(orvotest::FakeMapService::reverseGeocodingPath()), 1);
    const QString city = platform::UserDefaults::standard().string(cityKey());
    EXPECT_EQ(orvoUser()->poiSearchCity(), city);
    const QString location =
        map.last(orvotest::FakeMapService::reverseGeocodingPath()).query.value(u"location"_s);
    // The reverse-geocoding request carries the replayed position.
    EXPECT_TRUE(location.startsWith(u"31.23"_s)) << location.toStdString();

    // The next launch knows the city.
    launchHome(allSwitches(1));
    // The second launch finds the stored city, so the request count stays at 1.
    settle(6);
    ASSERT_TRUE(waitForRequestsToEnd());
    EXPECT_EQ(map.count(orvotest::FakeMapService::reverseGeocodingPath()), 1);
}

// The map service's reply may hold anything where the city goes: a text of two million characters is no
// city and is not stored, so the preferences stay a file the next start reads, and it starts signed in.
TEST_F(HomeScreen, AHugeCityFromTheMapServiceIsNotStoredAndTheNextLaunchIsSignedIn) {
    forgetCity();
    QJsonObject reply = orvotest::FakeMapService::defaultReverseGeocoding();
    QJsonObject result = reply[u"result"_s].toObject();
    // 2 << 20 = 2,097,152 characters of 'a' are placed where the city goes.
    result[u"addressComponent"_s] = QJsonObject{{u"city"_s, QString(2 << 20, u'a')}};
    reply[u"result"_s] = result;
    map.replyReverseGeocoding(reply);
    launchHome(allSwitches(1));
    ASSERT_TRUE(waitFor([&] { return map.count(orvotest::FakeMapService::reverseGeocodingPath()) == 1; }));
    ASSERT_TRUE(waitForRequestsToEnd());
    settle(1);
    // Neither the preferences nor the user keep the huge text.
    EXPECT_TRUE(platform::UserDefaults::standard().string(cityKey()).isEmpty());
    EXPECT_TRUE(orvoUser()->poiSearchCity().isEmpty());

    launch();
    // A fresh launch with the same preferences opens home directly.
    EXPECT_NE(top<OVMainVC>(), nullptr) << "the next launch reads its preferences and is signed in";
}

TEST_F(HomeScreen, NoFixWithinFiveSecondsGivesUpQuietly) {
    forgetCity();
    // No position fix is replayed, so locating can only end by timing out.
    replayPosition(false);
    launchHome(allSwitches(1));
    EXPECT_TRUE(home().locationManager()->isLocating());
    settle(5);
    // Locating stops after five seconds without sending anything or storing a city.
    EXPECT_FALSE(home().locationManager()->isLocating());
    EXPECT_TRUE(orvotest::nothingSent(map, orvotest::FakeMapService::reverseGeocodingPath()));
    EXPECT_TRUE(platform::UserDefaults::standard().string(cityKey()).isEmpty());
}

}  // namespace
}  // namespace hometest
