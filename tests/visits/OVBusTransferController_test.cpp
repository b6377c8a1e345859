/*
 * Tests the homeowner list of a bus transfer. On opening, the screen asks for the fair list,
 * chooses the first fair and its first day, then asks for pages of 30 homeowners by fair_id and
 * time and shows the reply's bus line after a fixed prefix. SetUp stubs the fair list, a two-row
 * page and a virtual number. open pushes the screen; settled(n) waits until exactly n pages have
 * been asked and every request is answered; choose and chooserOpens drive the two popover
 * choosers. The tests cover calls through a virtual number, row contents and reuse, load more,
 * pull to refresh, empty and failed states, and a late reply from an older request.
 */
#include "SurveyFixture.h"
#include "support/ConsoleLog.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/PXNetWorking.h"
#include "platform/system/PhoneCallRecorder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PopoverList.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "support/SentRequests.h"
#include "support/SubmitTaps.h"
#include "uikit/UIColor+HLHexString.h"
#include "uikit/UIView+VQPlaceholderView.h"
#include "uikit/VQPlaceholderContainer.h"
#include "visits/OVBusTransferCell.h"
#include "visits/OVBusTransferController.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using orvotest::FakeReply;
using orvotest::RecordedRequest;
using Params = QMap<QString, QString>;

namespace visittest {
namespace {

// Method names of the fair list, the homeowner page and the virtual number request.
const QString kFairList = u"harlo.erp.appmypickcar.fairList"_s;
const QString kPage = u"harlo.erp.appmypickcar.mypickCarOwnerList"_s;
const QString kVirtualNum = u"harlo.erp.appmypickcar.getPhoneVirtualNum"_s;
const QString kLine = u"1号线 人民广场"_s;
// Text the tip label shows before the bus line; on its own it means no line was given.
const QString kPrefix = u"您负责的大巴车："_s;
// A page reply without "pick_name".
const QJsonValue kNoBusName(QJsonValue::Undefined);

// Each day pairs the text shown in the day chooser with the value sent as time.
QJsonObject fair(int id, const QString &name, const QList<std::pair<QString, QString>> &days) {
    QJsonArray dates;
    for (const auto &[key, value] : days) dates.append(QJsonObject{{"key", key}, {"value", value}});
    return QJsonObject{{"id", id}, {"fair_name", name}, {"fairtype_id", 1}, {"fair_date", dates}};
}

// Two fairs: 88 with two days and 89 with one.
QJsonObject fairs() {
    return orvotest::ok(QJsonArray{fair(88, u"2024上海秋季家博会"_s,
                                        {{u"10月12日"_s, u"2024-10-12"_s}, {u"10月13日"_s, u"2024-10-13"_s}}),
                                   fair(89, u"2024杭州秋季家博会"_s, {{u"11月2日"_s, u"2024-11-02"_s}})});
}

// Homeowner `index`: number 5500 + index, phone 1390000xxxx; not arrived unless `changes` says so.
QJsonObject homeowner(int index, const QJsonObject &changes = {}) {
    // Index 1 gives ticket_id 9001, contacts_id 5501 and a mobile ending in 0001, since the index
    // is zero-padded to four digits; is_arrive defaults to 1.
    QJsonObject row{{"fair_id", 88},
                    {"ticket_id", 9000 + index},
                    {"pick_car_id", 12},
                    {"is_arrive", 1},
                    {"contacts_id", 5500 + index},
                    {"ticket_num", u"SH%1"_s.arg(index)},
                    {"send_time", 1727750400},
                    {"contacts_name", u"业主%1"_s.arg(index)},
                    {"contacts_mobile", u"1390000%1"_s.arg(index, 4, 10, QChar(u'0'))}};
    // Keys in changes replace the defaults or add new ones.
    for (auto it = changes.begin(); it != changes.end(); ++it) row.insert(it.key(), it.value());
    return row;
}

QJsonObject page(const QJsonArray &rows, const QJsonValue &pickName = kLine) {
    QJsonObject data{{"rows", rows}};
    // kNoBusName is undefined, so the key is left out of the reply instead of being sent as null.
    if (!pickName.isUndefined()) data.insert("pick_name", pickName);
    return orvotest::ok(data);
}

// `count` homeowners numbered from `from`.
QJsonObject page(int count, int from = 0, const QJsonValue &pickName = kLine) {
    QJsonArray rows;
    // Homeowners from through from + count - 1, e.g. page(3, 10) holds 10, 11 and 12.
    for (int i = 0; i < count; ++i) rows.append(homeowner(from + i));
    return page(rows, pickName);
}

class BusList : public SurveyFixture {
protected:
    void SetUp() override {
        SurveyFixture::SetUp();
        server.reply(kFairList, fairs());
        server.reply(kPage, page(2));
        server.reply(kVirtualNum, orvotest::ok(QJsonObject{{"virtualNum", u"17012345678"_s}}));
    }

    OVBusTransferController *open() {
        // screen is a QPointer, so it turns null once the popped controller is destroyed.
        screen = new OVBusTransferController;
        navigation().pushViewController(screen, false);
        ui.flush();
        return screen;
    }
    // Every request has had its reply and `pages` pages have been asked for.
    bool settled(int pages) {
        // The count must equal pages exactly, so an extra page request also fails the wait.
        if (!waitFor([&] { return server.count(kPage) == pages && PXNetWorking::allTasks().isEmpty(); }))
            return false;
        settle(0.5);
        return true;
    }
    OVBusTransferController *openAndSettle() {
        open();
        EXPECT_TRUE(settled(1));
        return screen;
    }
    Params lastPage() const {
        Params params = server.last(kPage).params;
        // The method is dropped so comparisons list only the query keys.
        params.remove(u"method"_s);
        return params;
    }
    OVBusTransferCell *cell(int row) const {
        // Scrolls first so the row has a live cell; the cast takes every row of the table to be an
        // OVBusTransferCell.
        screen->aTableView->scrollToRow({0, row}, platform::TableView::ScrollPosition::Top);
        ui.flush();
        return static_cast<OVBusTransferCell *>(screen->aTableView->cellForRow({0, row}));
    }
    // Taps the field, then the chooser's row of that title; false when no chooser opened.
    bool choose(platform::TextField *field, const QString &title) {
        ui.tap(field);
        ui.flush();
        platform::PopoverList *list =
            field == screen->activityField ? screen->activityListView.data() : screen->dateListView.data();
        if (!list || !list->isShowing()) return false;
        ui.tap(title);
        ui.flush();
        return !list->isShowing();
    }
    bool chooserOpens(platform::TextField *field) {
        ui.tap(field);
        ui.flush();
        platform::PopoverList *list =
            field == screen->activityField ? screen->activityListView.data() : screen->dateListView.data();
        const bool open = list && list->isShowing();
        // Closes a chooser it opened so the next check starts with none showing.
        if (open) list->dismiss();
        ui.flush();
        return open;
    }
    bool hasHUD() const { return platform::ProgressHUD::HUDForView(screen->view()) != nullptr; }
    bool footerShown() const { return !screen->aTableView->loadMoreFooter()->isHidden(); }
    VQPlaceholderContainer *placeholder() const { return vq_placeholderContainer(screen->aTableView); }

    QPointer<OVBusTransferController> screen;
};

TEST_F(BusList, OpensOnTheFirstFairsFirstDayAndEveryChoicePagesTheList) {
    orvotest::ConsoleLog console;
    // The fair list is held so the loading message and the bare prefix can be seen before any
    // choice.
    server.reply(kFairList, FakeReply::json(fairs(), FakeReply::Mode::Hold));
    server.reply(kPage, page(QJsonArray{homeowner(0, {{"is_arrive", 2}}), homeowner(1)}));
    open();
    EXPECT_EQ(screen->title(), u"我的业主管理"_s);
    EXPECT_EQ(ui.hudText(screen->view()), u"获取数据……"_s);
    EXPECT_EQ(screen->tipLabel->text(), kPrefix);
    EXPECT_FALSE(footerShown()) << "nothing to load more before the first page";
    ASSERT_TRUE(waitFor([&] { return server.count(kFairList) == 1; }));
    settle(0.5);
    server.release();
    ASSERT_TRUE(settled(1));
    EXPECT_EQ(server.last(kFairList).params, (Params{{u"method"_s, kFairList}}));
    // Page 1 asks for 30 rows for fair 88 and the value of its first day.
    EXPECT_EQ(server.last(kPage).params, (Params{{u"method"_s, kPage},
                                                 {u"current"_s, u"1"_s},
                                                 {u"rowCount"_s, u"30"_s},
                                                 {u"fair_id"_s, u"88"_s},
                                                 {u"time"_s, u"2024-10-12"_s}}));
    EXPECT_TRUE(ui.hudText(screen->view()).isEmpty());
    EXPECT_EQ(screen->activityField->text(), u"2024上海秋季家博会"_s);
    EXPECT_EQ(screen->dateField->text(), u"10月12日"_s);
    EXPECT_EQ(screen->tipLabel->text(), kPrefix + kLine);
    EXPECT_EQ(screen->customers.size(), 2);
    EXPECT_FALSE(footerShown());
    EXPECT_EQ(screen->dateField->frame().width(), 120);
    // The day field is 120 wide and starts 10 after the right edge of the fair field.
    EXPECT_EQ(screen->activityField->frame().right() + 10, screen->dateField->frame().left());
    ui.snapshot(u"bus-list-rows"_s);

    // Calling a homeowner who has not arrived: no waiting message, the number through the dialler.
    {
        platform::system::PhoneCallRecorder calls;
        server.reply(kVirtualNum, orvotest::ok(QJsonObject{{"virtualNum", qint64(17012345679)}}));
        // Row 1 is homeowner 1, whose is_arrive of 1 leaves the call button shown; the tap asks
        // for the number of contacts_id 5501.
        ui.tap(cell(1)->callBtn);
        ui.flush();
        EXPECT_FALSE(hasHUD());
        ASSERT_TRUE(waitFor([&] { return !calls.dialled().isEmpty(); }));
        settle(0.5);
        EXPECT_EQ(server.last(kVirtualNum).params,
                  (Params{{u"method"_s, kVirtualNum}, {u"contacts_id"_s, u"5501"_s}}));
        EXPECT_EQ(calls.dialled(), QStringList{u"17012345679"_s}) << "a number is read as its digits";
        // A null, empty or boolean number dials nothing; with the failure below, that makes five
        // number requests in all.
        for (const QJsonValue &none : {QJsonValue(QJsonValue::Null), QJsonValue(u""_s), QJsonValue(true)}) {
            server.reply(kVirtualNum, orvotest::ok(QJsonObject{{"virtualNum", none}}));
            ui.tap(cell(1)->callBtn);
            ASSERT_TRUE(waitFor([&] { return PXNetWorking::allTasks().isEmpty(); }));
            settle(0.5);
        }
        server.reply(kVirtualNum, orvotest::failure(1, u"获取失败"_s));
        ui.tap(cell(1)->callBtn);
        ASSERT_TRUE(
            waitFor([&] { return server.count(kVirtualNum) == 5 && PXNetWorking::allTasks().isEmpty(); }));
        settle(0.5);
        EXPECT_EQ(calls.dialled().size(), 1) << "an absent number or a failure dials nothing";
        EXPECT_TRUE(ui.hudText(screen->view()).isEmpty()) << "a failed call shows nothing";
    }

    // The day already chosen asks nothing; another day asks its page 1 under the waiting message.
    ASSERT_TRUE(choose(screen->dateField, u"10月12日"_s));
    EXPECT_EQ(screen->dateListView->rowTitles(), (QStringList{u"10月12日"_s, u"10月13日"_s}));
    settle(1);
    EXPECT_EQ(server.count(kPage), 1);
    // Held so the waiting message can be seen while the other day's page 1 is pending.
    server.reply(kPage, FakeReply::json(page(3, 10, u"2号线 徐家汇"_s), FakeReply::Mode::Hold));
    ASSERT_TRUE(choose(screen->dateField, u"10月13日"_s));
    EXPECT_TRUE(hasHUD());
    ASSERT_TRUE(waitFor([&] { return server.count(kPage) == 2; }));
    settle(0.5);
    server.release();
    ASSERT_TRUE(settled(2));
    // Stubbed again without Hold so later page requests answer at once.
    server.reply(kPage, page(3, 10, u"2号线 徐家汇"_s));
    EXPECT_EQ(lastPage(), (Params{{u"current"_s, u"1"_s},
                                  {u"rowCount"_s, u"30"_s},
                                  {u"fair_id"_s, u"88"_s},
                                  {u"time"_s, u"2024-10-13"_s}}));
    EXPECT_EQ(screen->dateField->text(), u"10月13日"_s);
    EXPECT_EQ(screen->customers.size(), 3);
    EXPECT_EQ(screen->tipLabel->text(), kPrefix + u"2号线 徐家汇"_s);
    EXPECT_FALSE(hasHUD());

    // Another fair takes its first day; the fair already chosen asks nothing.
    ASSERT_TRUE(choose(screen->activityField, u"2024上海秋季家博会"_s));
    EXPECT_EQ(screen->activityListView->rowTitles(),
              (QStringList{u"2024上海秋季家博会"_s, u"2024杭州秋季家博会"_s}));
    EXPECT_EQ(screen->activityListView->listFrame().width(), screen->activityField->frame().width());
    settle(1);
    EXPECT_EQ(server.count(kPage), 2);
    // Fair 89 has one day, so choosing it asks for page 1 of that day straight away.
    ASSERT_TRUE(choose(screen->activityField, u"2024杭州秋季家博会"_s));
    ASSERT_TRUE(settled(3));
    EXPECT_EQ(lastPage().value(u"fair_id"_s), u"89"_s);
    EXPECT_EQ(lastPage().value(u"time"_s), u"2024-11-02"_s);
    EXPECT_EQ(screen->activityField->text(), u"2024杭州秋季家博会"_s);
    EXPECT_EQ(screen->dateField->text(), u"11月2日"_s);
    ASSERT_TRUE(choose(screen->dateField, u"11月2日"_s));
    EXPECT_EQ(screen->dateListView->rowTitles(), QStringList{u"11月2日"_s}) << "the days of the fair chosen";

    // A pull asks page 1 of the choice again, never the fair list.
    screen->aTableView->refreshHeader()->beginRefreshing();
    ASSERT_TRUE(settled(4));
    EXPECT_EQ(lastPage().value(u"fair_id"_s), u"89"_s);
    EXPECT_EQ(lastPage().value(u"current"_s), u"1"_s);
    EXPECT_FALSE(screen->aTableView->refreshHeader()->isRefreshing());
    // Only the one fair-list request made on opening has been sent.
    EXPECT_TRUE(orvotest::nothingMoreSent(server, kFairList, 1));
    settle(4);

    const std::string log = console.text();
    // Neither the dialled number, a homeowner's phone nor a contact id may appear in the console
    // output.
    for (const char *number : {"17012345679", "13900000001", "5501"})
        EXPECT_EQ(log.find(number), std::string::npos) << log;
}

// What each fair-list reply leaves: the fields, the page asked for, and which choosers open.
// A call binds a virtual number on the server: taps while one is being bound start nothing.
TEST_F(BusList, ACallBindsOneNumberPerAnswer) {
    platform::system::PhoneCallRecorder calls;
    const orvotest::SubmitAction call{"bus list call",
                                      kVirtualNum,
                                      [&] { openAndSettle(); },
                                      [&] { ui.tap(cell(1)->callBtn); },
                                      [&] { return screen->view(); },
                                      orvotest::ok(QJsonObject{{"virtualNum", u"17012345678"_s}})};
    orvotest::SubmitTaps taps(server, [&](double seconds) { settle(seconds); });
    taps.check(call, u"获取失败"_s);
    // Only the number from the action's reply may be dialled, and only once.
    EXPECT_EQ(calls.dialled(), QStringList{u"17012345678"_s});
}

// A fair with days picks its first day. A fair without days asks with fair_id alone. No fairs asks
// with no keys. A failed list asks for nothing and shows the failure. A chooser opens only when it
// has rows to offer.
TEST_F(BusList, TheFairListChoosesTheFirstDayOrLeavesTheKeysOut) {
    struct Case {
        const char *name;
        FakeReply reply;
        QString fair, day;
        std::optional<Params> pageKeys;  // fair_id and time of the first page; none: not asked
        bool fairChooser, dayChooser;
    };
    const QList<Case> cases = {
        {"a fair with days", FakeReply::json(fairs()), u"2024上海秋季家博会"_s, u"10月12日"_s,
         Params{{u"fair_id"_s, u"88"_s}, {u"time"_s, u"2024-10-12"_s}}, true, true},
        {"a fair without days",
         FakeReply::json(orvotest::ok(QJsonArray{fair(91, u"2025南京春季家博会"_s, {})})),
         u"2025南京春季家博会"_s, QString(), Params{{u"fair_id"_s, u"91"_s}}, true, false},
        {"no fairs", FakeReply::json(orvotest::ok(QJsonArray{})), QString(), QString(), Params{}, false,
         false},
        {"a failed list", FakeReply::json(orvotest::failure(1, u"加载失败"_s)), QString(), QString(),
         std::nullopt, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens a fresh screen, so earlier requests are cleared for the counts below.
        server.clearRequests();
        server.reply(kFairList, c.reply);
        open();
        ASSERT_TRUE(
            waitFor([&] { return server.count(kFairList) == 1 && PXNetWorking::allTasks().isEmpty(); }));
        settle(0.5);
        EXPECT_EQ(server.count(kPage), c.pageKeys ? 1 : 0);
        if (c.pageKeys) {
            Params keys = lastPage();
            keys.remove(u"current"_s);
            keys.remove(u"rowCount"_s);
            EXPECT_EQ(keys, *c.pageKeys);
            EXPECT_FALSE(hasHUD()) << "the page's reply hides the waiting message";
        } else {
            EXPECT_EQ(ui.hudText(screen->view()), u"加载失败"_s);
        }
        EXPECT_EQ(screen->activityField->text(), c.fair);
        EXPECT_EQ(screen->dateField->text(), c.day);
        settle(4);
        EXPECT_EQ(chooserOpens(screen->activityField), c.fairChooser);
        EXPECT_EQ(chooserOpens(screen->dateField), c.dayChooser);
        EXPECT_FALSE(screen->activityField->isEditing());
        EXPECT_FALSE(screen->dateField->isEditing()) << "no keyboard ever shows";
        if (!c.pageKeys) {
            // A pull after a failed fair list asks for the list without a fair or a day.
            screen->aTableView->refreshHeader()->beginRefreshing();
            ASSERT_TRUE(settled(1));
            EXPECT_EQ(lastPage(), (Params{{u"current"_s, u"1"_s}, {u"rowCount"_s, u"30"_s}}));
            EXPECT_TRUE(orvotest::nothingMoreSent(server, kFairList, 1));
        }
        // Pops and waits until the screen is destroyed so the next case starts from a new one.
        navigation().popViewController(false);
        ASSERT_TRUE(waitFor([&] { return screen.isNull(); }));
        settle(0.5);
    }
}

// Only is_arrive 2 shows as arrived; 0, 1, 3 and a missing value all show as not arrived. A
// send_time of 0, a missing one or 1e300 leaves the time empty.
TEST_F(BusList, RowsShowArrivalAndSignUpTimeAndAReusedRowFollowsItsNewRecord) {
    QJsonObject missing = homeowner(4);
    missing.remove("is_arrive");
    missing.remove("send_time");
    server.reply(kPage, page(QJsonArray{homeowner(0, {{"is_arrive", 2}}), homeowner(1, {{"is_arrive", 0}}),
                                        homeowner(2, {{"send_time", 0}}), homeowner(3, {{"is_arrive", 3}}),
                                        missing, homeowner(5, {{"send_time", 1e300}})}));
    openAndSettle();
    struct Row {
        bool arrived;
        QString time;
    };
    const QList<Row> rows = {{true, u"报名时间：2024-10-01 10:40:00"_s},
                             {false, u"报名时间：2024-10-01 10:40:00"_s},
                             {false, u"报名时间："_s},
                             {false, u"报名时间：2024-10-01 10:40:00"_s},
                             {false, u"报名时间："_s},
                             {false, u"报名时间："_s}};
    // An arrived row uses the first colour and hides the call button, and its status ends 8 before
    // the box's width; any other row ends its status 8 before the call button.
    const auto check = [&](int index, bool arrived) {
        SCOPED_TRACE(index);
        OVBusTransferCell *row = cell(index);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->statusLabel->text(), arrived ? u"已到达"_s : u"未到达"_s);
        EXPECT_EQ(row->statusLabel->textColor(), colorWithHexString(arrived ? u"0FAA3F"_s : u"C41143"_s));
        EXPECT_EQ(row->callBtn->isHidden(), arrived);
        const double end = arrived ? row->boxView->frame().width() : row->callBtn->frame().left();
        EXPECT_DOUBLE_EQ(row->statusLabel->frame().right(), end - 8);
    };
    for (int i = 0; i < rows.size(); ++i) {
        ASSERT_NO_FATAL_FAILURE(check(i, rows[i].arrived));
        OVBusTransferCell *row = cell(i);
        EXPECT_EQ(row->timeLabel->text(), rows[i].time);
        EXPECT_EQ(row->nameLabel->text(), u"姓名：业主%1"_s.arg(i));
        EXPECT_EQ(row->ticketLabel->text(), u"门票号：SH%1"_s.arg(i));
        // The pattern puts the index in the last place, which holds only while the index is below
        // 10.
        EXPECT_EQ(row->phoneLabel->text(), u"手机号：1390000000%1"_s.arg(i));
        EXPECT_EQ(row->customerLabel->text(), u"业主编号：550%1"_s.arg(i));
    }

    // Cells that showed other records, reconfigured with the arrivals swapped.
    cell(0);
    const QList<OVBusTransferCell *> made = screen->aTableView->findChildren<OVBusTransferCell *>();
    server.reply(kPage, page(QJsonArray{homeowner(0), homeowner(1, {{"is_arrive", 2}})}));
    screen->aTableView->refreshHeader()->beginRefreshing();
    ASSERT_TRUE(settled(2));
    // After the pull, the first two rows must be served by cells already made, now showing the
    // swapped arrivals.
    EXPECT_TRUE(made.contains(cell(0)) && made.contains(cell(1))) << "the rows reuse their cells";
    ASSERT_NO_FATAL_FAILURE(check(0, false));
    ASSERT_NO_FATAL_FAILURE(check(1, true));
}

TEST_F(BusList, FullPagesKeepTheFooterAndALoadMoreNeverChangesTheBusLine) {
    // Page 1 is full and has no bus name; any later page is empty and names another line.
    server.handle(kPage, [](const RecordedRequest &request) {
        const int current = request.params.value(u"current"_s).toInt();
        return FakeReply::json(current == 1 ? page(30, 0, kNoBusName) : page(0, 0, u"别的线路"_s));
    });
    openAndSettle();
    EXPECT_EQ(screen->customers.size(), 30);
    EXPECT_TRUE(footerShown()) << "a full page may have more behind it";
    EXPECT_EQ(screen->tipLabel->text(), kPrefix) << "a reply without a bus name";

    // The load more asks for page 2, which comes back empty: rows, footer and tip label stay, and
    // the next page number stays 2.
    screen->aTableView->loadMoreFooter()->beginLoading();
    ASSERT_TRUE(settled(2));
    EXPECT_EQ(lastPage().value(u"current"_s), u"2"_s);
    EXPECT_EQ(screen->customers.size(), 30) << "an empty page adds nothing";
    EXPECT_FALSE(footerShown());
    EXPECT_EQ(screen->tipLabel->text(), kPrefix);
    EXPECT_EQ(screen->paging->nextPage(), 2);
}

TEST_F(BusList, AFailedLoadMoreAsksForTheSamePageNext) {
    server.reply(kPage, page(30));
    openAndSettle();
    // A failed load more keeps the rows and does not advance paging, so the retry asks for page 2
    // again. Its 30 rows from index 30 are appended, the last being contacts_id 5559, and its
    // other line name is ignored.
    server.reply(kPage, orvotest::failure(1, u"加载失败"_s));
    screen->aTableView->loadMoreFooter()->beginLoading();
    ASSERT_TRUE(settled(2));
    EXPECT_EQ(ui.hudText(screen->view()), u"加载失败"_s);
    EXPECT_EQ(screen->customers.size(), 30) << "the rows shown stay";
    EXPECT_FALSE(screen->aTableView->loadMoreFooter()->isLoading());
    settle(4);
    server.reply(kPage, page(30, 30, u"别的线路"_s));
    screen->aTableView->loadMoreFooter()->beginLoading();
    ASSERT_TRUE(settled(3));
    EXPECT_EQ(lastPage().value(u"current"_s), u"2"_s);
    EXPECT_EQ(screen->customers.size(), 60);
    EXPECT_EQ(screen->customers.last().contactsId, u"5559"_s) << "pages are appended in order";
    EXPECT_EQ(screen->tipLabel->text(), kPrefix + kLine);
}

// A failed page 1 with rows on screen only shows the failure. An empty page 1 shows the no-data
// cover 40 from the top, not tappable, and a finger can still pull it. A failed page 1 with no
// rows covers the list with no inset and stops its scrolling.
TEST_F(BusList, AnEmptyFirstPageCanBePulledAndAFailedOneWithoutRowsCoversTheList) {
    openAndSettle();
    ASSERT_EQ(screen->customers.size(), 2);

    // A failed page 1 keeps the rows shown and covers nothing.
    server.reply(kPage, orvotest::failure(1, u"加载失败"_s));
    screen->aTableView->refreshHeader()->beginRefreshing();
    ASSERT_TRUE(settled(2));
    EXPECT_EQ(ui.hudText(screen->view()), u"加载失败"_s);
    EXPECT_EQ(screen->customers.size(), 2);
    EXPECT_EQ(placeholder(), nullptr);
    settle(4);

    server.reply(kPage, page(0));
    screen->aTableView->refreshHeader()->beginRefreshing();
    ASSERT_TRUE(settled(3));
    EXPECT_TRUE(screen->customers.isEmpty());
    ASSERT_NE(placeholder(), nullptr);
    EXPECT_TRUE(ui.showsText(u"暂无数据"_s));
    EXPECT_EQ(placeholder()->contentEdgeInsets(), (platform::EdgeInsets{40, 0, 0, 0}));
    EXPECT_EQ(placeholder()->contentView()->frame().top(), 40);
    EXPECT_FALSE(placeholder()->isTapEnabled());
    EXPECT_FALSE(footerShown());
    ui.snapshot(u"bus-list-empty"_s);
    // A finger pulls the empty list down.
    const QPointF top = screen->aTableView->mapTo(window.get(), QPointF(100, 20));
    ui.swipe(top, top + QPointF(0, 300));
    ASSERT_TRUE(settled(4));
    EXPECT_EQ(lastPage().value(u"current"_s), u"1"_s);

    server.reply(kPage, orvotest::failure(1, u"加载失败"_s));
    screen->aTableView->refreshHeader()->beginRefreshing();
    ASSERT_TRUE(settled(5));
    ASSERT_NE(placeholder(), nullptr);
    EXPECT_EQ(placeholder()->contentEdgeInsets(), platform::EdgeInsets{});
    EXPECT_FALSE(screen->aTableView->isScrollEnabled()) << "the cover stops the list";
    EXPECT_FALSE(screen->aTableView->refreshHeader()->isRefreshing());
}

TEST_F(BusList, AnOlderFirstPageArrivingLateChangesNeitherRowsNorBusLine) {
    openAndSettle();
    // The pull on the first day is held; the second day is chosen and answered meanwhile.
    server.handle(kPage, [](const RecordedRequest &request) {
        if (request.params.value(u"time"_s) == u"2024-10-12"_s)
            return FakeReply::json(page(5, 0, u"旧线路"_s), FakeReply::Mode::Hold);
        return FakeReply::json(page(3, 20, u"新线路"_s));
    });
    screen->aTableView->refreshHeader()->beginRefreshing();
    ASSERT_TRUE(waitFor([&] { return server.count(kPage) == 2; }));
    settle(0.5);
    ASSERT_TRUE(choose(screen->dateField, u"10月13日"_s));
    ASSERT_TRUE(waitFor([&] { return server.count(kPage) == 3 && screen->customers.size() == 3; }));
    settle(0.5);
    EXPECT_EQ(screen->tipLabel->text(), kPrefix + u"新线路"_s);
    // Releasing the older pull's reply now must change nothing: the three rows, led by contacts_id
    // 5520, and the new line stay.
    server.release();
    ASSERT_TRUE(settled(3));
    EXPECT_EQ(screen->customers.size(), 3);
    EXPECT_EQ(screen->customers.first().contactsId, u"5520"_s);
    EXPECT_EQ(screen->tipLabel->text(), kPrefix + u"新线路"_s);
    EXPECT_FALSE(screen->aTableView->refreshHeader()->isRefreshing());
}

}  // namespace
}  // namespace visittest
