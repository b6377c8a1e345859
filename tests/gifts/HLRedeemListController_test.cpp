// The redemption lists end to end: records handed in by the screen land in their tab's groups, the
// bar shows by its rule, new orders are reported at once, and each tab's commit posts its request
// and answers its reply, against the fake organiser server.
#include "RedeemFixture.h"

#include "gifts/HLRedeemCommitView.h"
#include "gifts/HLRedeemCommitViewCell.h"
#include "gifts/HLRedeemExpandHeader.h"
#include "gifts/HLRedeemGiftCell.h"
#include "gifts/HLRedeemOrderCell.h"
#include "gifts/HLRedeemSearchTicketView.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "support/SentRequests.h"
#include "uikit/UIColor+HLHexString.h"
#include "uikit/UIView+HLProgressHUD.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using orvotest::failure;
using orvotest::ok;
using redeemtest::gift;
using redeemtest::order;

namespace {

using Params = QMap<QString, QString>;

// Fixture for the list tests; each helper works on the list of one tab and reads its table, bar
// and the fake server's request log.
class RedeemList : public redeemtest::RedeemFixture {
protected:
    // The list of the tab on screen, with a ticket.
    HLRedeemListController *ticketed(quint64 type, const QJsonArray &delivered = {}) {
        HLRedeemListController *list = showList(type);
        list->configTicketItem(redeemtest::ticket(delivered));
        ui.flush();
        return list;
    }
    bool barShown(HLRedeemListController *list) const { return !list->commitView->isHidden(); }
    // Walks every section of the list table and keeps only headers that are HLRedeemExpandHeader,
    // so a section with another kind of header adds no title.
    QStringList headerTitles(HLRedeemListController *list) const {
        QStringList titles;
        for (int section = 0; section < list->listTableView->numberOfSections(); ++section)
            if (auto *header = qobject_cast<HLRedeemExpandHeader *>(list->listTableView->headerView(section)))
                titles.append(header->titleLabel->text());
        return titles;
    }
    // Reads the item cells of the bar's collection view in index order; an item that is not an
    // HLRedeemCommitViewCell adds no title.
    QStringList chipTitles(HLRedeemListController *list) const {
        QStringList titles;
        for (int i = 0; i < list->commitView->dateCollectionView->numberOfItems(0); ++i)
            if (auto *chip = qobject_cast<HLRedeemCommitViewCell *>(
                    list->commitView->dateCollectionView->cellForItem(platform::IndexPath::forItem(i, 0))))
                titles.append(chip->titleLabel->text());
        return titles;
    }
    // Drops "sign" from the recorded parameters so the expected maps below list only the other
    // fields and compare exactly.
    Params lastParams(const QString &method) const {
        Params params = server.last(method).params;
        params.remove(u"sign"_s);
        return params;
    }
    // 兑奖 with orders A and B, gift X twice and gift Y once.
    HLRedeemListController *filledRedeemTab(quint64 type = 0) {
        // The log is cleared before the fill and again after it, once the two order reports for A
        // and B have been seen, so a commit test counts only its own request.
        server.clearRequests();
        HLRedeemListController *list = ticketed(type);
        list->insertOrderItem(order(u"A"_s));
        list->insertOrderItem(order(u"B"_s));
        for (const QString &code : {u"X"_s, u"X"_s, u"Y"_s}) list->insertGiftItem(gift(code), 2);
        EXPECT_TRUE(waitFor([&] { return server.count(redeemtest::kExchange) == 2; }));
        server.clearRequests();
        ui.flush();
        return list;
    }
};

// For every tab the headers and the chips must carry the same titles in the same order; with no
// ticket the bar stays hidden, so it is forced visible only to lay out and read the chips.
TEST_F(RedeemList, EachTabShowsItsGroupsAsHeadersAndChipsInTypeOrder) {
    const struct {
        quint64 type;
        QStringList titles;
    } cases[] = {
        {0, {u"订单(0)"_s, u"礼品(0)"_s}},
        {1, {u"已兑礼品"_s, u"退奖礼品(0)"_s, u"退奖订单(0)"_s}},
        {2, {u"需更换的礼品(0)"_s, u"更换后的礼品(0)"_s}},
        {3, {u"订单(0)"_s, u"礼品(0)"_s}},
        {4, {u"欠条(0)"_s, u"订单(0)"_s}},
        {5, {u"订单(0)"_s, u"原礼品(0)"_s, u"新礼品(0)"_s}},
        {6, {u"订单(0)"_s, u"揭奖礼品(0)"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        HLRedeemListController *list = showList(c.type);
        EXPECT_EQ(headerTitles(list), c.titles);
        EXPECT_FALSE(barShown(list)) << "no ticket, nothing entered";
        list->configCommitEnable();
        list->commitView->setHidden(false);
        list->view()->layoutIfNeeded();
        ui.flush();
        EXPECT_EQ(chipTitles(list), c.titles);
        list->commitView->setHidden(true);
    }
}

// The panel shows the prompt and hides its clear button until a ticket is set; afterwards its
// labels read the ticket with the 票号: and 手机号: prefixes and the bar shows, since an order is in.
TEST_F(RedeemList, TheTicketPanelShowsTheTicketAndItsClearButtonEmptiesTheList) {
    HLRedeemListController *list = showList(0);
    HLRedeemSearchTicketView *panel = list->headerView;
    EXPECT_TRUE(ui.showsText(u"请先扫门票信息或输入业主手机号"_s));
    EXPECT_TRUE(panel->clearBtn->isHidden());

    list->configTicketItem(redeemtest::ticket());
    list->insertOrderItem(order(u"A"_s));
    ASSERT_TRUE(drained(1));
    EXPECT_EQ(panel->infoNameLabel->text(), u"王先生"_s);
    EXPECT_EQ(panel->infoTicketLabel->text(), u"票号:T20240501"_s);
    EXPECT_EQ(panel->infoTelLabel->text(), u"手机号:13800138000"_s);
    EXPECT_FALSE(ui.showsText(u"请先扫门票信息或输入业主手机号"_s));
    EXPECT_TRUE(barShown(list));

    // The clear button drops the ticket and every order, hides the bar and its own button, empties
    // the three labels and brings the prompt back.
    ui.tap(panel->clearBtn);
    EXPECT_FALSE(list->ticketInputed());
    EXPECT_EQ(list->listOrderCount(), 0);
    EXPECT_FALSE(barShown(list));
    EXPECT_TRUE(panel->clearBtn->isHidden());
    for (platform::Label *line : {panel->infoNameLabel, panel->infoTicketLabel, panel->infoTelLabel})
        EXPECT_TRUE(line->text().isEmpty());
    EXPECT_TRUE(ui.showsText(u"请先扫门票信息或输入业主手机号"_s));
}

// orderGroup is the group that takes order A on the tab (none on tab 2); giftTargets pairs a type
// given with the group that takes it, so on tab 0 a gift given as 8 lands in group 2 and on tab 1
// one given as 2 lands in group 4.
TEST_F(RedeemList, RecordsLandInTheGroupsOfTheirTab) {
    const struct {
        quint64 type;
        std::optional<quint64> orderGroup;
        std::optional<QString> exchangeType;  // the single-order exchange's "type", when one goes
        std::vector<std::pair<quint64, quint64>> giftTargets;  // (type given, group that takes it)
    } cases[] = {
        {0, 0, u"1"_s, {{2, 2}, {8, 2}}},
        {1, 5, u"1"_s, {{3, 3}, {4, 4}, {2, 4}}},
        {2, std::nullopt, std::nullopt, {{6, 6}, {7, 7}, {2, 7}}},
        {3, 0, u"2"_s, {{2, 2}}},
        {4, 9, u"1"_s, {{8, 8}, {2, 8}}},
        {5, 0, u"1"_s, {{10, 10}, {11, 11}, {2, 11}}},
        {6, 1, std::nullopt, {{2, 2}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        server.clearRequests();
        HLRedeemListController *list = ticketed(c.type);
        list->insertOrderItem(order(u"A"_s));
        // The second "A" with another brand must not add an entry, so the order group still counts
        // 1.
        list->insertOrderItem(order(u"A"_s, u"again"_s));
        // Sweeps types 0 to 11 and checks only the order groups the tab has; group() returning
        // null for a type the tab lacks is skipped.
        for (quint64 t = 0; t <= 11; ++t) {
            const HLRedeemGroupRef g = group(list, t);
            const int expected = c.orderGroup && t == *c.orderGroup ? 1 : 0;
            if (g && g->isOrderType()) {
                EXPECT_EQ(g->count(), expected) << "group " << t;
            }
        }
        // listOrderCount leaves group 5 out: on tab 1 group 5 holds A, yet the count is expected
        // to be 0.
        EXPECT_EQ(list->listOrderCount(), c.orderGroup && *c.orderGroup != 5 ? 1 : 0);
        // Where an exchange type is listed, exactly one exchange request goes out for A despite
        // the duplicate; its "type" is "2" on tab 3 and "1" on the other reporting tabs.
        if (c.exchangeType) {
            ASSERT_TRUE(drained(1));
            ASSERT_TRUE(waitFor([] { return orvotest::runningRequests(redeemtest::kExchange) == 0; }));
            EXPECT_TRUE(orvotest::nothingMoreSent(server, redeemtest::kExchange, 1))
                << "a duplicate is not reported";
            EXPECT_EQ(lastParams(redeemtest::kExchange), (Params{{u"method"_s, redeemtest::kExchange},
                                                                 {u"fair_id"_s, u"12,15"_s},
                                                                 {u"num"_s, u"T20240501"_s},
                                                                 {u"type"_s, *c.exchangeType},
                                                                 {u"order_num"_s, u"A"_s}}));
        }

        for (const auto &[given, target] : c.giftTargets) {
            // Each code G<given> is new to the list, so existGift is false before the insert; the
            // entry must then be last in its target group.
            const HLRedeemGiftRef code = gift(u"G%1"_s.arg(given));
            const bool wasThere = list->existGift(code, given);
            list->insertGiftItem(code, given);
            EXPECT_EQ(group(list, target)->gifts.last()->giftCode, code->giftCode) << "given " << given;
            EXPECT_FALSE(wasThere);
            // After the insert a fresh record with the same code counts as existing on every tab
            // except 2, where the test expects false.
            EXPECT_EQ(list->existGift(gift(code->giftCode), given), c.type != 2) << "given " << given;
        }
        // A gift with an empty code never counts as existing.
        EXPECT_FALSE(list->existGift(gift(QString()), c.giftTargets.front().first))
            << "a gift without a code";
        // Empties this list before the next case starts on its own list.
        list->clearAllData();
    }
    ui.flush();
    // The last case, tab 6, reports no orders, so the log cleared at its start must still hold no
    // exchange request.
    EXPECT_TRUE(orvotest::nothingSent(server, redeemtest::kExchange)) << "nothing more went out";
}

// Names containing markup show as literal text; the order row prefixes its number with 订单编号: and a
// single gift reads ×1.
TEST_F(RedeemList, RowsShowNamesAsTyped) {
    HLRedeemListController *list = ticketed(0);
    list->insertOrderItem(order(u"A"_s, u"<b>x</b>"_s));
    list->insertGiftItem(gift(u"X"_s, u"<i>礼</i>"_s), 2);
    ASSERT_TRUE(drained(1));
    ui.flush();
    auto *orderRow = qobject_cast<HLRedeemOrderCell *>(list->listTableView->cellForRow({0, 0}));
    auto *giftRow = qobject_cast<HLRedeemGiftCell *>(list->listTableView->cellForRow({1, 0}));
    ASSERT_TRUE(orderRow && giftRow);
    EXPECT_TRUE(ui.showsText(u"<b>x</b>"_s));
    EXPECT_TRUE(ui.showsText(u"<i>礼</i>"_s));
    EXPECT_EQ(orderRow->numLabel->text(), u"订单编号:A"_s);
    EXPECT_EQ(giftRow->countLabel->text(), u"×1"_s);
}

TEST_F(RedeemList, DeletingRowsFollowsTheTabsRules) {
    // 兑奖: a gift scanned twice is one row reading ×2, and its delete button takes it out in one step.
    HLRedeemListController *list = ticketed(0);
    list->insertOrderItem(order(u"A"_s));
    list->insertGiftItem(gift(u"X"_s), 2);
    list->insertGiftItem(gift(u"X"_s), 2);
    ASSERT_TRUE(drained(1));
    ui.flush();
    auto *giftRow = qobject_cast<HLRedeemGiftCell *>(list->listTableView->cellForRow({1, 0}));
    ASSERT_TRUE(giftRow);
    EXPECT_EQ(giftRow->countLabel->text(), u"×2"_s);
    ui.tap(giftRow->deleteBtn);
    EXPECT_EQ(group(list, 2)->count(), 0);
    auto *orderRow = qobject_cast<HLRedeemOrderCell *>(list->listTableView->cellForRow({0, 0}));
    ASSERT_TRUE(orderRow);
    ui.tap(orderRow->deleteBtn);
    EXPECT_EQ(list->listOrderCount(), 0);
    EXPECT_FALSE(barShown(list));

    // 换欠条: an IOU with three pieces needs three confirmed deletions; "取消" keeps it.
    HLRedeemListController *ious = ticketed(4);
    HLRedeemGiftRef owed = gift(u"I"_s);
    owed->currentCount = 3;
    ious->insertGiftItem(owed, 8);
    ui.flush();
    auto iouRow = [&] { return qobject_cast<HLRedeemGiftCell *>(ious->listTableView->cellForRow({0, 0})); };
    ASSERT_TRUE(iouRow());
    ui.tap(iouRow()->deleteBtn);
    EXPECT_TRUE(ui.showsText(u"删除该礼品是否确定?"_s));
    ui.tap(u"取消"_s);
    settle();
    EXPECT_EQ(owed->currentCount, 3);
    for (int expected : {2, 1}) {
        ui.tap(iouRow()->deleteBtn);
        ui.tap(u"确定"_s);
        settle();
        EXPECT_EQ(owed->currentCount, expected);
        EXPECT_EQ(iouRow()->countLabel->text(), u"×%1"_s.arg(expected));
    }
    ui.tap(iouRow()->deleteBtn);
    ui.tap(u"确定"_s);
    settle();
    EXPECT_EQ(group(ious, 8)->count(), 0);

    // 退奖: the gifts already redeemed on the ticket have no delete button and cannot be removed.
    HLRedeemListController *refuse = ticketed(1, QJsonArray{redeemtest::giftJson(u"R"_s)});
    // A gift delivered with the ticket lands in group 3 on tab 1, and a removal request leaves it
    // there.
    refuse->removeGiftItem(group(refuse, 3)->gifts.first(), 3);
    EXPECT_EQ(group(refuse, 3)->count(), 1);
    ui.flush();
    auto *redeemedRow = qobject_cast<HLRedeemGiftCell *>(refuse->listTableView->cellForRow({0, 0}));
    ASSERT_TRUE(redeemedRow);
    EXPECT_TRUE(redeemedRow->deleteBtn->isHidden());
}

// The fill leaves section 1 with two rows, X merged as ×2 and Y; collapsing it through expandBtn
// hides the rows but keeps both titles with their counts, switches the arrow image and leaves the
// bar and chips as they were.
TEST_F(RedeemList, ACollapsedGroupKeepsItsHeaderAndTheBar) {
    HLRedeemListController *list = filledRedeemTab();
    ASSERT_EQ(list->listTableView->numberOfRows(1), 2);
    auto *header = qobject_cast<HLRedeemExpandHeader *>(list->listTableView->headerView(1));
    ASSERT_TRUE(header);
    ui.tap(header->expandBtn);
    ui.flush();
    EXPECT_EQ(list->listTableView->numberOfRows(1), 0);
    EXPECT_EQ(headerTitles(list), (QStringList{u"订单(2)"_s, u"礼品(2)"_s}));
    EXPECT_TRUE(qobject_cast<HLRedeemExpandHeader *>(list->listTableView->headerView(1))
                    ->stateView->image()
                    .bitmap() == platform::Image::named(u"icon_redeem_header_down"_s).bitmap());
    EXPECT_TRUE(barShown(list));
    EXPECT_EQ(chipTitles(list), (QStringList{u"订单(2)"_s, u"礼品(2)"_s}));
}

// Each step acts on the list and then checks the bar; every tab starts from a ticket carrying
// delivered gift R1, which on tab 1 is the redeemed gift in group 3.
TEST_F(RedeemList, TheBarShowsOnlyWhenTheTabHoldsWhatItsCommitNeeds) {
    struct Step {
        const char *name;
        std::function<void(HLRedeemListController *)> act;
        bool shown;
    };
    auto addOrder = [](HLRedeemListController *l) { l->insertOrderItem(order(u"A"_s)); };
    const struct {
        quint64 type;
        std::vector<Step> steps;
    } cases[] = {
        {0, {{"ticket only", [](auto *) {}, false}, {"an order", addOrder, true}}},
        {3,
         {{"a gift only", [](auto *l) { l->insertGiftItem(gift(u"X"_s), 2); }, false},
          {"an order", addOrder, true}}},
        {5,
         {{"new gifts only", [](auto *l) { l->insertGiftItem(gift(u"X"_s), 11); }, false},
          {"an order", addOrder, true}}},
        {1,
         {{"redeemed gifts only", [](auto *) {}, false},
          {"a handed-back gift", [](auto *l) { l->insertGiftItem(gift(u"B"_s), 4); }, true},
          {"it goes again", [](auto *l) { l->removeGiftItem(group(l, 4)->gifts.first(), 4); }, false},
          {"an order", addOrder, true}}},
        {2,
         {{"gifts only in group 7", [](auto *l) { l->insertGiftItem(gift(u"Y"_s), 7); }, false},
          {"a gift in group 6", [](auto *l) { l->insertGiftItem(gift(u"X"_s), 6); }, true},
          {"an order changes nothing", addOrder, true}}},
        {4,
         {{"ticket, nothing updated yet", [](auto *) {}, false},
          {"any update", [](auto *l) { l->insertGiftItem(gift(u"I"_s), 8); }, true},
          {"both groups empty again", [](auto *l) { l->removeGiftItem(group(l, 8)->gifts.first(), 8); },
           true}}},
        {6,
         {{"an order, none chosen", addOrder, false},
          {"a gift too", [](auto *l) { l->insertGiftItem(gift(u"X"_s), 2); }, false}}},
    };
    for (const auto &c : cases) {
        HLRedeemListController *list = ticketed(c.type, QJsonArray{redeemtest::giftJson(u"R1"_s)});
        for (const Step &step : c.steps) {
            SCOPED_TRACE(std::to_string(c.type) + ": " + step.name);
            step.act(list);
            EXPECT_EQ(barShown(list), step.shown);
        }
    }
    // Four exchange requests: one for the order added on each of tabs 0, 3, 5 and 1, while tab 2
    // reports none and tab 4 adds no order.
    EXPECT_TRUE(waitFor([&] { return server.count(redeemtest::kExchange) == 4; }));
}

// Tab 6 drops the table's header view holding the ticket panel; tapping order rows toggles them
// chosen and the bar shows while any of the three stays chosen with the gift in place.
TEST_F(RedeemList, TheAnnounceTabChoosesOrdersByTappingRowsAndDropsItsTicketPanel) {
    HLRedeemListController *list = showList(6);
    list->configTicketItem(redeemtest::ticket());
    EXPECT_EQ(list->listTableView->tableHeaderView(), nullptr);
    for (const QString &number : {u"A"_s, u"B"_s, u"C"_s}) list->insertOrderItem(order(number));
    list->insertGiftItem(gift(u"X"_s), 2);
    ui.flush();
    auto row = [&](int index) { return list->listTableView->cellForRow({0, index}); };
    ui.tap(row(0));
    EXPECT_TRUE(group(list, 1)->orders.at(0)->isSelected);
    EXPECT_TRUE(barShown(list));
    ui.tap(row(2));
    ui.tap(row(0));
    EXPECT_FALSE(group(list, 1)->orders.at(0)->isSelected);
    EXPECT_TRUE(barShown(list)) << "the third is still chosen";
    ui.tap(row(2));
    EXPECT_FALSE(barShown(list));
    ui.tap(list->listTableView->cellForRow({1, 0}));
    EXPECT_FALSE(barShown(list)) << "gift rows choose nothing";
    ui.flush();
    // Orders added on this tab must never go out as exchange reports.
    EXPECT_TRUE(orvotest::nothingSent(server, redeemtest::kExchange))
        << "orders to announce are not reported";
}

// The host is asked for alert 1 with num and order_num when announce_state is 1 or "1" on tabs 0
// and 3, and for alert 0 with an empty map otherwise, including tab 5 whose commit posts kRefund.
TEST_F(RedeemList, ASuccessfulCommitAsksForTheDoneAlertOrTheAnnouncementAndEmptiesTheList) {
    const struct {
        const char *name;
        quint64 type;
        QJsonObject data;
        quint64 alert;
    } cases[] = {
        {"兑奖 with announce_state 1", 0, {{"announce_state", 1}}, 1},
        {"欠条 with announce_state \"1\"", 3, {{"announce_state", "1"}}, 1},
        {"兑奖 with announce_state 0", 0, {{"announce_state", 0}}, 0},
        {"兑奖 without it", 0, {}, 0},
        {"退单 with announce_state 1", 5, {{"announce_state", 1}}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString method = c.type == 5 ? redeemtest::kRefund : redeemtest::kExchange;
        // The reply is held so the text-free waiting HUD can be checked while the request is open;
        // release() lets the reply through.
        server.reply(method, orvotest::FakeReply::json(ok(c.data), orvotest::FakeReply::Mode::Hold));
        host->successAlerts.clear();
        HLRedeemListController *list = filledRedeemTab(c.type);
        ASSERT_TRUE(barShown(list));
        // The count before the tap lets the wait see the commit's own request and not the order
        // reports.
        const int asked = server.count(method);
        ui.tap(list->commitView->commitBtn);
        ASSERT_TRUE(waitFor([&] { return server.count(method) == asked + 1; }));
        EXPECT_EQ(ui.hudText(list->view()), QString()) << "the waiting HUD has no text";
        EXPECT_NE(platform::ProgressHUD::HUDForView(list->view()), nullptr);
        server.release();
        ASSERT_TRUE(waitFor([&] { return !host->successAlerts.isEmpty(); }));
        if (c.type == 0) {
            // The commit joins order numbers with commas and sends each gift code once with its
            // pieces in matching order: X,Y with 2,1 from the fill's X, X, Y.
            EXPECT_EQ(lastParams(method), (Params{{u"method"_s, method},
                                                  {u"fair_id"_s, u"12,15"_s},
                                                  {u"num"_s, u"T20240501"_s},
                                                  {u"type"_s, u"1"_s},
                                                  {u"order_num"_s, u"A,B"_s},
                                                  {u"bar_code"_s, u"X,Y"_s},
                                                  {u"bar_count"_s, u"2,1"_s}}));
        }
        const QVariantMap expected = c.alert == 1
                                         ? QVariantMap{{u"num"_s, u"T20240501"_s}, {u"order_num"_s, u"A,B"_s}}
                                         : QVariantMap{};
        EXPECT_EQ(host->successAlerts, (QList<std::pair<quint64, QVariantMap>>{{c.alert, expected}}));
        EXPECT_FALSE(list->ticketInputed());
        EXPECT_EQ(list->listOrderCount(), 0);
        // Tab 5 has no group 2, hence the null check.
        EXPECT_EQ(group(list, 2) ? group(list, 2)->count() : 0, 0);
        EXPECT_FALSE(barShown(list));
        // The HUD is checked only after settle(1), once its hiding has run.
        settle(1);
        EXPECT_EQ(platform::ProgressHUD::HUDForView(list->view()), nullptr);
    }
}

// Code 112 shows the fixed text 无权限 and asks the host to pop once, any other failure shows the
// server's message, and a dropped reply shows the timeout text; the pop happens only after the
// message is gone.
TEST_F(RedeemList, AFailedCommitShowsWhyAndKeepsTheList) {
    const struct {
        const char *name;
        orvotest::FakeReply reply;
        QString shown;
        int pops;
    } cases[] = {
        {"no rights", orvotest::FakeReply::json(failure(112, u"没有权限"_s)), u"无权限"_s, 1},
        {"refused", orvotest::FakeReply::json(failure(1, u"库存不足"_s)), u"库存不足"_s, 0},
        {"no answer", orvotest::FakeReply::dropped(), u"请求超时，请稍后重试"_s, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        host->popCount = 0;
        HLRedeemListController *list = filledRedeemTab();
        server.reply(redeemtest::kExchange, c.reply);
        ui.tap(list->commitView->commitBtn);
        ASSERT_TRUE(waitFor([&] { return ui.hudText(list->view()) == c.shown; }));
        EXPECT_EQ(host->popCount, 0) << "not before the message has gone";
        settle(1.5);
        EXPECT_EQ(host->popCount, c.pops);
        EXPECT_TRUE(host->successAlerts.isEmpty());
        EXPECT_TRUE(list->ticketInputed());
        EXPECT_EQ(list->listOrderCount(), 2);
        EXPECT_TRUE(barShown(list));
        list->clearAllData();
        // The reply goes back to ok because it would otherwise also answer the next case's order
        // reports.
        server.reply(redeemtest::kExchange, ok());
    }
}

// Both calls run before the event loop turns, so the guard against a second post cannot rely on
// the HUD being visible.
TEST_F(RedeemList, TwoTapsBeforeTheHudIsUpPostOneCommit) {
    HLRedeemListController *list = filledRedeemTab();
    server.reply(redeemtest::kExchange, orvotest::FakeReply::json(ok(), orvotest::FakeReply::Mode::Hold));
    list->commitView->didClickCommitBtn();
    list->commitView->didClickCommitBtn();
    ASSERT_TRUE(drained(1));
    server.release();
    ASSERT_TRUE(waitFor([&] { return !host->successAlerts.isEmpty(); }));
    EXPECT_EQ(server.count(redeemtest::kExchange), 1);
}

// A refused order report is logged once, naming the method and the code but no reply body or
// parameters, while the order stays in the list and no HUD text appears.
TEST_F(RedeemList, ARefusedOrderReportIsLoggedAndTheOrderStays) {
    redeemtest::LogCapture log;
    server.reply(redeemtest::kExchange, failure(7, u"订单已兑奖 13800138000"_s));
    HLRedeemListController *list = ticketed(0);
    list->insertOrderItem(order(u"A"_s));
    ASSERT_TRUE(drained(1));
    ASSERT_TRUE(waitFor([&] { return log.text().find("failed with code 7") != std::string::npos; }));
    EXPECT_EQ(list->listOrderCount(), 1);
    EXPECT_EQ(ui.hudText(list->view()), QString()) << "the staff member hears nothing";
    const std::string text = log.text();
    EXPECT_NE(text.find(redeemtest::kExchange.toStdString()), std::string::npos);
    EXPECT_EQ(text.find("13800138000"), std::string::npos) << "no reply body";
    EXPECT_EQ(text.find("T20240501"), std::string::npos) << "no parameters";
    // Counts every occurrence of the phrase, so a second log line for the same failure would break
    // the check.
    size_t lines = 0;
    for (size_t at = text.find("failed with code"); at != std::string::npos; at = text.find("failed with code", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u);
}

TEST_F(RedeemList, SnapshotsOfEachTab) {
    // Every tab gets the same records; tab 6 needs its first order chosen before the bar shows.
    for (quint64 type = 0; type <= 6; ++type) {
        HLRedeemListController *list =
            ticketed(type, QJsonArray{redeemtest::giftJson(u"1000000009"_s, u"保温杯"_s)});
        list->insertOrderItem(
            order(u"DD20240501001"_s, u"欧派橱柜"_s, {{"is_exchange", 1}, {"new_order", 1}}));
        list->insertOrderItem(order(u"DD20240501002"_s, u"索菲亚全屋定制"_s, {{"state", 1}}));
        for (quint64 given : {2, 4, 6, 7, 8, 10, 11})
            list->insertGiftItem(gift(u"10000000%1"_s.arg(given), u"电饭煲"_s), given);
        ui.flush();
        if (type == 6) ui.tap(list->listTableView->cellForRow({0, 0}));
        ui.flush();
        EXPECT_TRUE(barShown(list)) << type;
        ui.snapshot(u"redeem_list_%1"_s.arg(type));
    }
    // Ten equals two orders on each of the five tabs that report them, since tabs 2 and 6 send
    // none.
    ASSERT_TRUE(drained(10));
}

}  // namespace
