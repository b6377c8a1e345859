/*
 * Drives the list of homeowners who are not coming against a fake server that answers one list
 * method, and checks paging by 30 rows, the load-more footer, pull-to-refresh, a failed page and a
 * stale page. `serve` installs a handler that turns the requested page number into a row count.
 * `openList` pushes the screen and keeps it in a guarded pointer. `waitForRows` polls until the
 * request count, the row count and both loading indicators agree. Each test opens the list and
 * waits for the first page before it pulls or loads more.
 */
#include "SurveyFixture.h"

#include "platform/system/PhoneCallRecorder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "visits/OVUnAttendCell.h"
#include "visits/OVUnAttendController.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using orvotest::FakeReply;
using orvotest::RecordedRequest;
using Params = QMap<QString, QString>;

namespace visittest {
namespace {

// The same string is the fake server's route key and the `method` parameter the screen sends.
const QString kNoCome = u"harlo.erp.appvisit.getlist_no_come"_s;

// `count` rows of a page; the first row of page 1 has no number when asked.
QJsonObject rows(int page, int count, bool firstWithoutNumber = false) {
    QJsonArray list;
    for (int i = 0; i < count; ++i) {
        QJsonObject row{{"contacts_name", u"业主%1-%2"_s.arg(page).arg(i)},
                        {"contacts_mobile", u"1390000%1"_s.arg(page * 100 + i, 4, 10, QChar(u'0'))},
                        {"contacts_mobile_secret", u"139****0000"_s},
                        {"ticket_num", u"T%1"_s.arg(i)},
                        {"ticket_address", u"杭州市西湖区%1号"_s.arg(i)}};
        // Only the plain number is removed; the masked one stays, so a test can tell whether the
        // screen falls back to it.
        if (i == 0 && firstWithoutNumber) row.remove("contacts_mobile");
        list.append(row);
    }
    return orvotest::ok(QJsonObject{{"rows", list}});
}

class UnAttendList : public SurveyFixture {
protected:
    // Pages by number: how many rows each holds (missing pages are empty).
    void serve(QMap<QString, int> pages) {
        // Each call replaces the handler, and the lambda holds its own copy of the map. A later
        // `serve` swaps every page at once, and a page absent from the map answers with 0 rows.
        // The `true` strips the number from the first row of every page.
        server.handle(kNoCome, [pages](const RecordedRequest &request) {
            const QString page = request.params.value(u"current"_s);
            return FakeReply::json(rows(page.toInt(), pages.value(page), true));
        });
    }
    OVUnAttendController *openList() {
        // The id given here comes back as the `fair_id` parameter of every list request.
        auto *screen = new OVUnAttendController(u"89"_s);
        navigation().pushViewController(screen, false);
        ui.flush();
        // Guarded pointer: it reads null once the screen is destroyed.
        list = screen;
        return screen;
    }
    // The requests have gone out, the list shows `rows` rows and nothing is loading any more.
    bool waitForRows(int count, qsizetype rows) {
        // The request count only needs to reach `count`, but the row count must match exactly.
        // Waiting on both indicators keeps a test from acting while a refresh or a load-more is
        // still running.
        if (!waitFor([&] {
                return server.count(kNoCome) >= count && list->customers.size() == rows &&
                       !list->aTableView->refreshHeader()->isRefreshing() &&
                       !list->aTableView->loadMoreFooter()->isLoading();
            }))
            return false;
        // The extra half second lets anything arriving late change the list before the test checks
        // it.
        settle(0.5);
        return true;
    }
    void pull() { list->aTableView->refreshHeader()->beginRefreshing(); }
    void loadMore() { list->aTableView->loadMoreFooter()->beginLoading(); }
    bool footerShown() const { return !list->aTableView->loadMoreFooter()->isHidden(); }

    QPointer<OVUnAttendController> list;
};

TEST_F(UnAttendList, PagesOfThirtyKeepTheFooterUntilAShortPageAndEachRowCallsItsOwnNumber) {
    serve({{u"1"_s, 30}});
    openList();
    EXPECT_EQ(list->title(), u"不参加业主"_s);
    ASSERT_TRUE(waitForRows(1, 30));
    EXPECT_EQ(server.last(kNoCome).params, (Params{{u"method"_s, kNoCome},
                                                   {u"current"_s, u"1"_s},
                                                   {u"rowCount"_s, u"30"_s},
                                                   {u"fair_id"_s, u"89"_s}}));
    EXPECT_EQ(list->customers.size(), 30);
    EXPECT_TRUE(footerShown()) << "a full page may have more behind it";
    ui.snapshot(u"callback-not-attending"_s);

    // Row 1 of section 0 is the second row. Only row 0 lost its number, so this row carries the
    // full one.
    auto *second = static_cast<OVUnAttendCell *>(list->aTableView->cellForRow({0, 1}));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->phoneLabel->text(), u"13900000101"_s) << "the full number, never the masked one";
    EXPECT_EQ(second->nameLabel->text(), u"业主1-1"_s);
    EXPECT_EQ(second->addressLabel->text(), u"杭州市西湖区1号"_s);
    auto *first = static_cast<OVUnAttendCell *>(list->aTableView->cellForRow({0, 0}));
    EXPECT_TRUE(first->phoneLabel->text().isEmpty());
    {
        platform::system::PhoneCallRecorder calls;
        // The first row has no number. Of the two taps, only the second may reach the dialler.
        ui.tap(first->callButton);
        ui.tap(second->callButton);
        ui.flush();
        EXPECT_EQ(calls.dialled(), QStringList{u"13900000101"_s}) << "a row without a number dials nothing";
    }

    // Page 2 is not in the served map, so it comes back empty. That short page hides the footer.
    loadMore();
    ASSERT_TRUE(waitForRows(2, 30)) << "an empty page adds nothing";
    EXPECT_EQ(server.last(kNoCome).params.value(u"current"_s), u"2"_s);
    EXPECT_FALSE(footerShown());
}

TEST_F(UnAttendList, AShortFirstPageHidesTheFooterAndAPullReplacesTheRows) {
    serve({{u"1"_s, 29}});
    openList();
    ASSERT_TRUE(waitForRows(1, 29));
    EXPECT_FALSE(footerShown());
    // The handler is replaced before the pull, so the refresh gets 2 rows. The 2 passed to
    // `waitForRows` is the total number of requests so far.
    serve({{u"1"_s, 2}});
    pull();
    ASSERT_TRUE(waitForRows(2, 2));
    EXPECT_EQ(server.last(kNoCome).params.value(u"current"_s), u"1"_s);

    // An empty map makes every page answer with no rows.
    serve({});
    pull();
    ASSERT_TRUE(waitForRows(3, 0));
    EXPECT_TRUE(ui.hudText(list->view()).isEmpty()) << "an empty list shows no message";
}

TEST_F(UnAttendList, AFailedLoadMoreAsksForTheSamePageNext) {
    serve({{u"1"_s, 30}});
    openList();
    ASSERT_TRUE(waitForRows(1, 30));
    // The load-more that follows gets this failure instead of a page.
    server.reply(kNoCome, orvotest::failure(1, u"加载失败"_s));
    loadMore();
    ASSERT_TRUE(waitFor([&] { return ui.hudText(list->view()) == u"加载失败"_s; }));
    settle(0.5);
    EXPECT_EQ(list->customers.size(), 30) << "the rows shown stay";
    // Both pages now have rows. 60 rows after the retry show that the request after the failure
    // asked for page 2 again.
    serve({{u"1"_s, 30}, {u"2"_s, 30}});
    // The wait lets the failure message go before the next load-more.
    settle(2);
    loadMore();
    ASSERT_TRUE(waitForRows(3, 60));
    EXPECT_EQ(server.last(kNoCome).params.value(u"current"_s), u"2"_s);
}

TEST_F(UnAttendList, ALoadMoreOvertakenByAFreshFirstPageAddsNothing) {
    serve({{u"1"_s, 30}});
    openList();
    ASSERT_TRUE(waitForRows(1, 30));
    // Page 2 is held back while any other page answers at once with 5 rows. The refresh can then
    // finish before the older load-more reply arrives.
    server.handle(kNoCome, [](const RecordedRequest &request) {
        const int page = request.params.value(u"current"_s).toInt();
        return page == 2 ? FakeReply::json(rows(2, 30), FakeReply::Mode::Hold) : FakeReply::json(rows(1, 5));
    });
    loadMore();
    ASSERT_TRUE(waitFor([&] { return server.count(kNoCome) == 2; }));
    settle(0.5);
    // The pull goes out while the page 2 reply is still held.
    pull();
    ASSERT_TRUE(waitFor([&] { return list->customers.size() == 5; }));
    settle(0.5);
    // The held page 2 reply now arrives after the fresh first page and must not be appended.
    server.release();
    ASSERT_TRUE(waitFor([&] { return !list->aTableView->loadMoreFooter()->isLoading(); }));
    settle(0.5);
    // The extra second gives a late append time to show up before the count is checked.
    settle(1);
    EXPECT_EQ(list->customers.size(), 5) << "the stale page 2 appends nothing";
}

}  // namespace
}  // namespace visittest
