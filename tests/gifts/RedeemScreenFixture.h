/*
 * Helpers for tests of the redemption screen: method names, sample codes, reply JSON, and a
 * fixture that drives the screen by typing, scanning and tapping. SetUp gives the fair list, the
 * ticket, order and gift look-ups and the three commits an ok reply. open() pushes the screen, and
 * enterTicket and openWithAnOrder build on type() and answered(), so they need open() to have run
 * first. entries and pieces read the shown list's groups to check results.
 */
#pragma once

#include "gifts/HLRedeemCommitView.h"
#include "gifts/HLRedeemContainerController.h"
#include "gifts/HLRedeemListController.h"
#include "platform/media/HapticRecorder.h"
#include "platform/media/SoundRecorder.h"
#include "platform/system/DisplayAwakeRecorder.h"
#include "platform/system/StatusBarRecorder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "support/AppFixture.h"
#include "support/FakeOrganiserServer.h"
#include "uikit/HLTabTitleBar.h"

#include <QJsonArray>
#include <QJsonObject>

namespace redeemscreen {

// Every method name is this prefix followed by its own suffix.
inline const QString kPrefix = QStringLiteral("harlo.erp.apporderprize.");
inline const QString kFairList = kPrefix + QStringLiteral("getFairSelectList");
inline const QString kFindTicket = kPrefix + QStringLiteral("find_ticket");
inline const QString kPhoneToTicket = kPrefix + QStringLiteral("exchange_phone_to_ticket");
inline const QString kIOUGifts = kPrefix + QStringLiteral("get_ious_gifts");
inline const QString kOrderInfo = kPrefix + QStringLiteral("get_order_brand_info");
inline const QString kGiftInfo = kPrefix + QStringLiteral("get_gifts_info");
inline const QString kAnnounceList = kPrefix + QStringLiteral("order_announce_award_list");
inline const QString kExchange = kPrefix + QStringLiteral("order_gifts_exchange");
inline const QString kRefund = kPrefix + QStringLiteral("order_gifts_refund");
inline const QString kAnnounce = kPrefix + QStringLiteral("set_order_announce_award");
inline const QString kBind = kPrefix + QStringLiteral("set_unofficial_order");

// Sample codes to type or scan; kTicket is also the number ticketJson returns by default.
inline const QString kTicket = QStringLiteral("202410120001");
inline const QString kTicket2 = QStringLiteral("202410120002");
inline const QString kPhone = QStringLiteral("13912345678");
inline const QString kOrder = QStringLiteral("10241012001");
inline const QString kGift = QStringLiteral("6901234501");

// An empty gifts_delivery array, so the ticket has nothing delivered.
inline QJsonObject ticketJson(const QString &number = kTicket) {
    return {{"fair_id", "12"}, {"ticket_num", number}, {"contact_name", "王先生"},
            {"contact_mobile", "13800138000"}, {"gifts_delivery", QJsonArray()}};
}
inline QJsonObject orderJson(const QString &number = kOrder, const QJsonObject &extra = {}) {
    QJsonObject json{{"order_num", number}, {"brand_id", "31"}, {"brand_name", "欧派橱柜"}, {"order_type", 0}};
    // Keys in extra are added or replace defaults: orderJson(kOrder, {{"order_type", 1}}) replaces
    // the 0.
    for (auto it = extra.begin(); it != extra.end(); ++it) json.insert(it.key(), it.value());
    return json;
}
// A reply the server keeps until release().
inline orvotest::FakeReply held(const QJsonObject &reply) {
    // Uses Mode::Hold, so the request gets no answer until the server releases it.
    return orvotest::FakeReply::json(reply, orvotest::FakeReply::Mode::Hold);
}
inline QJsonObject giftJson(const QString &code = kGift, const QString &name = QStringLiteral("不粘锅套装")) {
    // The counts are strings, with get and refund both at zero.
    return {{"bar_code", code}, {"gift_name", name}, {"useable_num", "8"}, {"get", "0"}, {"refund", "0"}};
}

// The redemption screen pushed over a plain root, against the fake organiser server on the virtual clock,
// with sounds, haptic impacts, the display's awake state and the status bar recorded.
class RedeemScreenFixture : public orvotest::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // Two fairs, 12 and 15; open() waits until the screen's fairIds() is no longer empty.
        server.reply(kFairList, orvotest::ok(QJsonArray{QJsonObject{{"id", 12}}, QJsonObject{{"id", 15}}}));
        server.reply(kFindTicket, orvotest::ok(ticketJson()));
        server.reply(kOrderInfo, orvotest::ok(orderJson()));
        server.reply(kGiftInfo, orvotest::ok(giftJson()));
        for (const QString &method : {kExchange, kRefund, kAnnounce}) server.reply(method, orvotest::ok());
    }

    HLRedeemContainerController *open(int noteState = 0, const QJsonArray &notes = {}, bool waitForFairs = true) {
        home = show(new platform::ViewController);
        screen = new HLRedeemContainerController;
        // The note state and list are set before the push, so they are in place when the screen
        // loads.
        screen->duijiangNoteState = noteState;
        screen->duijiangNoteList = notes;
        navigation().pushViewController(screen, false);
        settle(0.5);
        // Uses EXPECT, not ASSERT, so a fair list that never arrives records a failure but the
        // screen is still returned; with waitForFairs false there is no check at all.
        if (waitForFairs) {
            EXPECT_TRUE(waitFor([&] { return !screen->fairIds().isEmpty(); }));
        }
        return screen;
    }
    // Types the code into the code field and presses the return key.
    void type(const QString &code) {
        ui.type(screen->searchTextField(), code);
        ui.pressReturn();
        // Flushes so the field's return handling runs before the caller checks anything.
        ui.flush();
    }
    bool scan(const QString &code) {
        // Returns whether ui.scan reported the code as read.
        const bool read = ui.scan(code);
        ui.flush();
        return read;
    }
    // Lets a look-up of the method reach the server and its reply act; then waits for the condition.
    [[nodiscard]] bool answered(const QString &method, int count, const std::function<bool()> &condition = [] { return true; }) {
        // The two waits run in order and short-circuit, so the condition is only awaited once the
        // count is reached. The count is cumulative per method: a third gift look-up in one test
        // passes 3.
        return waitFor([&] { return server.count(method) >= count; }) && waitFor(condition);
    }
    void tab(int index) {
        // Tabs are chosen by tapping the category view's title label at that index.
        ui.tap(screen->categoryView()->titleLabel(index));
        settle(0.5);
    }
    // Can be null before any list shows, which is why enterTicket checks list() before it uses it.
    HLRedeemListController *list() const { return screen->currentDisplayCtl(); }
    QString notice() const { return ui.hudText(screen->view()); }
    // Item count of the first group of that type, or 0 if there is none.
    static int entries(const HLRedeemListController *list, quint64 groupType) {
        for (const HLRedeemGroupRef &group : list->dataList)
            if (group->groupType == groupType) return group->count();
        return 0;
    }
    // currentCount of the group's first gift; 0 when the group is missing or has no gifts.
    static int pieces(const HLRedeemListController *list, quint64 groupType) {
        for (const HLRedeemGroupRef &group : list->dataList)
            if (group->groupType == groupType)
                return group->gifts.isEmpty() ? 0 : group->gifts.first()->currentCount;
        return 0;
    }
    // A ticket on the tab on show, by its number typed.
    void enterTicket() {
        // Taking the count first makes this work after earlier ticket look-ups in the same test.
        const int before = server.count(kFindTicket);
        type(kTicket);
        // A failed ASSERT only returns from this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop the test.
        ASSERT_TRUE(answered(kFindTicket, before + 1, [&] { return list() && list()->ticketInputed(); }));
        // Lets 2.1 s run after the ticket before the next input, as openWithAnOrder does after the
        // order.
        settle(2.1);
    }
    // 兑奖 with a ticket and one order, the scanner re-armed.
    void openWithAnOrder(const QJsonObject &order = orderJson()) {
        // The reply is set before open(), so the first order look-up receives it.
        server.reply(kOrderInfo, orvotest::ok(order));
        open();
        ASSERT_NO_FATAL_FAILURE(enterTicket());
        type(kOrder);
        // Waits until group type 0 holds exactly one entry.
        ASSERT_TRUE(answered(kOrderInfo, 1, [&] { return entries(list(), 0) == 1; }));
        settle(2.1);
    }
    // Taps the commit button of the list currently on show.
    void commit() { ui.tap(list()->commitView->commitBtn); }

    orvotest::FakeOrganiserServer server;
    // The recorders live as long as the fixture, so every test can check sounds, haptics, the
    // display's awake state and the status bar.
    platform::media::SoundRecorder sounds;
    platform::media::HapticRecorder haptics;
    platform::system::DisplayAwakeRecorder awake;
    platform::system::StatusBarRecorder statusBar;
    platform::ViewController *home = nullptr;
    // Both stay null until open() runs.
    HLRedeemContainerController *screen = nullptr;
};

}  // namespace redeemscreen
