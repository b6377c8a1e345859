// "转现列表": the fair from the cached limited list or the server, the records 30 to a page with the
// fair's total, the fair drop-down, and how failures and late replies leave the list.
#include "tickets/OVTurnCashRecordController.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVReqMethods.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/PXNetWorking.h"
#include "account/GeneralProperty.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LoadMoreFooter.h"
#include "platform/ui/TableView.h"
#include "support/AppFixture.h"
#include "support/ConsoleLog.h"
#include "support/FakeOrganiserServer.h"
#include "support/SentRequests.h"
#include "tickets/OVTurnCashActivityCell.h"
#include "tickets/OVTurnCashRecordCell.h"
#include "uikit/OVActivityListArchive.h"
#include "uikit/OVLocalPathHelper.h"
#include "uikit/UIView+VQPlaceholderView.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QWheelEvent>

using namespace Qt::StringLiterals;
using orvotest::failure;
using orvotest::FakeReply;
using orvotest::ok;
using orvotest::RecordedRequest;

namespace {

// Method names built from the request constants; they key the scripted replies and the request
// counts.
const QString kFairs = QString::fromLatin1(OVReqMethod::kGetFair);
const QString kRecords = QString::fromLatin1(OVReqMethod::kTicketRefundList);

// A cached fair that has only an id and a name, for the limited list archive.
OVActivityListModel fair(const QString &id, const QString &name) {
    OVActivityListModel made;
    made.mId = id;
    made.fair_name = name;
    return made;
}

// A fair in the form the fair list reply sends it.
QJsonObject fairJson(const QString &id, const QString &name) {
    return {{"id", id}, {"fair_name", name}};
}

// count records of the fair, numbered from first; the total as given (absent when null).
QJsonObject page(const QString &fairId, int first, int count, const QJsonValue &total) {
    // Record i gets refund id i, ticket T followed by i, price i.00, a create time 60·i seconds
    // after a fixed base, and 138 followed by i padded to eight digits. Each row's labels
    // therefore show which record it holds.
    QJsonArray rows;
    for (int i = first; i < first + count; ++i)
        rows.append(QJsonObject{{"ticket_refund_id", i},
                                {"fair_id", fairId},
                                {"ticket_num", u"T%1"_s.arg(i)},
                                {"ticket_price", u"%1.00"_s.arg(i)},
                                {"create_time", QString::number(1728703800 + 60 * i)},
                                {"contacts_mobile", u"138%1"_s.arg(i, 8, 10, QChar(u'0'))}});
    QJsonObject data{{"rows", rows}};
    // A null total leaves refund_total out; an empty string is sent as it is.
    if (!total.isNull()) data.insert(u"refund_total"_s, total);
    return ok(data);
}

class TurnCashRecords : public orvotest::AppFixture {
protected:
    // Removes the folder of account 10001 so that no limited fair list cached by an earlier test
    // remains, then sets that account.
    void SetUp() override {
        AppFixture::SetUp();
        QDir(QDir(OVLocalPathHelper::documentsPath())
                 .filePath(OVLocalPathHelper::accountFolderName(u"10001"_s)))
            .removeRecursively();
        orvoUser()->account = u"10001"_s;
        // By default the fair list puts fair 90 first and fair 88 second.
        server.reply(kFairs, ok(QJsonArray{fairJson(u"90"_s, u"2025南京春季家博会"_s),
                                           fairJson(u"88"_s, u"2024上海秋季家博会"_s)}));
        // Records by fair and page, as scripted in `pages`; any other page is empty.
        server.handle(kRecords, [this](const RecordedRequest &request) {
            // The key is fair_id and current. A page no test has scripted comes back as an empty
            // success with a total of 0.
            const QString key =
                request.params.value(u"fair_id"_s) + u"/"_s + request.params.value(u"current"_s);
            // pages is shared with servePage, so both take the same mutex.
            std::lock_guard lock(mutex);
            return pages.value(key, FakeReply::json(page(request.params.value(u"fair_id"_s), 0, 0, u"0"_s)));
        });
    }
    // Clears the account set in SetUp before the fixture tears down.
    void TearDown() override {
        orvoUser()->account.clear();
        AppFixture::TearDown();
    }
    // A later call for the same fair and page replaces the earlier reply.
    void servePage(const QString &fairId, int current, const FakeReply &reply) {
        std::lock_guard lock(mutex);
        pages.insert(fairId + u"/"_s + QString::number(current), reply);
    }
    // A plain screen is shown first so the records screen is pushed onto a navigation stack,
    // without animation.
    OVTurnCashRecordController *open() {
        show(new platform::ViewController);
        screen = new OVTurnCashRecordController;
        navigation().pushViewController(screen, false);
        ui.flush();
        return screen;
    }
    // Counts at least count requests of the method, so extra requests do not keep the wait going.
    bool waitForRequests(const QString &method, int count) {
        return waitFor([&] { return server.count(method) >= count; });
    }
    // One fair/page entry for each records request, in the order sent, in the same form as the
    // keys of pages.
    QStringList asked() const {
        QStringList list;
        for (const RecordedRequest &request : server.requests())
            if (request.method == kRecords)
                list.append(request.params.value(u"fair_id"_s) + u"/"_s + request.params.value(u"current"_s));
        return list;
    }
    // Casts the visible cell at that index to the record cell type the table is expected to use.
    OVTurnCashRecordCell *row(int index) const {
        return static_cast<OVTurnCashRecordCell *>(screen->tableView->cellForRow({0, index}));
    }
    OVTurnCashActivityCell *fairRow(int index) const {
        return static_cast<OVTurnCashActivityCell *>(screen->topMenuTableView->cellForRow({0, index}));
    }
    // The bottom label holds the fair's refund total.
    QString total() const { return screen->bottomSumLabel->text(); }

    orvotest::FakeOrganiserServer server;
    std::mutex mutex;
    QHash<QString, FakeReply> pages;
    OVTurnCashRecordController *screen = nullptr;
};

TEST_F(TurnCashRecords, ACachedFairShowsAtOnceAndTheQuietListOnlyReplacesTheDropDown) {
    // The cache holds 88 and then 89, so fair 88 is shown before any reply. The fair list that
    // arrives later puts 90 first.
    ASSERT_TRUE(OVActivityListArchive::saveLimitActivityList(
        {fair(u"88"_s, u"2024上海秋季家博会"_s), fair(u"89"_s, u"2024杭州秋季家博会"_s)}));
    // Fair 88's first page is held so the waiting text can be checked.
    servePage(u"88"_s, 1, FakeReply::json(page(u"88"_s, 1, 2, u"40.00"_s), FakeReply::Mode::Hold));
    servePage(u"90"_s, 1, FakeReply::json(page(u"90"_s, 7, 1, u"7.00"_s)));
    open();
    EXPECT_EQ(screen->title(), u"转现列表"_s);
    EXPECT_EQ(screen->topLabel->text(), u"2024上海秋季家博会"_s) << "shown before any reply";
    ASSERT_TRUE(waitForRequests(kRecords, 1));
    EXPECT_TRUE(ui.showsText(u"正在请求，请稍后"_s));
    server.release();
    // The fair list reply replaces activityList and the archive, but activityItem stays on fair
    // 88.
    ASSERT_TRUE(waitFor([&] { return screen->dataList.size() == 2 && server.count(kFairs) == 1; }));
    ASSERT_TRUE(
        waitFor([&] { return screen->activityList.size() == 2 && screen->activityList[0].mId == u"90"_s; }));
    const RecordedRequest sent = server.last(kRecords);
    EXPECT_EQ(sent.params.value(u"fair_id"_s), u"88"_s);
    EXPECT_EQ(sent.params.value(u"current"_s), u"1"_s);
    // Records are asked 30 to a page, with current counting from 1; the fair list is asked with
    // get_all 1.
    EXPECT_EQ(sent.params.value(u"rowCount"_s), u"30"_s);
    EXPECT_EQ(server.last(kFairs).params.value(u"get_all"_s), u"1"_s);
    EXPECT_EQ(screen->activityItem.mId, u"88"_s) << "the quiet list keeps the chosen fair";
    EXPECT_EQ(OVActivityListArchive::limitActivityList()->first().mId, u"90"_s) << "archived";
    // The total comes from refund_total with a currency sign in front.
    EXPECT_EQ(total(), u"¥40.00"_s);
    // Row 0 shows record 1: its padded phone and its create time to the minute. Row 1 shows record
    // 2's price of 2.00.
    EXPECT_EQ(row(0)->phoneLabel->text(), u"13800000001"_s);
    EXPECT_EQ(row(0)->timeLabel->text(), u"2024-10-12 11:31"_s);
    EXPECT_EQ(row(1)->moneyLabel->text(), u"¥2.00"_s);
    // Two rows are fewer than 30, so paging ends after the first page.
    EXPECT_TRUE(screen->tableView->loadMoreFooter()->isHidden()) << "a short page ends paging";

    ui.tap(screen->topView);
    EXPECT_TRUE(screen->isTopMenuShow);
    EXPECT_TRUE(screen->topMenuContainerView->isVisible());
    EXPECT_FALSE(fairRow(0)->checkView->isVisible());
    // Now that the fair list has replaced the drop-down, fair 88 sits in row 1 and carries the
    // check and the highlight colour.
    EXPECT_TRUE(fairRow(1)->checkView->isVisible()) << "the chosen fair, now second";
    EXPECT_EQ(fairRow(1)->nameLabel->textColor(), QColor(24, 180, 237));
    ui.snapshot(u"turn_cash_records_dropdown"_s);

    // The chosen fair again only closes the drop-down.
    const int before = server.count(kRecords);
    ui.tap(fairRow(1));
    settle(0.5);
    EXPECT_FALSE(screen->topMenuContainerView->isVisible());
    EXPECT_TRUE(orvotest::nothingMoreSent(server, kRecords, before));

    ui.tap(screen->topView);
    // Choosing fair 90 closes the drop-down, updates the label and loads 90's first page together
    // with its own total.
    ui.tap(fairRow(0));
    ASSERT_TRUE(waitFor([&] { return screen->dataList.size() == 1; }));
    EXPECT_FALSE(screen->isTopMenuShow);
    EXPECT_EQ(screen->topLabel->text(), u"2025南京春季家博会"_s);
    EXPECT_EQ(server.last(kRecords).params.value(u"fair_id"_s), u"90"_s);
    EXPECT_EQ(total(), u"¥7.00"_s);
}

TEST_F(TurnCashRecords, WithoutACacheTheLoadingCoverRetriesOnATap) {
    // Without a cache the screen waits on the fair list behind a loading cover. A failure shows a
    // toast but keeps the cover and sends no records request.
    server.reply(kFairs, failure(1, u"活动加载失败"_s));
    open();
    EXPECT_TRUE(ui.showsText(u"加载中"_s));
    ASSERT_TRUE(waitFor([&] { return ui.hudText(screen->view()) == u"活动加载失败"_s; }));
    settle(2);
    EXPECT_TRUE(ui.showsText(u"加载中"_s)) << "the cover stays";
    EXPECT_TRUE(orvotest::nothingSent(server, kRecords));

    server.reply(kFairs, ok(QJsonArray{fairJson(u"88"_s, u"2024上海秋季家博会"_s)}));
    // Tapping the cover asks for the fair list again; its first fair becomes the chosen one, the
    // cover goes away and that fair's records load.
    ui.tap(u"加载中"_s);
    ASSERT_TRUE(waitFor([&] { return server.count(kRecords) == 1; }));
    EXPECT_EQ(screen->activityItem.mId, u"88"_s);
    EXPECT_EQ(vq_placeholderContainer(screen->view()), nullptr);
    ASSERT_TRUE(waitFor([&] { return ui.showsText(u"暂无数据"_s); })) << "an empty first page";
}

TEST_F(TurnCashRecords, AnEmptyFairListCoversTheScreen) {
    // An empty fair list covers the screen and sends no records request, yet the empty list is
    // still archived.
    server.reply(kFairs, ok(QJsonArray{}));
    open();
    ASSERT_TRUE(waitFor([&] { return ui.showsText(u"暂无活动信息"_s); }));
    EXPECT_TRUE(orvotest::nothingSent(server, kRecords));
    EXPECT_TRUE(OVActivityListArchive::limitActivityList().has_value()) << "the empty list is archived";
}

TEST_F(TurnCashRecords, AFullPageOffersMoreAndAnEmptyNextPageEndsIt) {
    ASSERT_TRUE(OVActivityListArchive::saveLimitActivityList({fair(u"88"_s, u"2024上海秋季家博会"_s)}));
    // Page 1 is full at 30 rows, so page 2 is asked; its empty rows and empty total end paging.
    servePage(u"88"_s, 1, FakeReply::json(page(u"88"_s, 1, 30, u"465.00"_s)));
    servePage(u"88"_s, 2, FakeReply::json(page(u"88"_s, 0, 0, QJsonValue(u""_s))));
    open();
    ASSERT_TRUE(waitFor([&] { return screen->dataList.size() == 30; }));
    ASSERT_FALSE(screen->tableView->loadMoreFooter()->isHidden());
    EXPECT_EQ(screen->paging->nextPage(), 2);

    // On this screen, reaching the end of the list by itself starts the next page.
    screen->tableView->setContentOffset(screen->tableView->maximumContentOffset());
    ASSERT_TRUE(waitFor([&] { return screen->tableView->loadMoreFooter()->isHidden(); }));
    EXPECT_EQ(asked(), (QStringList{u"88/1"_s, u"88/2"_s}));
    EXPECT_EQ(screen->dataList.size(), 30) << "the list stays";
    // An empty-string total shows as 0, and the label's text starts in the bold 12-point system
    // font.
    EXPECT_EQ(total(), u"¥0"_s) << "an empty total reads 0";
    EXPECT_EQ(screen->bottomSumLabel->attributedText()->attributesAt(0).font->pointSizeF(),
              platform::Font::boldSystem(12).pointSizeF());

    // Every row shows its own record, also after reuse.
    screen->tableView->setContentOffset({0, 0});
    ui.flush();
    EXPECT_EQ(row(0)->phoneLabel->text(), u"13800000001"_s);
    screen->tableView->setContentOffset(screen->tableView->maximumContentOffset());
    ui.flush();
    EXPECT_EQ(row(29)->phoneLabel->text(), u"13800000030"_s);
    EXPECT_EQ(row(29)->moneyLabel->text(), u"¥30.00"_s);

    // Both lines of a row keep clear of the separator under it.
    screen->tableView->setContentOffset({0, 0});
    ui.flush();
    const double rowHeight = screen->tableView->rectForRow({0, 0}).height();
    // The time label must end at least 4 above the row's bottom and must start below the phone
    // label.
    EXPECT_LE(row(0)->timeLabel->frame().bottom(), rowHeight - 4);
    EXPECT_GE(row(0)->timeLabel->frame().top(), row(0)->phoneLabel->frame().bottom());
    ui.snapshot(u"turn_cash_records_rows"_s);
}

// A drag or the wheel past either end of the list: it comes back to that end, as a phone's list does.
TEST_F(TurnCashRecords, TheListSpringsBackFromPastEitherEnd) {
    ASSERT_TRUE(OVActivityListArchive::saveLimitActivityList({fair(u"88"_s, u"2024上海秋季家博会"_s)}));
    servePage(u"88"_s, 1, FakeReply::json(page(u"88"_s, 1, 12, u"78.00"_s)));
    open();
    ASSERT_TRUE(waitFor([&] { return screen->dataList.size() == 12; }));
    platform::TableView *table = screen->tableView;
    // The table's rectangle in window coordinates, which the swipes are aimed at.
    const QRectF shown = platform::rectInAncestor(table, window.get());
    // Waits for the bounce to finish and accepts either end; the check after each call says which
    // end it must be.
    const auto expectAtAnEnd = [&](const char *what) {
        settle(1);
        ui.flush();
        const double y = table->contentOffset().y();
        EXPECT_TRUE(y == table->minimumContentOffset().y() || y == table->maximumContentOffset().y())
            << what << ": " << y;
    };
    // An upward drag of 700 points in 20 steps.
    ui.swipe(shown.center(), shown.center() - QPointF(0, 700), 20);
    expectAtAnEnd("dragged up past the end");
    EXPECT_DOUBLE_EQ(table->contentOffset().y(), table->maximumContentOffset().y());
    ui.swipe(shown.center() - QPointF(0, 200), shown.center() + QPointF(0, 500), 20);
    expectAtAnEnd("dragged down past the top");
    EXPECT_DOUBLE_EQ(table->contentOffset().y(), table->minimumContentOffset().y());
    // Each notch is 120 units of vertical angle delta; a negative delta scrolls toward the end of
    // the list.
    const auto wheel = [&](int notches) {
        QWheelEvent event(QPointF(100, 100), table->mapToGlobal(QPointF(100, 100)), QPoint(),
                          QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(table, &event);
    };
    // Thirty notches downwards must leave the list resting exactly at its end.
    for (int i = 0; i < 30; ++i) wheel(-1);
    expectAtAnEnd("wheeled past the end");
    EXPECT_DOUBLE_EQ(table->contentOffset().y(), table->maximumContentOffset().y());
    for (int i = 0; i < 30; ++i) wheel(1);
    expectAtAnEnd("wheeled past the top");
    EXPECT_DOUBLE_EQ(table->contentOffset().y(), table->minimumContentOffset().y());
    // The last row shows at the bottom, not alone at the top.
    ui.swipe(shown.center(), shown.center() - QPointF(0, 700), 20);
    settle(1);
    EXPECT_DOUBLE_EQ(table->contentOffset().y() + table->bounds().height(),
                     table->rectForRow({0, 11}).bottom());
    ui.snapshot(u"turn_cash_records_end"_s);
}

TEST_F(TurnCashRecords, AFailedNextPageLeavesTheListUsableAndIsAskedAgain) {
    ASSERT_TRUE(OVActivityListArchive::saveLimitActivityList({fair(u"88"_s, u"2024上海秋季家博会"_s)}));
    // Page 2 fails with a server message. Page 1's rows and total stay, and the footer stays idle
    // so it can retry.
    servePage(u"88"_s, 1, FakeReply::json(page(u"88"_s, 1, 30, u"465.00"_s)));
    servePage(u"88"_s, 2, FakeReply::json(failure(1, u"服务繁忙"_s)));
    open();
    ASSERT_TRUE(waitFor([&] { return screen->dataList.size() == 30; }));
    screen->tableView->setContentOffset(screen->tableView->maximumContentOffset());
    ASSERT_TRUE(waitFor([&] { return ui.hudText(screen->view()) == u"服务繁忙"_s; }));
    EXPECT_EQ(vq_placeholderContainer(screen->tableView), nullptr) << "nothing covers the list";
    EXPECT_EQ(screen->dataList.size(), 30);
    EXPECT_EQ(total(), u"¥465.00"_s);
    EXPECT_EQ(screen->paging->nextPage(), 2);
    ASSERT_FALSE(screen->tableView->loadMoreFooter()->isHidden());
    EXPECT_FALSE(screen->tableView->loadMoreFooter()->isLoading());

    // The retry asks for page 2 again and gets rows 31 to 35, whose total replaces the old one.
    servePage(u"88"_s, 2, FakeReply::json(page(u"88"_s, 31, 5, u"620.00"_s)));
    // Starts the footer's load directly, as reaching the end would.
    screen->tableView->loadMoreFooter()->beginLoading();
    ASSERT_TRUE(waitFor([&] { return screen->dataList.size() == 35; }));
    EXPECT_EQ(asked(), (QStringList{u"88/1"_s, u"88/2"_s, u"88/2"_s})) << "the same page again";
    EXPECT_EQ(total(), u"¥620.00"_s);
}

TEST_F(TurnCashRecords, AReplyForAnEarlierFairNeverReachesTheList) {
    // The fair list fails so the cached fairs stay in the drop-down. Fair 88's page is held while
    // fair 89 gets chosen.
    ASSERT_TRUE(OVActivityListArchive::saveLimitActivityList(
        {fair(u"88"_s, u"2024上海秋季家博会"_s), fair(u"89"_s, u"2024杭州秋季家博会"_s)}));
    server.reply(kFairs, failure(1, u"x"_s));
    servePage(u"88"_s, 1, FakeReply::json(page(u"88"_s, 1, 3, u"6.00"_s), FakeReply::Mode::Hold));
    servePage(u"89"_s, 1, FakeReply::json(page(u"89"_s, 50, 1, u"50.00"_s)));
    open();
    ASSERT_TRUE(waitForRequests(kRecords, 1));
    ui.tap(screen->topView);
    ui.tap(fairRow(1));
    ASSERT_TRUE(waitFor([&] { return screen->dataList.size() == 1; }));
    // 88's reply is released only after 89's row is shown. Waiting until no network tasks are left
    // ensures it has been delivered, and it must not change the list.
    server.release();
    ASSERT_TRUE(waitFor([&] { return PXNetWorking::allTasks().isEmpty(); })) << "the late reply has come";
    EXPECT_EQ(screen->dataList.size(), 1);
    EXPECT_EQ(screen->dataList.first().fairId, u"89"_s);
    EXPECT_EQ(total(), u"¥50.00"_s);
}

// A failed call logs its method and reply code; the server's text, with a phone in it, stays out.
TEST_F(TurnCashRecords, FailuresLogTheMethodAndTheReplyCode) {
    // Captures the console output for the duration of the test.
    orvotest::ConsoleLog console;
    auto logged = [&](const std::string &line) {
        return waitFor([&] { return console.text().find(line) != std::string::npos; });
    };
    // The failure text carries a phone number, which must not reach the log.
    server.reply(kFairs, failure(45, u"活动加载失败 13800000001"_s));
    open();
    EXPECT_TRUE(logged("[error] " + kFairs.toStdString() + " failed with code 45")) << console.text();

    server.reply(kFairs, ok(QJsonArray{fairJson(u"88"_s, u"2024上海秋季家博会"_s)}));
    servePage(u"88"_s, 1, FakeReply::json(failure(46, u"服务繁忙 13800000002"_s)));
    ui.tap(u"加载中"_s);
    EXPECT_TRUE(logged("[error] " + kRecords.toStdString() + " failed with code 46")) << console.text();
    // Neither phone number nor the parameter name fair_id may appear anywhere in the log.
    for (const char *secret : {"13800000001", "13800000002", "fair_id"})
        EXPECT_EQ(console.text().find(secret), std::string::npos) << secret;
}

}  // namespace
