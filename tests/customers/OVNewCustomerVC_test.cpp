/*
 * Tests the new-customer form by driving it through a fixture that answers server methods with
 * canned replies and simulates taps, typing and scans, then checks what the form shows and what it
 * sends. Most tests call open() to push the form, act through the fixture's helpers (choose, type,
 * inputCell, cellOf), and wait on request counts or form fields with waitFor, settle and
 * settleWhile before asserting. A reply in Hold mode stays unanswered until server.release(),
 * which lets a test order an answer against later user actions. Two probes read the form's table
 * layout directly.
 */
#include "NewCustomerFixture.h"

#include "customers/HLCustomChannelListController.h"
#include "customers/HLCustomSourceListController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "support/SentRequests.h"
#include "tickets/HLBarScanController.h"
#include "tickets/OVPayTicketMoneyVC.h"
#include "uikit/HLTurningButton.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using orvotest::failure;
using orvotest::FakeReply;
using orvotest::ok;

namespace {

using customertest::kAdd;
using customertest::kChannel;
using customertest::kConfig;
using customertest::kFairInfo;
using customertest::kFairs;
using customertest::kMember;

// Adds two probes of the form's table to the shared fixture: the red fair-type line and a section
// header's height.
class NewCustomerForm : public customertest::NewCustomerFixture {
protected:
    // The red line under the first section, when it shows.
    QString redLine() {
        // Scrolling to the top first keeps the first section's labels laid out so they can be
        // found. The text of the first visible red label wins, and an empty string means no line
        // is showing.
        form->mTableView->setContentOffset({0, 0});
        ui.flush();
        for (auto *label : ui.findAll<platform::Label>())
            if (label->isVisible() && label->textColor() == QColor(Qt::red)) return label->text();
        return {};
    }
    double headerHeight(int section) const {
        // Asks the table's delegate rather than a rendered frame, so the height follows the
        // delegate's current rule, such as the gift switch state.
        return form->mTableView->delegate.heightForHeader(form->mTableView, section);
    }
};

TEST_F(NewCustomerForm, ARegistrationThroughEveryRowEndsAtTheDepositScreen) {
    server.reply(u"harlo.erp.channel.sel_channel_type"_s,
                 ok(QJsonObject{{"rows", QJsonArray{QJsonObject{{"id", 3}, {"name", u"地推"_s}}}}}));
    server.reply(u"harlo.erp.channel.sel_channel_list"_s,
                 ok(QJsonObject{{"rows", QJsonArray{QJsonObject{{"id", "31"},
                                                                {"type_id", "3"},
                                                                {"channel_code", "DT07"},
                                                                {"name", u"小区驻点"_s}}}}}));
    // The add reply's values reach the deposit screen. super_id 9001 becomes its ticket_id "9001",
    // and fair_id 88 becomes "88", which differs from the fair "89" the form sent.
    server.reply(kAdd,
                 ok(QJsonObject{
                     {"ticket_price", "30"}, {"super_id", 9001}, {"fair_id", 88}, {"ticket_num", "SH003"}}));
    open();
    EXPECT_EQ(form->title(), u"新增外推票"_s);
    EXPECT_EQ(form->segmentCtl->frame().size(), QSizeF(180, 36));
    EXPECT_EQ(form->ovPayTypeItem->text, u"未支付"_s);
    // The row is filled only from the fair archive, which holds nothing for a fresh account.
    EXPECT_TRUE(form->ovTicketListItem->text.isEmpty()) << "a new account has no archived fair yet";
    EXPECT_EQ(server.last(kConfig).params.value(u"method"_s), kConfig);
    ASSERT_NO_FATAL_FAILURE(choose(form->ovTicketListItem, u"杭州秋季家博会"_s));
    EXPECT_EQ(form->ovTicketListItem->activityItem.mId, u"89"_s);

    // The ticket number comes from the scanner, which hands it back and closes.
    ui.tap(inputCell(form->ovTicketItem)->actBtn);
    // One second lets the scanner's push finish before it is looked up as the top screen.
    settle(1);
    auto *scanner = top<HLBarScanController>();
    ASSERT_NE(scanner, nullptr);
    // The hand-back scan type makes the scanner return the number to the form instead of opening a
    // new one.
    EXPECT_EQ(scanner->codeScanFromType, scanTypeCode(ScanType::HandBack));
    ASSERT_TRUE(ui.scan(u"20001"_s));
    // Both conditions prove the scanner popped back to this form and that the scanned number set
    // off exactly one fair-info lookup.
    ASSERT_TRUE(waitFor([&] { return top<OVNewCustomerVC>() == form && server.count(kFairInfo) == 1; }));
    EXPECT_EQ(form->ovTicketItem->text, u"20001"_s);
    // No fair-info reply is registered in this test, so the fair type comes from the fixture's
    // setup.
    ASSERT_TRUE(waitFor([&] { return form->ticket_name == u"购物票"_s; }));
    EXPECT_EQ(redLine(), u"购物票"_s);

    type(form->ovNameItem, u"王芳"_s);
    type(form->ovPhoneItem, u"13900000000"_s);
    ASSERT_NO_FATAL_FAILURE(chooseAddress());
    EXPECT_EQ(form->ovLocItem->text, u"浦东新区世博馆路70号"_s);
    EXPECT_EQ(form->ovLocItem->pt, QGeoCoordinate(31.2, 121.5));
    ui.type(qobject_cast<OVMarkInputCell *>(cellOf(form->ovMarkItem))->textView, u"周末在家"_s);
    ASSERT_NO_FATAL_FAILURE(choose(form->ovTicketTypeItem, u"网络票"_s));
    ASSERT_NO_FATAL_FAILURE(choose(form->ovAgeItem, u"31-40"_s));
    ASSERT_NO_FATAL_FAILURE(choose(form->ovStarItem, u"二星"_s));
    ASSERT_NO_FATAL_FAILURE(choose(form->ovProcessItem, u"装修中"_s));
    ASSERT_NO_FATAL_FAILURE(choose(form->ovPayTypeItem, u"线下红包转帐支付"_s));

    // The customer source: a source, then one of its channels, announced back to the form.
    ui.tap(cellOf(form->ovCustomSourceItem));
    ASSERT_TRUE(waitFor([&] { return top<HLCustomSourceListController>() && ui.showsText(u"地推"_s); }));
    ui.tap(u"地推"_s);
    ASSERT_TRUE(waitFor([&] { return top<HLCustomChannelListController>() && ui.showsText(u"小区驻点"_s); }));
    ui.tap(u"小区驻点"_s);
    ASSERT_TRUE(waitFor([&] { return top<OVNewCustomerVC>() == form; }));
    // The label joins "客户来源", the source name and the channel name with hyphens.
    EXPECT_TRUE(cellOf(form->ovCustomSourceItem)->textLabel()->text() == u"客户来源-地推-小区驻点"_s);
    ui.snapshot(u"new_customer_filled"_s);

    // Tapping done looks the member up by phone before asking for confirmation, as the next checks
    // show.
    platform::AlertController *alert = doneAndAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), u"提示"_s);
    EXPECT_EQ(alert->message(), u"请再次确认该【家博会门票】与业主手里的是否一致"_s);
    EXPECT_EQ(server.last(kMember).params.value(u"phone"_s), u"13900000000"_s);
    ui.tap(u"确认"_s);
    // The confirmation alert must be gone before the deposit screen is waited for.
    ASSERT_TRUE(settleWhile([&] { return presented<platform::AlertController>() != nullptr; }));
    ASSERT_TRUE(waitFor([&] { return top<OVPayTicketMoneyVC>() != nullptr; }));
    // The coded fields are pinned as the strings the form derives from the options chosen above,
    // and fair_id is the chosen fair's id "89".
    const QMap<QString, QString> sent = server.last(kAdd).params;
    EXPECT_EQ(sent.value(u"fair_id"_s), u"89"_s);
    EXPECT_EQ(sent.value(u"ticket_no"_s), u"20001"_s);
    EXPECT_EQ(sent.value(u"owner_name"_s), u"王芳"_s);
    EXPECT_EQ(sent.value(u"ticket_address"_s), u"浦东新区世博馆路70号"_s);
    EXPECT_EQ(sent.value(u"ticket_note"_s), u"周末在家"_s);
    EXPECT_EQ(sent.value(u"pay_state"_s), u"2"_s);
    EXPECT_EQ(sent.value(u"channel_type"_s), u"3"_s);
    EXPECT_EQ(sent.value(u"channel_code"_s), u"DT07"_s);
    EXPECT_EQ(sent.value(u"ticket_source"_s), u"2"_s);
    EXPECT_EQ(sent.value(u"age"_s), u"2"_s);
    EXPECT_EQ(sent.value(u"owner_type"_s), u"2"_s);
    EXPECT_EQ(sent.value(u"pro_state"_s), u"2"_s);
    EXPECT_EQ(sent.value(u"paper"_s), u"1"_s);
    auto *deposit = top<OVPayTicketMoneyVC>();
    EXPECT_EQ(deposit->ticket_id, u"9001"_s);
    EXPECT_EQ(deposit->fair_id, u"88"_s);
    EXPECT_EQ(deposit->ticket_price, u"30"_s);
    EXPECT_EQ(deposit->ticket_num, u"SH003"_s);
    // Three controllers means the deposit screen was pushed over the form rather than replacing
    // it.
    EXPECT_EQ(navigation().viewControllers().size(), 3) << "the deposit screen lies on the form";
}

// The scan, place and list buttons show their pictures, pressed or not, whatever screen came before.
TEST_F(NewCustomerForm, TheRowButtonsShowTheirPictures) {
    open();
    // These three rows carry an action button, and SCOPED_TRACE names the failing one by its
    // placeholder.
    for (const OVNewCustomerVC::Row &row : {form->ovTicketItem, form->ovLocItem, form->ovStarItem}) {
        SCOPED_TRACE(row->placeholderS.toStdString());
        platform::Button *button = inputCell(row)->actBtn;
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->image(platform::Button::Normal).isNull());
        EXPECT_FALSE(button->image(platform::Button::Highlighted).isNull());
    }
}

TEST_F(NewCustomerForm, AScannedTicketShowsItsFairTypeAndTheLookUpFollowsTheNumberRow) {
    // A scan under the new-customer type puts the form in the scanner's place with the number read.
    auto *hub = push(new HLBarScanController);
    hub->codeScanFromType = scanTypeCode(ScanType::NewCustomer);
    ASSERT_TRUE(ui.scan(u"30001"_s));
    ASSERT_TRUE(waitFor([&] { return top<OVNewCustomerVC>() != nullptr; }));
    // Assigning the fixture's form lets redLine and inputCell act on the screen the scanner
    // created.
    OVNewCustomerVC *screen = form = top<OVNewCustomerVC>();
    // Two controllers means the form took the scanner's place rather than being pushed over it.
    EXPECT_EQ(navigation().viewControllers().size(), 2) << "the scanner is gone";
    EXPECT_EQ(screen->title(), u"新增外推票"_s);
    EXPECT_EQ(screen->ovTicketItem->text, u"30001"_s);
    ASSERT_TRUE(waitFor([&] { return !screen->ticket_name.isEmpty(); }));
    EXPECT_EQ(server.last(kFairInfo).params.value(u"ticket_no"_s), u"30001"_s);
    EXPECT_EQ(redLine(), u"购物票"_s);
    ui.snapshot(u"new_customer_fair_type"_s);

    // Leaving the row empty asks nothing, and the fair type goes with the number.
    ui.tap(inputCell(screen->ovTicketItem)->inputTextField);
    // Five backspaces clear all of "30001". Ending editing commits the empty row.
    ui.backspace(5);
    screen->view()->endEditing(true);
    settle(1);
    // An empty number sends no second lookup and clears the fair type.
    EXPECT_TRUE(orvotest::nothingMoreSent(server, kFairInfo, 1));
    EXPECT_TRUE(screen->ticket_name.isEmpty());
    EXPECT_EQ(redLine(), QString());
    // A success without a fair type removes the line.
    server.reply(kFairInfo, ok(QJsonObject{{"ico_url", ""}}));
    type(screen->ovTicketItem, u"30002"_s);
    ASSERT_TRUE(waitFor([&] { return screen->ticket_name.isEmpty(); }));
    EXPECT_EQ(redLine(), QString());

    // A failure shows its message, or "未知" for an empty one.
    for (const auto &[message, shown] : {std::pair{u"票号不存在"_s, u"票号不存在"_s}, {u""_s, u"未知"_s}}) {
        server.reply(kFairInfo, failure(500, message));
        screen->requestTicketInfo(u"30003"_s);
        // The init-capture copies the structured binding, because C++17 lambdas cannot capture a
        // binding by name.
        ASSERT_TRUE(waitFor([&, shown = shown] { return screen->ticket_name == shown; }));
        EXPECT_EQ(redLine(), shown);
    }
}

TEST_F(NewCustomerForm, ANewerLookUpSilencesTheOlder) {
    open();
    // The handler tells the lookups apart by ticket_no. The answer to "1" is held and the answer
    // to "2" comes at once, so the older answer arrives last.
    server.handle(kFairInfo, [](const orvotest::RecordedRequest &request) {
        const bool older = request.params.value(u"ticket_no"_s) == u"1"_s;
        return FakeReply::json(ok(QJsonObject{{"fairtype_name", older ? u"旧票"_s : u"新票"_s}}),
                               older ? FakeReply::Mode::Hold : FakeReply::Mode::Answer);
    });
    form->requestTicketInfo(u"1"_s);
    ASSERT_TRUE(waitFor([&] { return server.count(kFairInfo) == 1; }));
    form->requestTicketInfo(u"2"_s);
    ASSERT_TRUE(waitFor([&] { return form->ticket_name == u"新票"_s; }));
    // Releasing the held answer after the newer one has landed, then waiting two seconds, leaves
    // room for both a stale answer and any time-out text to show.
    server.release();
    settle(2);
    EXPECT_EQ(form->ticket_name, u"新票"_s) << "no time-out text and no older answer";
}

TEST_F(NewCustomerForm, TheNumberRowsTakeDigitsOnly) {
    open();
    // Non-digits are stripped as typed: "abcdefghijk" leaves nothing, "139-0000-0000" leaves
    // "13900000000" and "NO.10001" leaves "10001".
    type(form->ovPhoneItem, u"abcdefghijk"_s);
    EXPECT_EQ(form->ovPhoneItem->text, QString());
    type(form->ovPhoneItem, u"139-0000-0000"_s);
    EXPECT_EQ(form->ovPhoneItem->text, u"13900000000"_s);
    type(form->ovTicketItem, u"NO.10001"_s);
    EXPECT_EQ(form->ovTicketItem->text, u"10001"_s);
}

TEST_F(NewCustomerForm, ANumberClearedWhileItsLookUpRunsShowsNoFairType) {
    open();
    // The lookup is held so the number can be cleared while it is still out.
    server.reply(kFairInfo, FakeReply::json(ok(QJsonObject{{"fairtype_name", u"购物票"_s}}), FakeReply::Mode::Hold));
    type(form->ovTicketItem, u"10001"_s);
    ASSERT_TRUE(waitFor([&] { return server.count(kFairInfo) == 1; }));
    ui.tap(inputCell(form->ovTicketItem)->inputTextField);
    ui.backspace(5);
    form->view()->endEditing(true);
    // The answer arrives only after the row is empty and must not bring the fair type back.
    server.release();
    settle(2);
    EXPECT_TRUE(form->ticket_name.isEmpty());
    EXPECT_EQ(redLine(), QString());
    EXPECT_TRUE(orvotest::nothingMoreSent(server, kFairInfo, 1));
}

TEST_F(NewCustomerForm, WithoutAConfigurationTheStarRowLoadsItFirst) {
    // The configuration load fails when the form starts.
    server.reply(kConfig, failure(500, u"配置未就绪"_s));
    auto *screen = push(new OVNewCustomerVC);
    // The gift list is awaited too, so every start-up load has settled before the star row is
    // tried.
    ASSERT_TRUE(waitFor([&] { return server.count(kConfig) == 1 && screen->gifActivityList; }));
    settle(1);
    form = screen;
    EXPECT_FALSE(screen->valueConfig.has_value());
    // Start-up loads are silent, so their failure shows no HUD text.
    EXPECT_TRUE(ui.hudText(screen->view()).isEmpty()) << "a silent load shows nothing";

    // With no configuration, the star button loads it again. This time the failure message is
    // shown, and the request count reaches 2.
    ui.tap(inputCell(screen->ovStarItem)->actBtn);
    ASSERT_TRUE(waitFor([&] { return ui.hudText(screen->view()).contains(u"配置未就绪"_s); }));
    EXPECT_EQ(server.count(kConfig), 2);
    EXPECT_FALSE(listShowing());

    // A held success lets the waiting message be seen while the third request is out.
    server.reply(kConfig, FakeReply::json(ok(customertest::configData()), FakeReply::Mode::Hold));
    settle(2);
    ui.tap(inputCell(screen->ovStarItem)->actBtn);
    ASSERT_TRUE(waitFor([&] { return server.count(kConfig) == 3; }));
    EXPECT_EQ(ui.hudText(screen->view()), u"正在请求，请稍后"_s);
    server.release();
    ASSERT_TRUE(waitFor([&] { return listShowing(); }));
    EXPECT_EQ(screen->selectViewType(), OVNewCustomerVC::StarRatings);
    // operateIndexPath records the row that opened the list, and the popover's arrow is expected
    // within one point of that cell's bottom in window coordinates.
    EXPECT_EQ(screen->operateIndexPath, screen->indexPathOf(screen->ovStarItem));
    platform::TableViewCell *starCell = screen->mTableView->cellForRow(screen->operateIndexPath);
    ASSERT_NE(starCell, nullptr);
    const QPointF tip = screen->optionSelectView()->arrowTip();
    const double starBottom = starCell->mapTo(window.get(), QPoint(0, starCell->height())).y();
    EXPECT_NEAR(tip.y(), starBottom, 1) << "anchored under the star row";
}

TEST_F(NewCustomerForm, TheFairListComesFromTheArchiveOrTheServer) {
    // An empty fair list leaves the archive empty at start-up.
    server.reply(kFairs, ok(QJsonArray()));
    form = push(new OVNewCustomerVC);
    ASSERT_TRUE(
        waitFor([&] { return server.count(kFairs) == 1 && form->gifActivityList && form->valueConfig; }));
    settle(1);
    ui.tap(inputCell(form->ovTicketListItem)->actBtn);
    // Tapping the list button with no fairs asks the server again and shows "暂无活动" instead of a
    // list.
    ASSERT_TRUE(waitFor([&] { return ui.hudText(form->view()).contains(u"暂无活动"_s); }));
    EXPECT_EQ(server.count(kFairs), 2);
    EXPECT_FALSE(listShowing());
    // Popping and reopening gives each later check a fresh form.
    navigation().popViewController(false);
    settle(2);

    // Once archived, the first fair is preselected and the list opens without asking.
    server.reply(kFairs, ok(customertest::fairList()));
    open();
    // The third request is this opening's start-up load, which fills the archive with the two
    // fairs.
    ASSERT_TRUE(waitFor(
        [&] { return server.count(kFairs) == 3 && !OVActivityListArchive::activityList()->isEmpty(); }));
    // The row is filled from the archive only when the form starts, and at this start the archive
    // was still empty.
    EXPECT_TRUE(form->ovTicketListItem->text.isEmpty()) << "the row keeps what the archive had at the start";
    navigation().popViewController(false);
    settle(2);
    open();
    // On the next opening the first archived fair, id 88, is preselected.
    EXPECT_EQ(form->ovTicketListItem->text, u"上海秋季家博会"_s);
    EXPECT_EQ(form->ovTicketListItem->activityItem.mId, u"88"_s);
    ASSERT_TRUE(waitFor([&] { return server.count(kFairs) == 4; }));  // the silent refresh of this opening
    ui.tap(inputCell(form->ovTicketListItem)->actBtn);
    ASSERT_TRUE(settleWhile([&] { return !listShowing(); }));
    settle(1);
    // The count stays at 4: the list comes from the archive with no new request.
    EXPECT_EQ(server.count(kFairs), 4) << "the list opens from the archive";
    EXPECT_EQ(form->optionSelectView()->rowTitles(), (QStringList{u"上海秋季家博会"_s, u"杭州秋季家博会"_s}));
}

TEST_F(NewCustomerForm, TheGiftSwitchPreselectsTheFirstGiftAndShrinksItsHeader) {
    open();
    // The gift row is row 0 of section 3.
    const platform::IndexPath gift{3, 0};
    EXPECT_DOUBLE_EQ(headerHeight(3), 50);
    // With the switch off, the header is 50 high and the gift row collapses to 0.01.
    EXPECT_DOUBLE_EQ(form->mTableView->rectForRow(gift).height(), 0.01);
    // Scrolling the gift row to the middle keeps the switch on screen for the tap.
    form->mTableView->scrollToRow(gift, platform::TableView::ScrollPosition::Middle, false);
    ui.flush();
    ASSERT_NE(form->giftSwitch, nullptr);
    ui.tap(form->giftSwitch);
    settle(0.5);
    EXPECT_TRUE(form->isGiftOn());
    EXPECT_EQ(form->ovGiftItem->text, u"到场送抱枕"_s);
    EXPECT_EQ(form->ovGiftItem->giftItem->mId, u"7"_s);
    // With the switch on, the header shrinks to 30, the row opens to 60, and the first gift, id 7,
    // is preselected.
    EXPECT_DOUBLE_EQ(headerHeight(3), 30);
    EXPECT_DOUBLE_EQ(form->mTableView->rectForRow(gift).height(), 60);
    EXPECT_FALSE(cellOf(form->ovGiftItem)->contentView()->isHidden());
    ui.snapshot(u"new_customer_gift_on"_s);

    ASSERT_NO_FATAL_FAILURE(choose(form->ovGiftItem, u"预约送购物袋"_s));
    EXPECT_EQ(form->ovGiftItem->giftItem->mId, u"8"_s);
    // Near the bottom of the table, the gift list opens above its row.
    EXPECT_EQ(form->optionSelectView()->direction(), platform::PopoverList::Direction::Above);

    form->mTableView->scrollToRow(gift, platform::TableView::ScrollPosition::Middle, false);
    ui.flush();
    ui.tap(form->giftSwitch);
    settle(0.5);
    EXPECT_FALSE(form->isGiftOn());
    EXPECT_EQ(form->ovGiftItem->text, u"预约送购物袋"_s) << "switching off keeps the choice";
}

TEST_F(NewCustomerForm, AnEmptyOrMissingGiftList) {
    // A failed channel load leaves the gift list absent.
    server.reply(kChannel, failure(500, u"渠道未配置"_s));
    form = push(new OVNewCustomerVC);
    ASSERT_TRUE(waitFor([&] { return server.count(kChannel) == 1 && form->valueConfig; }));
    settle(1);
    EXPECT_FALSE(form->gifActivityList.has_value());
    // Switching on with no gift list preselects nothing and does not fail.
    form->switchAction(true);
    EXPECT_TRUE(form->ovGiftItem->text.isEmpty()) << "nothing to preselect";

    server.reply(kChannel, ok(customertest::channelData(QJsonArray())));
    // The gift button loads again. The empty answer stores an empty list and shows "暂无数据" instead
    // of a list.
    ui.tap(inputCell(form->ovGiftItem)->actBtn);
    ASSERT_TRUE(waitFor([&] { return ui.hudText(form->view()).contains(u"暂无数据"_s); }));
    EXPECT_EQ(server.count(kChannel), 2) << "loaded, then asked again";
    EXPECT_TRUE(form->gifActivityList && form->gifActivityList->isEmpty());
    EXPECT_FALSE(listShowing());
}

TEST_F(NewCustomerForm, TheElectronicTicketHidesTheNumberRowAndKeepsIt) {
    open();
    type(form->ovTicketItem, u"40001"_s);
    // Section 0 has three rows for a paper ticket and two for an electronic one, where the
    // ticket-type row moves up to row 1.
    EXPECT_EQ(form->mTableView->numberOfRows(0), 3);
    ui.snapshot(u"new_customer_paper"_s);
    ui.tap(form->segmentCtl->segmentButton(1));
    settle(0.5);
    EXPECT_TRUE(form->isElectronic());
    EXPECT_EQ(form->mTableView->numberOfRows(0), 2);
    EXPECT_EQ(form->rowAt({0, 1}), form->ovTicketTypeItem);
    EXPECT_FALSE(ui.showsText(u"40001"_s));
    ui.snapshot(u"new_customer_electronic"_s);
    ui.tap(form->segmentCtl->segmentButton(0));
    settle(0.5);
    // The hidden number row keeps its text and shows it again when paper is chosen.
    EXPECT_EQ(inputCell(form->ovTicketItem)->inputTextField->text(), u"40001"_s);
}

TEST_F(NewCustomerForm, AChannelNotificationWithoutAnObjectIsIgnored) {
    open();
    // Posting with no object must leave the selection and the source label untouched.
    platform::NotificationCenter::defaultCenter().post(HLCustomChannelListController::kSelectNotification);
    ui.flush();
    EXPECT_FALSE(form->selectedChannelItem.has_value());
    EXPECT_EQ(cellOf(form->ovCustomSourceItem)->textLabel()->text(), u"客户来源"_s);
    HLChannelItem item;
    item.typeId = u"4"_s;
    item.channelCode = u"C9"_s;
    item.name = u"公众号"_s;
    item.sourceName = u"线上"_s;
    // An HLChannelItem object updates the label from its sourceName and name.
    platform::NotificationCenter::defaultCenter().post(HLCustomChannelListController::kSelectNotification,
                                                       QVariant::fromValue(item));
    ui.flush();
    EXPECT_EQ(cellOf(form->ovCustomSourceItem)->textLabel()->text(), u"客户来源-线上-公众号"_s);
}

}  // namespace
