/*
 * Tests the fair chooser against canned pages of the fair-list method, keyed by page number.
 * open() pushes a chooser with an optional passed-in fair, waits until it has either rows or a
 * placeholder, and records each item handed back and whether the chooser was still on top at that
 * moment. The cases check the page and all parameters sent, paging and refresh, which rows are
 * checked, the placeholder and retry on a failed first load, and the retry of a failed load-more.
 */
#include "WelfareListFixture.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "support/SentRequests.h"
#include "uikit/HLPagedList.h"
#include "uikit/UIView+VQPlaceholderView.h"
#include "welfare/HLWelfareCheckActivityListCell.h"
#include "welfare/HLWelfareCheckActivityListController.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString kMethod = u"harlo.erp.apporderprize.getFairSelectList"_s;

// Fairs numbered from `from`; ids repeat every `idCycle` rows when it is set.
QJsonArray fairs(int count, int from = 0, int idCycle = 0) {
    // Names keep counting from `from`, while ids wrap when idCycle is set: fairs(200, 0, 100)
    // gives ids "0".."99" twice and names for 0..199.
    QJsonArray list;
    for (int i = from; i < from + count; ++i)
        list.append(QJsonObject{{"id", QString::number(idCycle ? i % idCycle : i)},
                                {"fair_name", u"第%1届家博会"_s.arg(i)}});
    return list;
}

class FairChooser : public welfaretest::WelfareListFixture {
protected:
    HLWelfareCheckActivityListController *open(std::optional<HLWelfareCheckActivityItem> passedIn = {}) {
        auto *chooser = new HLWelfareCheckActivityListController;
        chooser->setActivityItem(passedIn);
        // The block captures the chooser so it can tell whether the chooser was still on top when
        // the item came back.
        chooser->setSelectActivityBlock([this, chooser](const HLWelfareCheckActivityItem &item) {
            chosen.append(item);
            stillOnTopWhenChosen = navigation().topViewController() == chooser;
        });
        push(chooser);
        // Waiting for the request and for an answered list keeps the caller from reading the
        // chooser before its first reply is applied; EXPECT is used because gtest's ASSERT cannot
        // return from a function with a value.
        EXPECT_TRUE(waitFor([&] { return server.count(kMethod) >= 1 && answered(chooser); }));
        settle(1);
        return chooser;
    }

    static bool answered(HLWelfareCheckActivityListController *chooser) {
        // A list counts as answered once it holds rows or is covered by a placeholder, so failed
        // and empty loads end the wait too.
        return !chooser->dataList.isEmpty() || vq_placeholderContainer(chooser->listTableView);
    }

    QList<HLWelfareCheckActivityItem> chosen;
    bool stillOnTopWhenChosen = false;
};

TEST_F(FairChooser, AsksEveryFairFromPageOneAndAPartPageAddsNoFooter) {
    // 199 rows is one short of the 200-row pages that page on in the next test, so no load-more
    // footer is shown.
    servePages(kMethod, {{u"1"_s, rows(fairs(199), false)}});
    HLWelfareCheckActivityListController *chooser = open();
    EXPECT_EQ(chooser->title(), u"活动列表"_s);
    const orvotest::RecordedRequest request = server.last(kMethod);
    // The first request asks with all=0 for page 1.
    EXPECT_EQ(request.params.value(u"all"_s), u"0"_s);
    EXPECT_EQ(request.params.value(u"current"_s), u"1"_s);
    EXPECT_EQ(chooser->dataList.size(), 199);
    EXPECT_TRUE(chooser->listTableView->loadMoreFooter()->isHidden());
    EXPECT_EQ(chooser->listTableView->rectForRow({0, 0}).height(), 60);
}

TEST_F(FairChooser, FullPagesPageOnAndARefreshStartsAgainFromPageOne) {
    // Two full 200-row pages: the first leaves the footer on, and the second follows.
    servePages(kMethod, {{u"1"_s, rows(fairs(200), false)}, {u"2"_s, rows(fairs(200, 200), false)}});
    HLWelfareCheckActivityListController *chooser = open();
    ASSERT_FALSE(chooser->listTableView->loadMoreFooter()->isHidden());
    scrollToEnd(chooser->listTableView);
    ASSERT_TRUE(waitFor([&] { return chooser->dataList.size() == 400; }));
    settle(1);
    // Row 200 is the first row of page 2, named from 200.
    EXPECT_EQ(chooser->dataList[200].title, u"第200届家博会"_s);

    server.clearRequests();
    chooser->listTableView->setContentOffset({0, 0});
    // A 300-point drag down from near the top of the list pulls the refresh header.
    const QPointF top = chooser->listTableView->mapTo(window.get(), QPointF(100, 20));
    ui.swipe(top, top + QPointF(0, 300));
    // One request and 200 rows after the refresh means page 1 replaced the list rather than being
    // added to it.
    ASSERT_TRUE(waitFor([&] { return server.count(kMethod) == 1 && chooser->dataList.size() == 200; }));
    settle(1);
    EXPECT_EQ(pagesAsked(kMethod), QStringList{u"1"_s});
    EXPECT_FALSE(chooser->listTableView->refreshHeader()->isRefreshing());
}

TEST_F(FairChooser, OnlyRowsOfAReplaceMatchingThePassedInFairAreChecked) {
    // Ids cycle 0..99, so fair "7" appears twice on page 1 and twice on page 2.
    servePages(kMethod,
               {{u"1"_s, rows(fairs(200, 0, 100), false)}, {u"2"_s, rows(fairs(10, 200, 0), false)}});
    const struct {
        const char *name;
        QString passedIn;
        int checked;
    } cases[] = {{"matches two rows", u"7"_s, 2}, {"matches none", u"x7"_s, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the log makes open() wait for this pass's own request, not the previous pass's.
        server.clearRequests();
        HLWelfareCheckActivityItem fair;
        fair.activityId = c.passedIn;
        HLWelfareCheckActivityListController *chooser = open(fair);
        const auto checkedRows = [&] {
            int n = 0;
            for (const auto &row : chooser->dataList) n += row.selected;
            return n;
        };
        // With ids cycling 0..99, id "7" sits at rows 7 and 107 of page 1; "x7" matches no id.
        EXPECT_EQ(checkedRows(), c.checked);
        if (c.checked) {
            // Row 7 carries a check and row 8 does not.
            auto *cell =
                qobject_cast<HLWelfareCheckActivityListCell *>(chooser->listTableView->cellForRow({0, 7}));
            ASSERT_NE(cell, nullptr);
            EXPECT_FALSE(cell->statusView->isHidden());
            EXPECT_TRUE(
                qobject_cast<HLWelfareCheckActivityListCell *>(chooser->listTableView->cellForRow({0, 8}))
                    ->statusView->isHidden());
        }
        scrollToEnd(chooser->listTableView);
        ASSERT_TRUE(waitFor([&] { return chooser->dataList.size() == 210; }));
        settle(1);
        EXPECT_EQ(checkedRows(), c.checked) << "rows of a load-more are never checked";
        // The chooser is popped so the next case opens a fresh one.
        navigation().popViewController(false);
        settle(1);
    }
}

TEST_F(FairChooser, ATappedFairIsHandedBackBeforeThePop) {
    servePages(kMethod, {{u"1"_s, rows(fairs(3), false)}});
    HLWelfareCheckActivityItem current;
    current.activityId = u"2"_s;
    HLWelfareCheckActivityListController *chooser = open(current);
    auto *checked =
        qobject_cast<HLWelfareCheckActivityListCell *>(chooser->listTableView->cellForRow({0, 2}));
    ASSERT_NE(checked, nullptr);
    EXPECT_FALSE(checked->statusView->image().isNull()) << "the check picture is drawn";
    ui.snapshot(u"welfare_fair_chooser"_s);
    ui.tap(u"第1届家博会"_s);
    settle(1);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0].activityId, u"1"_s);
    // The block ran while the chooser was still on top, and after the settle the root is back on
    // top.
    EXPECT_TRUE(stillOnTopWhenChosen);
    EXPECT_EQ(navigation().topViewController(), root);
}

TEST_F(FairChooser, FirstLoadFailuresCoverTheListAndATapAsksPageOneAgain) {
    const struct {
        const char *name;
        std::optional<orvotest::FakeReply> reply;
        QString shown;
        bool retries;
    } cases[] = {
        {"server failure", orvotest::FakeReply::json(orvotest::failure(3001, u"活动已结束"_s)),
         u"活动已结束"_s, true},
        {"transport failure", std::nullopt, u"请求超时，请稍后重试"_s, true},
        {"no fairs", rows({}, false), u"暂无数据"_s, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        std::map<QString, orvotest::FakeReply> pages;
        // With no reply for page 1 the fake server leaves the request to fail at transport, as the
        // second case expects.
        if (c.reply) pages.emplace(u"1"_s, *c.reply);
        servePages(kMethod, pages);
        HLWelfareCheckActivityListController *chooser = open();
        ASSERT_NE(vq_placeholderContainer(chooser->listTableView), nullptr);
        EXPECT_TRUE(ui.showsText(c.shown));

        // Page 1 is served before the tap, so the retry finds rows.
        servePages(kMethod, {{u"1"_s, rows(fairs(2), false)}});
        ui.tap(c.shown);
        settle(1);
        if (c.retries) {
            ASSERT_TRUE(waitFor([&] { return chooser->dataList.size() == 2; }));
            settle(1);
            // Page 1 asked twice: once on open and once on the tap.
            EXPECT_EQ(pagesAsked(kMethod), (QStringList{u"1"_s, u"1"_s}));
            EXPECT_EQ(vq_placeholderContainer(chooser->listTableView), nullptr);
        } else {
            // An empty reply is final: the tap on its placeholder sends no further request after
            // the first.
            EXPECT_TRUE(orvotest::nothingMoreSent(server, kMethod, 1));
        }
        navigation().popViewController(false);
        settle(1);
    }
}

TEST_F(FairChooser, AFailedLoadMoreAsksTheSamePageAgain) {
    // Only page 1 is served, so the load-more for page 2 fails.
    servePages(kMethod, {{u"1"_s, rows(fairs(200), false)}});
    HLWelfareCheckActivityListController *chooser = open();
    scrollToEnd(chooser->listTableView);
    ASSERT_TRUE(waitFor([&] {
        // The wait covers both the second request and the footer's loading state ending.
        return server.count(kMethod) == 2 && !chooser->listTableView->loadMoreFooter()->isLoading();
    }));
    settle(1);
    EXPECT_EQ(chooser->dataList.size(), 200);
    // A failed load-more keeps the 200 rows and puts no placeholder over them.
    EXPECT_EQ(vq_placeholderContainer(chooser->listTableView), nullptr);

    servePages(kMethod, {{u"2"_s, rows(fairs(3, 200), false)}});
    // Scrolling back to the top and then to the end starts another load-more.
    chooser->listTableView->setContentOffset({0, 0});
    scrollToEnd(chooser->listTableView);
    ASSERT_TRUE(waitFor([&] { return chooser->dataList.size() == 203; }));
    settle(1);
    // After the failure the same page 2 is asked again, not page 3.
    EXPECT_EQ(pagesAsked(kMethod), (QStringList{u"1"_s, u"2"_s, u"2"_s}));
}

}  // namespace
