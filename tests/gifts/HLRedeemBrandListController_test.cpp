// The brand list of an unofficial order against the fake organiser server: pages of twenty by the
// typed initials, its placeholders, stale and failed searches, and binding the chosen brand.
#include "OVBaseKit/OVBaseNetWork/OVReqUti/PXNetWorking.h"
#include "gifts/HLRedeemBrandListController.h"
#include "gifts/HLRedeemBrandListCell.h"
#include "platform/ui/Label.h"
#include "platform/ui/LoadMoreFooter.h"
#include "platform/ui/TableView.h"
#include "support/AppFixture.h"
#include "support/FakeOrganiserServer.h"
#include "support/SentRequests.h"
#include "uikit/HLPagedList.h"
#include "uikit/UIView+VQPlaceholderView.h"
#include "uikit/VQPlaceholderContainer.h"
#include "uikit/VQPlaceholderView.h"

#include <gtest/gtest.h>
#include <QJsonArray>
#include <map>

using namespace Qt::StringLiterals;
using orvotest::FakeReply;
using orvotest::ok;

namespace {

// The fake server tells requests apart by these method names: searches fetch pages of brands, and
// the bind posts the chosen brand for the order.
const QString kSearch = u"harlo.erp.apporderprize.jp_brandname"_s;
const QString kBind = u"harlo.erp.apporderprize.set_unofficial_order"_s;

// Builds count brands numbered from `from` up to from + count - 1. Each gets id 300 plus its
// number and a name made of prefix then number. So brands(7, 品牌, 20) gives ids 320 to 326 named
// 品牌20 to 品牌26, and a second page carries on the first page's numbering.
QJsonArray brands(int count, const QString &prefix = u"品牌"_s, int from = 0) {
    QJsonArray list;
    for (int i = from; i < from + count; ++i)
        list.append(
            QJsonObject{{"id", 300 + i}, {"brand_name", u"%1%2"_s.arg(prefix).arg(i)}, {"name", "橱柜"}});
    return list;
}

FakeReply page(const QJsonArray &list) {
    return FakeReply::json(ok(list));
}

class BrandList : public orvotest::AppFixture {
protected:
    // A plain root controller is shown first so the brand screen can later be pushed onto and
    // popped off a navigation stack; binds succeed unless a test sets another reply.
    void SetUp() override {
        AppFixture::SetUp();
        show(new platform::ViewController);
        server.reply(kBind, ok());
    }

    // Answers each search by its "jp" and "current"; a missing one gets no answer.
    void serve(std::map<std::pair<QString, QString>, FakeReply> pages) {
        // The map is captured by copy, so the handler answers from the pages given in this call. A
        // request whose initials and page are not in it is dropped, which the screen reports as a
        // timeout.
        server.handle(kSearch, [pages](const orvotest::RecordedRequest &request) {
            const auto found =
                pages.find({request.params.value(u"jp"_s), request.params.value(u"current"_s)});
            return found == pages.end() ? FakeReply::dropped() : found->second;
        });
    }

    // The ticket and order numbers set here are what the bind request must carry. The callback
    // records each report with its brand id. It also records whether the screen was still on top
    // at that moment, so a test can tell the report came before the screen left.
    HLRedeemBrandListController *open() {
        screen = new HLRedeemBrandListController();
        screen->ticketNum = u"T20240501"_s;
        screen->orderNum = u"DD9"_s;
        screen->didBindBrandCallbackBlock = [this](bool bound, const HLRedeemBrandListItem &brand) {
            binds.append({bound, brand.brandId});
            stillOnTopWhenBound = navigation().topViewController() == screen;
        };
        navigation().pushViewController(screen, false);
        settle(1);
        // Opening the screen asks for the first page at once, with empty initials, so one search
        // must be answered before the test goes on.
        EXPECT_TRUE(searched(1));
        return screen;
    }

    // The searches up to `count` have been asked and answered; false if one is still out.
    [[nodiscard]] bool searched(int count) {
        // Counts every search made since the test began, not just new ones, so callers pass the
        // running total. The short settle afterwards lets the answered page reach the table.
        if (!waitFor([&] { return server.count(kSearch) >= count && !loading(); })) return false;
        settle(0.1);
        return true;
    }
    // A first page loads under the cover titled with the waiting text and a further page under the
    // spinning footer, so both are checked.
    bool loading() const {
        const QString text = coverText();
        const bool footerLoading =
            screen->listTableView->loadMoreFooter() && screen->listTableView->loadMoreFooter()->isLoading();
        return text == u"正在请求，请稍后"_s || footerLoading;
    }
    // The title of the cover over the list; null when there is none.
    QString coverText() const {
        // Returns a null string, not an empty one, when there is no cover or its view is not a
        // placeholder view, so tests use isNull to mean nothing covers the list.
        VQPlaceholderContainer *cover = vq_placeholderContainer(screen->listTableView);
        if (!cover) return {};
        auto *placeholder = qobject_cast<VQPlaceholderView *>(cover->placeHolderView());
        return placeholder ? placeholder->titleLabel()->text() : QString();
    }
    // Types the initials and submits them with return, as a user would, rather than calling the
    // search directly.
    void search(const QString &initials) {
        screen->searchTextField->setText(initials);
        ui.tap(screen->searchTextField);
        ui.pressReturn();
    }
    // Scrolls to the very end first, then drags upwards by 250 points starting 20 points above the
    // table's bottom edge. This pulls past the last row so the footer asks for the next page.
    void pullPastTheEnd() {
        platform::TableView *table = screen->listTableView;
        table->setContentOffset(table->maximumContentOffset());
        ui.flush();
        // The swipe takes window coordinates, so the point inside the table is mapped into the
        // window after the flush has laid the scroll out.
        const QPointF bottom = table->mapTo(window.get(), QPointF(100, table->height() - 20));
        ui.swipe(bottom, bottom - QPointF(0, 250));
    }
    // The initials and page number of the latest search, for comparing against the expected pair.
    QPair<QString, QString> asked() const {
        const orvotest::RecordedRequest last = server.last(kSearch);
        return {last.params.value(u"jp"_s), last.params.value(u"current"_s)};
    }

    orvotest::FakeOrganiserServer server;
    HLRedeemBrandListController *screen = nullptr;
    // One entry per callback call, so its size shows whether a bind was reported and how often.
    QList<std::pair<bool, QString>> binds;
    bool stillOnTopWhenBound = true;
};

TEST_F(BrandList, PagesOfTwentyBySearchedInitials) {
    serve({{{QString(), u"1"_s}, page(brands(20))},
           {{QString(), u"2"_s}, page(brands(7, u"品牌"_s, 20))},
           {{u"ab"_s, u"1"_s}, page(brands(3, u"AB"_s))}});
    open();
    const orvotest::RecordedRequest first = server.last(kSearch);
    EXPECT_EQ(first.params.value(u"jp"_s), QString());
    // value returns a null string both for a missing key and for an empty one, so contains is what
    // proves the empty initials were sent.
    EXPECT_TRUE(first.params.contains(u"jp"_s)) << "empty initials still go";
    EXPECT_EQ(first.params.value(u"current"_s), u"1"_s);
    EXPECT_EQ(first.params.value(u"rowCount"_s), u"20"_s);
    // Twenty brands fill a page of rowCount 20, so more may follow: the footer shows and page 2 is
    // next.
    EXPECT_EQ(screen->dataList.size(), 20);
    ASSERT_FALSE(screen->listTableView->loadMoreFooter()->isHidden());
    EXPECT_EQ(screen->paging->nextPage(), 2);
    EXPECT_TRUE(coverText().isNull());

    pullPastTheEnd();
    ASSERT_TRUE(searched(2));
    EXPECT_EQ(asked(), (QPair<QString, QString>{QString(), u"2"_s}));
    // 20 from the first page plus 7 from the second gives 27, and the 21st row is 品牌20 because the
    // second page was built from 20.
    EXPECT_EQ(screen->dataList.size(), 27);
    EXPECT_EQ(screen->dataList.at(20).brandName, u"品牌20"_s);
    EXPECT_TRUE(screen->listTableView->loadMoreFooter()->isHidden()) << "a short page ends paging";

    search(u"ab"_s);
    ASSERT_TRUE(searched(3));
    // A new search starts again from page 1 and replaces the list instead of adding to it.
    EXPECT_EQ(asked(), (QPair<QString, QString>{u"ab"_s, u"1"_s}));
    ASSERT_EQ(screen->dataList.size(), 3);
    EXPECT_TRUE(ui.showsText(u"AB0"_s));
    EXPECT_TRUE(screen->listTableView->loadMoreFooter()->isHidden());
    ui.snapshot(u"redeem_brand_list"_s);
}

TEST_F(BrandList, FootersAndEmptyPlaceholders) {
    serve({{{QString(), u"1"_s}, page(brands(19))}});
    open();
    // 19 is one short of a full page, so the list is already complete.
    EXPECT_TRUE(screen->listTableView->loadMoreFooter()->isHidden()) << "19 brands: no footer";

    serve({{{u"zz"_s, u"1"_s}, page({})}, {{u"ou"_s, u"1"_s}, page(brands(2, u"欧派"_s))}});
    search(u"zz"_s);
    ASSERT_TRUE(searched(2));
    // An answered search with no brands shows the empty cover and clears the list.
    EXPECT_EQ(coverText(), u"暂无数据"_s);
    EXPECT_TRUE(screen->dataList.isEmpty());
    ui.snapshot(u"redeem_brand_list_empty"_s);
    search(u"ou"_s);
    ASSERT_TRUE(searched(3));
    EXPECT_TRUE(coverText().isNull());
    EXPECT_EQ(screen->dataList.size(), 2);

    serve({{{QString(), u"1"_s}, page(brands(1))}});
    // Searching with the field empty is still sent, with empty initials and page 1.
    search(QString());
    ASSERT_TRUE(searched(4));
    EXPECT_EQ(asked(), (QPair<QString, QString>{QString(), u"1"_s})) << "Search in an empty field";
}

TEST_F(BrandList, AFailedFirstPageOffersARetryWithTheSameInitials) {
    serve({{{QString(), u"1"_s}, page(brands(2))},
           {{u"ab"_s, u"1"_s}, FakeReply::json(orvotest::failure(9, u"查询失败"_s))}});
    open();
    search(u"ab"_s);
    ASSERT_TRUE(searched(2));
    // The server's own failure message titles the cover, while the brands of the earlier search
    // stay in the list beneath it.
    EXPECT_EQ(coverText(), u"查询失败"_s);
    EXPECT_EQ(screen->dataList.size(), 2) << "the earlier brands stay beneath";

    serve({{{u"ab"_s, u"1"_s}, page(brands(4, u"AB"_s))}});
    // Tapping the cover retries the search that failed, with the same initials and from page 1.
    ui.tap(vq_placeholderContainer(screen->listTableView));
    ASSERT_TRUE(searched(3));
    EXPECT_EQ(asked(), (QPair<QString, QString>{u"ab"_s, u"1"_s}));
    EXPECT_EQ(screen->dataList.size(), 4);
    EXPECT_TRUE(coverText().isNull());

    // With an empty map no search gets an answer, so the cd search ends under the timeout cover.
    serve({});
    search(u"cd"_s);
    ASSERT_TRUE(searched(4));
    EXPECT_EQ(coverText(), u"请求超时，请稍后重试"_s);
}

TEST_F(BrandList, AFailedFurtherPageLeavesTheBrandsUsableAndAsksTheSamePageAgain) {
    serve({{{QString(), u"1"_s}, page(brands(20))}});
    open();
    // No page 2 is served yet, so this request is dropped.
    pullPastTheEnd();
    ASSERT_TRUE(searched(2));
    EXPECT_EQ(asked(), (QPair<QString, QString>{QString(), u"2"_s}));
    EXPECT_TRUE(coverText().isNull()) << "no cover over the loaded brands";
    EXPECT_EQ(screen->dataList.size(), 20);
    // The failed page is not counted. The list keeps its 20 brands, page 2 is still next, and the
    // footer stays shown and idle, ready to be pulled again.
    EXPECT_EQ(screen->paging->nextPage(), 2);
    ASSERT_FALSE(screen->listTableView->loadMoreFooter()->isHidden());
    EXPECT_FALSE(screen->listTableView->loadMoreFooter()->isLoading());

    serve({{{QString(), u"2"_s}, page(brands(3, u"品牌"_s, 20))}});
    pullPastTheEnd();
    ASSERT_TRUE(searched(3));
    EXPECT_EQ(asked(), (QPair<QString, QString>{QString(), u"2"_s}));
    EXPECT_EQ(screen->dataList.size(), 23);

    // Scrolls back to the top so the first row is on screen to be tapped.
    screen->listTableView->setContentOffset({0, 0});
    ui.flush();
    ui.tap(screen->listTableView->cellForRow({0, 0}));
    EXPECT_TRUE(ui.showsText(u"确定选择？"_s)) << "the rows stay tappable";
}

TEST_F(BrandList, ASearchOvertakenByANewerOneStaysSilent) {
    serve({{{QString(), u"1"_s}, page(brands(2))},
           {{u"ab"_s, u"1"_s}, FakeReply::json(ok(brands(5, u"AB"_s)), FakeReply::Mode::Hold)},
           {{u"cd"_s, u"1"_s}, page(brands(1, u"CD"_s))}});
    open();
    search(u"ab"_s);
    // Waiting for the ab search to reach the server makes sure it is really in flight before cd
    // overtakes it.
    ASSERT_TRUE(waitFor([&] { return server.count(kSearch) == 2; }));
    search(u"cd"_s);
    ASSERT_TRUE(waitFor([&] { return server.count(kSearch) == 3 && screen->dataList.size() == 1; }));
    // The held ab page arrives only now, after cd's answer is on screen; it must neither replace
    // the CD brand nor raise the timeout toast.
    server.release();
    settle(2);
    ui.flush();
    EXPECT_FALSE(ui.showsText(u"请求超时，请稍后重试"_s));
    ASSERT_EQ(screen->dataList.size(), 1);
    EXPECT_EQ(screen->dataList.first().brandName, u"CD0"_s);
    EXPECT_TRUE(coverText().isNull());
}

// Going back while a further page loads gives its request up with the screen; the page the server
// sends later reaches nothing.
TEST_F(BrandList, LeavingWhileAPageLoadsCancelsItsRequest) {
    serve({{{QString(), u"1"_s}, page(brands(20))},
           {{QString(), u"2"_s}, FakeReply::json(ok(brands(5, u"品牌"_s, 20)), FakeReply::Mode::Hold)}});
    open();
    // A QPointer becomes null once the controller is destroyed, which shows that popping it freed
    // the screen.
    QPointer<HLRedeemBrandListController> gone = screen;
    pullPastTheEnd();
    ASSERT_TRUE(waitFor([&] { return server.count(kSearch) == 2; }));
    navigation().popViewController(false);
    ASSERT_TRUE(waitFor([&] { return !gone; }));
    EXPECT_TRUE(waitFor([] { return PXNetWorking::allTasks().isEmpty(); }))
        << "cancelled, not left to run";
    server.release();
    settle(1);
    // Still two searches: the released page brought no further request.
    EXPECT_EQ(server.count(kSearch), 2);
}

TEST_F(BrandList, ChoosingABrandBindsItReportsItAtOnceAndLeavesAfterTheToast) {
    serve({{{QString(), u"1"_s}, page(brands(3))}});
    open();
    // Row 1 holds the second brand of brands(3), named 品牌1 with id 301.
    ui.tap(screen->listTableView->cellForRow({0, 1}));
    EXPECT_TRUE(ui.showsText(u"确定选择？"_s));
    EXPECT_TRUE(ui.showsText(u"品牌1"_s));
    ui.tap(u"取消"_s);
    settle();
    // Cancelling the confirmation sends no bind.
    EXPECT_TRUE(orvotest::nothingSent(server, kBind));

    server.reply(kBind, orvotest::failure(3, u"订单已绑定品牌"_s));
    ui.tap(screen->listTableView->cellForRow({0, 1}));
    ui.tap(u"确定"_s);
    ASSERT_TRUE(waitFor([&] { return ui.hudText(screen->view()) == u"订单已绑定品牌"_s; }));
    // Four seconds is long enough for the refusal toast to pass; the screen stays and nothing is
    // reported.
    settle(4);
    EXPECT_TRUE(binds.isEmpty());
    EXPECT_EQ(navigation().topViewController(), screen);

    server.reply(kBind, ok());
    // Clearing the record means the bind read below can only come from this tap.
    server.clearRequests();
    ui.tap(screen->listTableView->cellForRow({0, 1}));
    ui.tap(u"确定"_s);
    ASSERT_TRUE(waitFor([&] { return ui.hudText(screen->view()) == u"成功"_s; }));
    const orvotest::RecordedRequest bind = server.last(kBind);
    EXPECT_EQ(bind.params.value(u"ticket_num"_s), u"T20240501"_s);
    EXPECT_EQ(bind.params.value(u"order_num"_s), u"DD9"_s);
    EXPECT_EQ(bind.params.value(u"brand_id"_s), u"301"_s);
    // The report arrives while the success toast is still up, and the screen is still on top when
    // it does.
    ASSERT_EQ(binds.size(), 1) << "the bound order goes back before the toast";
    EXPECT_EQ(binds.first(), std::make_pair(true, u"301"_s));
    EXPECT_TRUE(stillOnTopWhenBound);
    // One second on, the screen is still shown for its toast; two seconds later it has left, and
    // the callback has still run only once.
    settle(1.0);
    EXPECT_EQ(navigation().topViewController(), screen) << "the screen stays for its toast";
    settle(2);
    EXPECT_EQ(binds.size(), 1) << "once";
    EXPECT_NE(navigation().topViewController(), screen);
}

}  // namespace
