/*
 * Tests the sale record screen. Opening it posts getFairTime for the fire id, and each entry of
 * time_list becomes a tab after a leading all-days tab with time 0. A tab's list controller is
 * made when the tab is first shown; it posts sellRecord pages of 20 for its time and shows the
 * rows, plus the online and cash totals in a bottom view. servePages answers requests by time and
 * page, and pullUp drives the load-more footer, which fires only on a pull past the end. Other
 * cases cover empty and failed first pages, failed next pages, a failed day list and the title
 * bar's back swipe.
 */
#include "PaymentFixture.h"

#include "platform/ui/Label.h"
#include "platform/ui/LoadMoreFooter.h"
#include "platform/ui/TableView.h"
#include "support/SentRequests.h"
#include "tickets/OVTicketSaleRecordBottomView.h"
#include "tickets/OVTicketSaleRecordController.h"
#include "tickets/OVTicketSaleRecordListController.h"
#include "uikit/HLCollectionView.h"
#include "uikit/HLPagedContainerView.h"
#include "uikit/HLTabTitleBar.h"
#include "uikit/UIView+VQPlaceholderView.h"
#include "uikit/VQPlaceholderContainer.h"

#include <gtest/gtest.h>
#include <map>

using namespace Qt::StringLiterals;
using orvotest::FakeReply;
using orvotest::ok;

namespace {

const QString kFairTime = u"overp.member.ticket.getFairTime"_s;
const QString kSellRecord = u"overp.member.ticket.sellRecord"_s;

// Rows are numbered starting at from. Odd numbers get pay type 1 and even ones pay type 2, so a
// page shows both payment labels, and the name and masked phone carry the row's number.
QJsonArray records(int count, int from = 0) {
    QJsonArray list;
    for (int i = from; i < from + count; ++i)
        list.append(QJsonObject{{"price", "20"},
                                {"pay_type", i % 2 ? 1 : 2},
                                {"contacts_name", u"买家%1"_s.arg(i)},
                                {"phone", u"138****%1"_s.arg(1000 + i)}});
    return list;
}

// A success page holding the list and both totals as strings.
FakeReply page(const QJsonArray &list, const char *online = "100.00", const char *cash = "40.00") {
    return FakeReply::json(ok(QJsonObject{{"list", list}, {"online_amount", online}, {"cash_amount", cash}}));
}

class SaleRecords : public tickettest::PaymentFixture {
protected:
    // Answers each page by its time and page number ("0/1"); anything else is a transport failure.
    void servePages(std::map<QString, FakeReply> pages) {
        // The map is captured by copy, so a later servePages call replaces the whole table instead
        // of adding to it. A request with no matching key gets a dropped connection.
        server.handle(kSellRecord, [pages](const orvotest::RecordedRequest &request) {
            const auto found =
                pages.find(request.params.value(u"time"_s) + u'/' + request.params.value(u"page"_s));
            return found == pages.end() ? FakeReply::dropped() : found->second;
        });
    }

    // Waits for the day list request, then settles for 0.5 s so the first tab's list can appear
    // and its page request can be answered.
    OVTicketSaleRecordController *open(const QJsonArray &days = {}) {
        server.reply(kFairTime, ok(QJsonObject{{"time_list", days}}));
        auto *screen = new OVTicketSaleRecordController;
        screen->fireId = u"88"_s;
        push(screen);
        waitForRequests(kFairTime, 1);
        settle(0.5);
        waitForReplies();
        return screen;
    }

    // Returns null while that tab's list has not been made yet, or when the page at that index is
    // not a record list.
    OVTicketSaleRecordListController *list(OVTicketSaleRecordController *screen, int index) {
        return qobject_cast<OVTicketSaleRecordListController *>(
            screen->listContainerView->listAtIndex(index));
    }

    // The person drags the list up past its last row and lets go.
    void pullUp(platform::TableView *table) {
        // The table starts at its end so the swipe can only pull past the last row. The start
        // point lies 20 above the table's bottom edge, mapped into window coordinates.
        table->setContentOffset(table->maximumContentOffset());
        ui.flush();
        const QPointF bottom = table->mapTo(window.get(), QPointF(100, table->height() - 20));
        ui.swipe(bottom, bottom - QPointF(0, 250));
        ui.flush();
    }

    // The page parameter of every sellRecord request, in the order they were sent.
    QStringList pagesAsked() const { return sent(kSellRecord, u"page"_s); }
};

TEST_F(SaleRecords, AFairWithoutSaleDaysHasOneTabForAllDays) {
    servePages({{u"0/1"_s, page(records(3))}});
    OVTicketSaleRecordController *screen = open();
    EXPECT_EQ(screen->title(), u"我的售票记录"_s);
    EXPECT_EQ(server.last(kFairTime).params.value(u"fair_id"_s), u"88"_s);
    EXPECT_EQ(screen->titles, QStringList{u"全部"_s});
    EXPECT_EQ(screen->dataList, QStringList{u"0"_s});
    const orvotest::RecordedRequest request = server.last(kSellRecord);
    EXPECT_EQ(request.params.value(u"time"_s), u"0"_s);
    EXPECT_EQ(request.params.value(u"page"_s), u"1"_s);
    // Pages are asked 20 rows at a time, starting from page 1 with time 0 for all days.
    EXPECT_EQ(request.params.value(u"page_limit"_s), u"20"_s);
    OVTicketSaleRecordListController *all = list(screen, 0);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->dataList.size(), 3);
    // Row 1 shows the buyer's name with the masked phone in parentheses.
    EXPECT_TRUE(ui.showsText(u"买家1(138****1001)"_s));
    EXPECT_TRUE(ui.showsText(u"现金收款"_s));
    EXPECT_TRUE(ui.showsText(u"在线收款"_s));
    EXPECT_TRUE(all->bottomView->isVisible());
    // The totals line is built from online_amount and cash_amount of the first page.
    EXPECT_EQ(all->bottomView->totalLabel->text(), u"在线收款：¥100.00；现金：¥40.00"_s);
    // Three rows are fewer than the page size of 20, so the footer hides.
    EXPECT_TRUE(all->listTableView->loadMoreFooter()->isHidden()) << "a short page offers no more";
}

TEST_F(SaleRecords, EachSaleDayHasATabWhoseListStaysAsItIs) {
    servePages({{u"0/1"_s, page(records(2))}, {u"1797004800/1"_s, page(records(1, 50), "20.00", "0.00")}});
    // The day's timestamp serves both as the tab's key and as the time parameter, and the tab's
    // title is that day's date.
    OVTicketSaleRecordController *screen = open({1797004800});
    EXPECT_EQ(screen->titles, (QStringList{u"全部"_s, u"2026-12-12"_s}));
    EXPECT_EQ(screen->dataList, (QStringList{u"0"_s, u"1797004800"_s}));
    EXPECT_EQ(list(screen, 1), nullptr) << "a tab's list is made when it is first shown";
    ui.snapshot(u"sale_records"_s);

    // Showing the tab for the first time makes its list, which asks for page 1 of that day.
    ui.tap(u"2026-12-12"_s);
    ASSERT_NO_FATAL_FAILURE(waitForRequests(kSellRecord, 2));
    EXPECT_EQ(server.last(kSellRecord).params.value(u"time"_s), u"1797004800"_s);
    ASSERT_NE(list(screen, 1), nullptr);
    EXPECT_EQ(list(screen, 1)->dataList.size(), 1);
    EXPECT_EQ(screen->categoryView()->selectedIndex(), 1);

    // The test switches back and forth again: each list keeps its rows and nothing more is
    // requested.
    ui.tap(u"全部"_s);
    ui.flush();
    ui.tap(u"2026-12-12"_s);
    ASSERT_NO_FATAL_FAILURE(waitForReplies());
    EXPECT_TRUE(orvotest::nothingMoreSent(server, kSellRecord, 2)) << "switching tabs reloads nothing";
    EXPECT_EQ(list(screen, 0)->dataList.size(), 2);
}

TEST_F(SaleRecords, ASwipeSettlesOnTheNextDayAndItsTitleIsChosen) {
    servePages({{u"0/1"_s, page(records(2))}, {u"1797004800/1"_s, page(records(1))}});
    OVTicketSaleRecordController *screen = open({1797004800});
    HLCollectionView *pages = screen->listContainerView->scrollView();
    const QPointF middle = pages->mapTo(window.get(), QPointF(pages->width() * 0.8, 200));
    // A leftward swipe of 60 % of the page width, starting at 80 % across.
    ui.swipe(middle, middle - QPointF(pages->width() * 0.6, 0));
    ASSERT_NO_FATAL_FAILURE(waitForRequests(kSellRecord, 2));
    // Paging snaps to exactly one page width, and the title bar follows the page it settles on.
    EXPECT_EQ(pages->contentOffset().x(), pages->width()) << "settled on a whole page";
    EXPECT_EQ(screen->categoryView()->selectedIndex(), 1);
    EXPECT_EQ(server.last(kSellRecord).params.value(u"time"_s), u"1797004800"_s);
}

TEST_F(SaleRecords, AFullPageOffersMoreAndAnEmptyNextPageEndsIt) {
    // Twenty rows fill a page, so the footer stays and page 2 is next. The empty page 2 then ends
    // paging.
    servePages({{u"0/1"_s, page(records(20))}, {u"0/2"_s, page({}, "0", "0")}});
    OVTicketSaleRecordController *screen = open();
    OVTicketSaleRecordListController *all = list(screen, 0);
    platform::LoadMoreFooter *footer = all->listTableView->loadMoreFooter();
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(footer->trigger(), platform::LoadMoreFooter::Trigger::PullPastEnd);
    EXPECT_EQ(all->paging->nextPage(), 2);

    // Scrolling to the end alone loads nothing: only a pull past it does.
    all->listTableView->setContentOffset(all->listTableView->maximumContentOffset());
    ASSERT_NO_FATAL_FAILURE(waitForReplies());
    EXPECT_EQ(server.count(kSellRecord), 1);

    pullUp(all->listTableView);
    ASSERT_NO_FATAL_FAILURE(waitForRequests(kSellRecord, 2));
    EXPECT_EQ(pagesAsked(), (QStringList{u"1"_s, u"2"_s}));
    EXPECT_TRUE(all->listTableView->loadMoreFooter()->isHidden());
    EXPECT_EQ(all->dataList.size(), 20);
    EXPECT_TRUE(all->bottomView->isVisible());
    // The totals come only from page 1, so page 2's zeros do not replace them.
    EXPECT_EQ(all->bottomView->totalLabel->text(), u"在线收款：¥100.00；现金：¥40.00"_s)
        << "later pages leave the totals alone";

    // Its end is the last row: pulled past it, the list comes back with that row at the bottom.
    pullUp(all->listTableView);
    settle(1);
    platform::TableView *table = all->listTableView;
    // After the pull the list comes back to where row 19's bottom meets the view's bottom.
    EXPECT_DOUBLE_EQ(table->contentOffset().y() + table->bounds().height(), table->rectForRow({0, 19}).bottom());
}

TEST_F(SaleRecords, AFailedNextPageKeepsTheListAndTheNextPullAsksItAgain) {
    // Only page 1 is served, so the request for page 2 falls through to a dropped connection.
    servePages({{u"0/1"_s, page(records(20))}});
    OVTicketSaleRecordController *screen = open();
    OVTicketSaleRecordListController *all = list(screen, 0);
    pullUp(all->listTableView);
    ASSERT_NO_FATAL_FAILURE(waitForRequests(kSellRecord, 2));
    EXPECT_EQ(all->dataList.size(), 20);
    // A failed next page adds no placeholder, and the footer stays visible and idle so another
    // pull can retry.
    EXPECT_EQ(vq_placeholderContainer(all->view()), nullptr);
    ASSERT_FALSE(all->listTableView->loadMoreFooter()->isHidden());
    EXPECT_FALSE(all->listTableView->loadMoreFooter()->isLoading());

    // servePages replaces the whole table, so page 2 now answers with rows 20 to 24.
    servePages({{u"0/2"_s, page(records(5, 20))}});
    pullUp(all->listTableView);
    ASSERT_NO_FATAL_FAILURE(waitForRequests(kSellRecord, 3));
    EXPECT_EQ(pagesAsked(), (QStringList{u"1"_s, u"2"_s, u"2"_s}));
    EXPECT_EQ(all->dataList.size(), 25);
}

TEST_F(SaleRecords, FirstPagesWithoutRowsAreCovered) {
    // Three kinds of first page without rows. An empty success list shows the empty text and
    // offers no retry; a server failure shows its own message and a transport failure shows a
    // timeout text, and both of these retry on a tap.
    const struct {
        const char *name;
        std::optional<FakeReply> reply;
        QString shown;
        bool retries;
    } cases[] = {
        {"no records", page({}, "50.00", "0.00"), u"暂无数据"_s, false},
        {"server failure", FakeReply::json(orvotest::failure(5001, u"无权查看"_s)), u"无权查看"_s, true},
        {"transport failure", std::nullopt, u"请求超时，请稍后重试"_s, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Requests are cleared for each case so the counts below start at one.
        server.clearRequests();
        std::map<QString, FakeReply> pages;
        if (c.reply) pages.emplace(u"0/1"_s, *c.reply);
        servePages(pages);
        OVTicketSaleRecordController *screen = open();
        OVTicketSaleRecordListController *all = list(screen, 0);
        ASSERT_NE(vq_placeholderContainer(all->view()), nullptr);
        EXPECT_TRUE(ui.showsText(c.shown));
        EXPECT_FALSE(all->bottomView->isVisible()) << "no totals without rows";

        servePages({{u"0/1"_s, page(records(2))}});
        ui.tap(c.shown);
        ui.flush();
        if (c.retries) {
            ASSERT_NO_FATAL_FAILURE(waitForRequests(kSellRecord, 2));
            EXPECT_EQ(pagesAsked(), (QStringList{u"1"_s, u"1"_s}));
            EXPECT_EQ(all->dataList.size(), 2);
            EXPECT_EQ(vq_placeholderContainer(all->view()), nullptr);
        } else {
            ASSERT_NO_FATAL_FAILURE(waitForReplies());
            EXPECT_TRUE(orvotest::nothingMoreSent(server, kSellRecord, 1)) << "the empty cover has no retry";
        }
        // Pops the screen so the next case opens a new one.
        navigation().popViewController(false);
        ui.flush();
    }
}

TEST_F(SaleRecords, FailedSaleDaysCoverTheScreenAndATapRetries) {
    // A day-list failure covers the whole screen before any list container exists. The retry gets
    // an empty object, which still yields the all-days tab.
    server.reply(kFairTime, orvotest::failure(5002, u"活动不存在"_s));
    servePages({{u"0/1"_s, page(records(1))}});
    auto *screen = push(new OVTicketSaleRecordController);
    ASSERT_NO_FATAL_FAILURE(waitForRequests(kFairTime, 1));
    EXPECT_TRUE(ui.showsText(u"活动不存在"_s));
    EXPECT_EQ(screen->listContainerView, nullptr);

    server.reply(kFairTime, ok(QJsonObject{}));
    ui.tap(u"活动不存在"_s);
    ASSERT_NO_FATAL_FAILURE(waitForRequests(kFairTime, 2));
    settle(0.5);
    ASSERT_NO_FATAL_FAILURE(waitForReplies());
    EXPECT_EQ(screen->titles, QStringList{u"全部"_s});
    EXPECT_EQ(vq_placeholderContainer(screen->view()), nullptr);
}

TEST_F(SaleRecords, TheTitleBarLetsTheBackSwipeActOnlyAtItsLeftEdge) {
    servePages({});
    // Five days make the title bar wider than the screen, so it can scroll.
    OVTicketSaleRecordController *screen = open({1797004800, 1797091200, 1797177600, 1797264000, 1797350400});
    HLTabTitleBar *bar = screen->categoryView();
    // At offset 0 the bar lets the back swipe run alongside its own pan; once scrolled by 30 it no
    // longer does.
    EXPECT_TRUE(bar->shouldRecognizeSimultaneouslyWithBackSwipe());
    bar->setContentOffset({30, 0});
    EXPECT_FALSE(bar->shouldRecognizeSimultaneouslyWithBackSwipe());
    EXPECT_NE(qobject_cast<HLCollectionView *>(screen->listContainerView->scrollView()), nullptr);
}

}  // namespace
