/*
 * Drives the check-record screen through a fake server that answers each request by its "current"
 * page parameter. Each test serves pages of records, then calls open, which pushes the controller
 * and waits for the expected requests, for the refresh header to stop and for rows or a
 * placeholder to appear. The tests then inspect dataList, the paging cursor, the load-more footer,
 * the placeholder cover and cell text. They cover twenty-row paging, first-page failure covers
 * with retry, per-type card content, the demo reply file and a reply that arrives after the screen
 * is deleted.
 */
#include "WelfareListFixture.h"

#include "support/SentRequests.h"
#include "support/SourceTree.h"

#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "uikit/HLPagedList.h"
#include "uikit/UIView+VQPlaceholderView.h"
#include "uikit/VQPlaceholderContainer.h"
#include "welfare/HLWelfareCheckRecordCell.h"
#include "welfare/HLWelfareCheckRecordController.h"

#include <gtest/gtest.h>
#include <QFile>

using namespace Qt::StringLiterals;

namespace {

const QString kMethod = u"harlo.erp.vrk.getVerificationList"_s;

// Builds one record of type 1. Its mobile ends in n zero-padded to four digits (n=2 gives
// "138****0002") and its title ends in n. fullMoney defaults to "100"; other tests pass "0",
// "0.00" or "" to reach the no-threshold wording.
QJsonObject coupon(int n, const QString &fullMoney = u"100"_s) {
    return {{"type", 1},
            {"type_name", u"优惠券"_s},
            {"mobile", u"138****%1"_s.arg(n, 4, 10, QChar('0'))},
            {"title", u"满减券%1"_s.arg(n)},
            {"add_time", "1765584000"},
            {"coupon_money", "50"},
            {"full_money", fullMoney}};
}

// Numbers the records from `from` to from+count-1, so coupons(20, 20) continues a first page of
// coupons(20) with titles ending 20 to 39.
QJsonArray coupons(int count, int from = 0) {
    QJsonArray list;
    for (int i = 0; i < count; ++i) list.append(coupon(from + i));
    return list;
}

class RecordList : public welfaretest::WelfareListFixture {
protected:
    // expectedRequests is how many list requests must be recorded before waiting for the answer.
    // The settle calls let queued UI work run before and after the refresh header stops.
    HLWelfareCheckRecordController *open(int expectedRequests = 1) {
        auto *screen = push(new HLWelfareCheckRecordController);
        waitForRequests(kMethod, expectedRequests);
        settle(1);
        EXPECT_TRUE(waitFor(
            [&] { return !screen->listTableView->refreshHeader()->isRefreshing() && answered(screen); }));
        settle(1);
        return screen;
    }

    // Something came back: rows, or a placeholder.
    static bool answered(HLWelfareCheckRecordController *screen) {
        return !screen->dataList.isEmpty() || vq_placeholderContainer(screen->view());
    }
};

// Page 1 returns three rows, fewer than twenty, so no load-more footer is shown.
TEST_F(RecordList, FirstPageAsksTwentyFromPageOneUnderItsTitle) {
    servePages(kMethod, {{u"1"_s, rows(coupons(3), true)}});
    HLWelfareCheckRecordController *screen = open();
    EXPECT_EQ(screen->title(), u"我的核销记录"_s);
    const orvotest::RecordedRequest request = server.last(kMethod);
    EXPECT_EQ(request.params.value(u"rowCount"_s), u"20"_s);
    EXPECT_EQ(request.params.value(u"current"_s), u"1"_s);
    EXPECT_EQ(screen->dataList.size(), 3);
    EXPECT_TRUE(screen->listTableView->loadMoreFooter()->isHidden());
    // The card title is the type name followed by the masked mobile in parentheses. coupon(2) is
    // the third of the three rows.
    EXPECT_TRUE(ui.showsText(u"优惠券(138****0002)"_s));
}

// Pages 1 and 2 are full at twenty rows, so paging continues. Page 3 has nineteen, which ends
// paging at 59 rows and hides the footer.
TEST_F(RecordList, FullPagesAddTheFooterOnceAndAShortPageRemovesIt) {
    servePages(kMethod, {{u"1"_s, rows(coupons(20), true)},
                         {u"2"_s, rows(coupons(20, 20), true)},
                         {u"3"_s, rows(coupons(19, 40), true)}});
    HLWelfareCheckRecordController *screen = open();
    platform::LoadMoreFooter *footer = screen->listTableView->loadMoreFooter();
    ASSERT_NE(footer, nullptr);
    // After one full page, the cursor points at page 2.
    EXPECT_EQ(screen->paging->nextPage(), 2);

    scrollToEnd(screen->listTableView);
    ASSERT_TRUE(waitFor([&] { return screen->dataList.size() == 40; }));
    settle(1);
    // Comparing pointers shows that the second full page reused the footer made by the first.
    EXPECT_EQ(screen->listTableView->loadMoreFooter(), footer) << "the footer is added once";
    scrollToEnd(screen->listTableView);
    ASSERT_TRUE(waitFor([&] { return screen->dataList.size() == 59; }));
    settle(1);
    EXPECT_TRUE(screen->listTableView->loadMoreFooter()->isHidden());
    EXPECT_EQ(pagesAsked(kMethod), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    ASSERT_EQ(screen->dataList.size(), 59);
    // Row 20 is the first row of page 2, built by coupons(20, 20).
    EXPECT_EQ(screen->dataList[20].title, u"满减券20"_s) << "pages are appended in order";

    // Pull to refresh after three pages asks page 1 again and replaces the list.
    server.clearRequests();
    // The table is scrolled to the top first so that a downward swipe pulls the refresh header.
    screen->listTableView->setContentOffset({0, 0});
    // The start point is 20 px below the table's top, mapped into window coordinates for the
    // swipe.
    const QPointF top = screen->listTableView->mapTo(window.get(), QPointF(100, 20));
    ui.swipe(top, top + QPointF(0, 300));
    ASSERT_NO_FATAL_FAILURE(waitForRequests(kMethod, 1));
    ASSERT_TRUE(waitFor([&] { return screen->dataList.size() == 20; }));
    settle(1);
    EXPECT_EQ(pagesAsked(kMethod), QStringList{u"1"_s});
    ASSERT_EQ(screen->dataList.size(), 20);
    // After the refresh only page 1 remains, so the last row is coupon 19.
    EXPECT_EQ(screen->dataList[19].title, u"满减券19"_s);
}

// Only page 1 is served, so the load-more request for page 2 fails.
TEST_F(RecordList, AFailedLoadMoreShowsNothingAndTheNextTryAsksTheSamePage) {
    servePages(kMethod, {{u"1"_s, rows(coupons(20), true)}});
    HLWelfareCheckRecordController *screen = open();
    scrollToEnd(screen->listTableView);
    ASSERT_NO_FATAL_FAILURE(waitForRequests(kMethod, 2));
    ASSERT_TRUE(waitFor([&] { return !screen->listTableView->loadMoreFooter()->isLoading(); }));
    settle(1);
    EXPECT_EQ(screen->dataList.size(), 20);
    EXPECT_EQ(vq_placeholderContainer(screen->view()), nullptr);
    // The failure leaves the cursor at 2, which makes the next load-more ask for page 2 again.
    EXPECT_EQ(screen->paging->nextPage(), 2);

    servePages(kMethod, {{u"2"_s, rows(coupons(5, 20), true)}});
    // Returning to the top and scrolling to the end again triggers a fresh load-more.
    screen->listTableView->setContentOffset({0, 0});
    scrollToEnd(screen->listTableView);
    ASSERT_TRUE(waitFor([&] { return screen->dataList.size() == 25; }));
    settle(1);
    // The three requests are page 1, the failed page 2 and the retried page 2.
    EXPECT_EQ(pagesAsked(kMethod), (QStringList{u"1"_s, u"2"_s, u"2"_s}));
}

TEST_F(RecordList, FirstPageFailuresCoverTheScreenAndATapRetriesPageOne) {
    const struct {
        const char *name;
        std::optional<orvotest::FakeReply> reply;
        QString shown;
        // Type 1 covers retry when their message is tapped. Type 2 is the empty-list cover, which
        // must send nothing when tapped.
        int type;
    } cases[] = {
        {"server failure", orvotest::FakeReply::json(orvotest::failure(3001, u"活动已结束"_s)),
         u"活动已结束"_s, 1},
        {"empty reply", orvotest::FakeReply{}, u"请求失败，请稍后重试"_s, 1},
        {"transport failure", std::nullopt, u"请求超时，请稍后重试"_s, 1},
        {"no records", rows({}, true), u"暂无数据"_s, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing requests per case lets open wait for exactly one request each time.
        server.clearRequests();
        std::map<QString, orvotest::FakeReply> pages;
        // Without a reply, page 1 is not served at all. The empty FakeReply is served as it is and
        // shows a different message.
        if (c.reply) pages.emplace(u"1"_s, *c.reply);
        servePages(kMethod, pages);
        HLWelfareCheckRecordController *screen = open();
        VQPlaceholderContainer *cover = vq_placeholderContainer(screen->view());
        ASSERT_NE(cover, nullptr);
        EXPECT_TRUE(ui.showsText(c.shown));
        EXPECT_TRUE(screen->dataList.isEmpty());

        // Two rows are served before the tap, so a successful retry shows up as dataList reaching
        // 2.
        servePages(kMethod, {{u"1"_s, rows(coupons(2), true)}});
        // Tapping the cover's message is the retry gesture.
        ui.tap(c.shown);
        settle(1);
        if (c.type == 2) {
            EXPECT_TRUE(orvotest::nothingMoreSent(server, kMethod, 1)) << "the empty cover has no retry";
        } else {
            ASSERT_NO_FATAL_FAILURE(waitForRequests(kMethod, 2));
            ASSERT_TRUE(waitFor([&] { return screen->dataList.size() == 2; }));
            settle(1);
            EXPECT_EQ(pagesAsked(kMethod), (QStringList{u"1"_s, u"1"_s}));
            EXPECT_EQ(vq_placeholderContainer(screen->view()), nullptr);
        }
        // The screen is popped without animation so the next case pushes a fresh controller.
        navigation().popViewController(false);
        settle(1);
    }
}

TEST_F(RecordList, CardsShowEachKindOfVerification) {
    // The records cover a threshold coupon, three no-threshold coupons ("0", "0.00", empty), a
    // cash back, a gift, and an unlisted type 7 with no add_time.
    QJsonArray list{
        coupon(1, u"100"_s),
        coupon(2, u"0"_s),
        coupon(3, u"0.00"_s),
        coupon(4, u""_s),
        QJsonObject{{"type", 2},
                    {"type_name", u"返现"_s},
                    {"mobile", "139****0005"},
                    {"title", u"购物返现"_s},
                    {"add_time", "1765584000"},
                    {"back_money", "88.50"},
                    {"back_type_name", u"现金"_s}},
        QJsonObject{{"type", 3},
                    {"type_name", u"礼品"_s},
                    {"mobile", "137****0006"},
                    {"title", u"抱枕"_s},
                    {"add_time", "1765584000"},
                    {"coupon_money", "9"}},
        QJsonObject{{"type", 7},
                    {"type_name", u"其他"_s},
                    {"mobile", "136****0007"},
                    {"title", u"券"_s},
                    {"coupon_money", "20"},
                    {"full_money", "300"}},
    };
    servePages(kMethod, {{u"1"_s, rows(list, true)}});
    HLWelfareCheckRecordController *screen = open();
    ui.snapshot(u"welfare_record_list"_s);

    const struct {
        int row;
        QString title, amount, path;  // an empty amount: hidden
    } cases[] = {
        {0, u"优惠券(138****0001)"_s, u"50"_s, u"满100元可用"_s},
        {1, u"优惠券(138****0002)"_s, u"50"_s, u"无门槛"_s},
        {2, u"优惠券(138****0003)"_s, u"50"_s, u"无门槛"_s},
        {3, u"优惠券(138****0004)"_s, u"50"_s, u"无门槛"_s},
        {4, u"返现(139****0005)"_s, u"88.50"_s, u"现金"_s},
        {5, u"礼品(137****0006)"_s, {}, {}},
        {6, u"其他(136****0007)"_s, u"20"_s, u"满300元可用"_s},
    };
    // One cell configured in turn with every record: a gift after a coupon must hide what the coupon showed.
    HLWelfareCheckRecordCell cell;
    // The cell is configured once before the loop, so even the row 0 case checks a cell that has
    // already shown a record.
    cell.configList(screen->dataList[0]);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        cell.configList(screen->dataList[c.row]);
        EXPECT_EQ(cell.titleLabel->text(), c.title);
        EXPECT_EQ(cell.subTitleLabel->text(), screen->dataList[c.row].title);
        // The amount and path labels hide together. Of these records, only the gift hides them.
        EXPECT_EQ(cell.amountLabel->isHidden(), c.amount.isEmpty());
        EXPECT_EQ(cell.pathLabel->isHidden(), c.amount.isEmpty());
        if (!c.amount.isEmpty()) {
            EXPECT_EQ(cell.amountLabel->text(), c.amount);
            EXPECT_EQ(cell.pathLabel->text(), c.path);
        }
    }
    cell.configList(screen->dataList[0]);
    // The date label shows add_time in the year.month.day hour:minute form of the expected text.
    EXPECT_EQ(cell.dateLabel->text(), u"2025.12.13 08:00"_s);
    // The table lays out each record card at 111 points tall.
    EXPECT_EQ(screen->listTableView->rectForRow({0, 0}).height(), 111);
}

// The demo's records are one card of each kind.
TEST_F(RecordList, TheDemoRecordsShowACouponACashBackAndAGift) {
    // The demo reply file is read from the source tree and its raw bytes are served unchanged as
    // page 1. The demo data must therefore parse into exactly three rows of types 1, 2 and 3.
    QFile file(orvotest::sourceTree() + u"/demo/replies/harlo.erp.vrk.getVerificationList.json"_s);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    orvotest::FakeReply reply;
    reply.body = file.readAll();
    servePages(kMethod, {{u"1"_s, reply}});
    HLWelfareCheckRecordController *screen = open();
    ASSERT_EQ(screen->dataList.size(), 3);
    EXPECT_EQ(screen->dataList[0].type, 1u);
    EXPECT_EQ(screen->dataList[1].type, 2u);
    EXPECT_EQ(screen->dataList[2].type, 3u);
    EXPECT_TRUE(ui.showsText(u"满2000元可用"_s));
    EXPECT_TRUE(ui.showsText(u"150.00"_s));
    EXPECT_TRUE(ui.showsText(u"礼品(137****9012)"_s));
}

TEST_F(RecordList, AReplyAfterTheScreenIsGoneChangesNothing) {
    // Hold mode keeps the reply back until server.release, so the screen can be popped and deleted
    // while its request is still open.
    server.reply(kMethod, orvotest::FakeReply::json(orvotest::ok(QJsonObject{{"list", coupons(3)}}),
                                                    orvotest::FakeReply::Mode::Hold));
    // QPointer lets the test observe the controller's deletion.
    QPointer<HLWelfareCheckRecordController> screen = push(new HLWelfareCheckRecordController);
    ASSERT_NO_FATAL_FAILURE(waitForRequests(kMethod, 1));
    navigation().popViewController(false);
    settle(1);
    // The controller is deleted before the held reply is released, so the reply arrives after the
    // screen is gone.
    delete screen.data();
    server.release();
    settle(1);
    // The test passes only if releasing the reply touched no freed screen; isNull confirms the
    // deletion happened.
    EXPECT_TRUE(screen.isNull());
}

}  // namespace
