// The paging model's rules, with a list whose requests the test answers by hand: generations, the
// paused footer, one load-more at a time, the page number, failures and their retries.
#include "support/AppFixture.h"

#include "platform/ui/LoadMoreFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TableView.h"
#include "uikit/HLPagedList.h"
#include "uikit/UIView+VQPlaceholderView.h"
#include "uikit/UIViewController+PreLoading.h"
#include "uikit/VQPlaceholderContainer.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Footer = HLPagedList::FooterState;

namespace {

// A list of numbered rows; every page it asks for waits in `asked` until the test answers it.
class NumberList : public platform::ViewController, public PreLoading {
public:
    // Must run after the screen is shown, as open() does, because the table is a child of view().
    // The request block only records each page and returns a null task, so nothing leaves the
    // process and every reply comes from the test calling answer, arrived or failed.
    void build(HLPagedList::Settings settings) {
        table = new platform::TableView(platform::TableView::Style::Plain, view());
        table->setFrame(QRectF(0, 0, 375, 600));
        table->setRowHeight(44);
        table->dataSource.numberOfRows = [this](platform::TableView *, int) { return int(rows.size()); };
        table->dataSource.cellForRow = [](platform::TableView *tv, platform::IndexPath path) {
            return tv->dequeueReusableCell(u"row"_s, path);
        };
        table->registerClass<platform::TableViewCell>(u"row"_s);
        paging = new HLPagedList(this, table, settings, [this](const HLPagedList::Page &page) {
            asked.append(page);
            return platform::net::TaskPtr();
        });
        // Set once here; every page the list builds carries these beside its page and size keys,
        // which the params comparisons below rely on.
        paging->parameters = {{u"fair_id"_s, u"88"_s}};
    }
    // Forwards the PreLoading callback so the paging's preload path runs when the screen's state
    // matches.
    void didMatchPreLoadingState() override { paging->didMatchPreLoadingState(); }

    // Answers a page with `count` rows numbered from the page's first row.
    void answer(const HLPagedList::Page &page, int count) {
        // The block is where rows change: a replacing page clears them, a load-more appends.
        // Values are (number−1)×100+i, so page 1 gives 0, 1, 2 and page 2 gives 100, 101. The
        // tests expect the block to be skipped for a page the paging drops, and the returned count
        // is what it compares with the page size.
        paging->arrived(page, [&] {
            if (!page.isAdd) rows.clear();
            for (int i = 0; i < count; ++i) rows.append(int((page.number - 1) * 100 + i));
            return qsizetype(count);
        });
    }
    // Page numbers only, in request order, for short comparisons such as {1, 2, 1}.
    QList<qint64> pagesAsked() const {
        QList<qint64> pages;
        for (const HLPagedList::Page &page : asked) pages.append(page.number);
        return pages;
    }

    platform::TableView *table = nullptr;
    HLPagedList *paging = nullptr;
    QList<HLPagedList::Page> asked;
    QList<int> rows;
};

class PagedListTest : public orvotest::AppFixture {
protected:
    // Shows the screen before build so view() exists, then flushes so the table is laid out before
    // the test acts. Each call replaces `list`, so loops delete the old one first.
    NumberList *open(HLPagedList::Settings settings = defaults()) {
        list = new NumberList;
        show(list);
        list->build(settings);
        ui.flush();
        return list;
    }
    // A page size of 3 keeps full pages small, and pull-to-refresh gives the table the refresh
    // header that several tests pull.
    static HLPagedList::Settings defaults() {
        HLPagedList::Settings settings;
        settings.pageSize = 3;
        settings.pullToRefresh = true;
        return settings;
    }
    // Opens the list with a first page of three rows: one more page may follow.
    void openWithAFullPage(HLPagedList::Settings settings = defaults()) {
        // Three rows equal pageSize, so this first page counts as full: the footer goes Idle and
        // page 2 comes next.
        open(settings);
        list->paging->reload();
        list->answer(list->asked.last(), 3);
    }

    NumberList *list = nullptr;
};

TEST_F(PagedListTest, PagesCarryTheParametersAndThePageKeyAndMoveOnOncePerFullPage) {
    HLPagedList::Settings settings = defaults();
    settings.pageKey = u"page"_s;
    openWithAFullPage(settings);
    ASSERT_EQ(list->asked.size(), 1);
    EXPECT_EQ(list->asked[0].params, (QVariantMap{{u"fair_id"_s, u"88"_s}, {u"page"_s, u"1"_s}}));
    EXPECT_FALSE(list->asked[0].isAdd);
    EXPECT_EQ(list->paging->nextPage(), 2);
    EXPECT_EQ(list->paging->footerState(), Footer::Idle);

    // The first load-more moves the footer to Loading; the repeated call just below must not send
    // a second request.
    list->paging->loadMore();
    EXPECT_EQ(list->paging->footerState(), Footer::Loading);
    list->paging->loadMore();  // a second pull while the page is on its way
    ASSERT_EQ(list->pagesAsked(), (QList<qint64>{1, 2})) << "one load-more at a time";
    EXPECT_TRUE(list->asked[1].isAdd);
    EXPECT_EQ(list->asked[1].params.value(u"page"_s), u"2"_s);
    // Two rows against a page size of 3 make a short page: the next page stays 2, the footer hides
    // and a later loadMore sends nothing.
    list->answer(list->asked[1], 2);
    EXPECT_EQ(list->rows.size(), 5);
    EXPECT_EQ(list->paging->nextPage(), 2) << "a short page ends paging";
    EXPECT_EQ(list->paging->footerState(), Footer::Hidden);
    list->paging->loadMore();
    EXPECT_EQ(list->asked.size(), 2);
}

TEST_F(PagedListTest, EveryPageCarriesTheSizeTheListWasGiven) {
    // Each case opens a new list, loads a full page 1, asks page 2, then reloads with new
    // parameters, expecting pages 1, 2, 1, all carrying the same size.
    const struct {
        int size;
        QString sizeKey;
        QString sent;  // the size's text under the key; nothing sent without a key
    } cases[] = {
        {3, u"rowCount"_s, u"3"_s},
        {30, u"rowCount"_s, u"30"_s},
        {200, u"page_limit"_s, u"200"_s},
        {20, QString(), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " under " << c.sizeKey.toStdString());
        HLPagedList::Settings settings = defaults();
        settings.pageSize = c.size;
        settings.sizeKey = c.sizeKey;
        open(settings);
        list->paging->reload();
        list->answer(list->asked[0], c.size);
        list->paging->loadMore();
        // A screen that sets new parameters keeps the size it gave the list.
        list->paging->parameters = {{u"fair_id"_s, u"89"_s}};
        list->paging->reload();
        ASSERT_EQ(list->pagesAsked(), (QList<qint64>{1, 2, 1}));
        for (const HLPagedList::Page &page : list->asked) {
            SCOPED_TRACE(testing::Message() << "page " << page.number << (page.isAdd ? " (more)" : ""));
            EXPECT_EQ(page.size, c.size);
            EXPECT_EQ(page.params.value(c.sizeKey).toString(), c.sent);
            EXPECT_EQ(page.params.size(), c.sizeKey.isEmpty() ? 2 : 3)
                << "the screen's parameters and the page key";
        }
        // Deleting the list before the next open keeps only one paging model alive per case.
        delete list;
    }
}

TEST_F(PagedListTest, NoLoadMoreStartsWhileAReplacingLoadRuns) {
    HLPagedList::Settings settings = defaults();
    settings.preloads = true;
    openWithAFullPage(settings);
    // A pull with page 1 already loaded starts a replacing load: page 1 again, as the second
    // request.
    list->table->refreshHeader()->beginRefreshing();
    ASSERT_EQ(list->asked.size(), 2);
    EXPECT_EQ(list->paging->footerState(), Footer::Hidden) << "the footer waits";
    EXPECT_EQ(list->rows.size(), 3) << "the old rows stay";

    // While the replacing load runs, none of the three ways to start a load-more (a call, the
    // preload callback, the footer) may send a request.
    list->paging->loadMore();
    list->paging->didMatchPreLoadingState();
    list->paging->footer()->beginLoading();
    EXPECT_EQ(list->asked.size(), 2);

    // Answering the refresh with a full page ends the header and makes the footer Idle; only after
    // that does the preload callback ask page 2.
    list->answer(list->asked[1], 3);
    EXPECT_FALSE(list->table->refreshHeader()->isRefreshing());
    EXPECT_EQ(list->paging->footerState(), Footer::Idle);
    list->paging->didMatchPreLoadingState();
    EXPECT_EQ(list->pagesAsked(), (QList<qint64>{1, 1, 2}));
    EXPECT_TRUE(isScrollPreloading(list));
}

// A refresh overtakes a load-more: whichever order the replies come in, the old page is dropped.
TEST_F(PagedListTest, ALoadMoreOfAnOlderGenerationIsDroppedInEitherOrder) {
    for (const bool staleFirst : {true, false}) {
        SCOPED_TRACE(staleFirst ? "the old page first" : "the new first page first");
        openWithAFullPage();
        // Page 2 is asked, then a pull asks page 1 again, so asked[1] is the stale load-more and
        // asked[2] the fresh first page.
        list->paging->loadMore();
        list->table->refreshHeader()->beginRefreshing();
        const HLPagedList::Page stale = list->asked[1];
        const HLPagedList::Page fresh = list->asked[2];
        if (staleFirst) {
            list->answer(stale, 3);
            EXPECT_EQ(list->rows.size(), 3) << "nothing of the old page";
            EXPECT_TRUE(list->table->refreshHeader()->isRefreshing()) << "the refresh still runs";
            EXPECT_EQ(list->paging->footerState(), Footer::Hidden);
            list->answer(fresh, 3);
        } else {
            list->answer(fresh, 3);
            list->answer(stale, 3);
        }
        // Either way only page 1's rows 0, 1, 2 remain, and the next load-more asks page 2 again.
        EXPECT_EQ(list->rows, (QList<int>{0, 1, 2}));
        EXPECT_EQ(list->paging->nextPage(), 2) << "the counter moved once";
        EXPECT_EQ(list->paging->footerState(), Footer::Idle);
        list->paging->loadMore();
        EXPECT_EQ(list->pagesAsked(), (QList<qint64>{1, 2, 1, 2}));
        delete list;
    }
}

TEST_F(PagedListTest, AnOlderFirstPageChangesNeitherTheRowsNorTheNewerRefresh) {
    open();
    list->paging->reload();
    // reload and then a pull send page 1 twice; the first request's success and failure must both
    // be ignored: no rows, no cover, and the refresh keeps running.
    list->table->refreshHeader()->beginRefreshing();
    list->paging->arrived(list->asked[0], [&] {
        ADD_FAILURE() << "an older page is never taken";
        return qsizetype(0);
    });
    list->paging->failed(list->asked[0], u"服务繁忙"_s);
    EXPECT_TRUE(list->table->refreshHeader()->isRefreshing());
    EXPECT_EQ(vq_placeholderContainer(list->table), nullptr);
    EXPECT_TRUE(list->paging->isReplacing());
    list->answer(list->asked[1], 2);
    EXPECT_EQ(list->rows.size(), 2);
    EXPECT_FALSE(list->paging->isReplacing());
}

TEST_F(PagedListTest, AFailedLoadMoreAsksTheSamePageOnAPullOrATapOfTheFooter) {
    HLPagedList::Settings settings = defaults();
    settings.toastsLoadMoreFailure = true;
    openWithAFullPage(settings);
    list->paging->loadMore();
    // The failure leaves the footer Idle and the page number at 2, so whichever way the retry is
    // started, it asks the same page.
    list->paging->failed(list->asked[1], u"服务繁忙"_s);
    EXPECT_EQ(ui.hudText(list->view()), u"服务繁忙"_s);
    EXPECT_EQ(list->paging->footerState(), Footer::Idle);
    EXPECT_EQ(list->paging->nextPage(), 2);
    EXPECT_EQ(vq_placeholderContainer(list->table), nullptr) << "the list stays usable";

    list->table->setContentOffset(list->table->maximumContentOffset());
    ui.tap(list->paging->footer());
    ASSERT_EQ(list->pagesAsked(), (QList<qint64>{1, 2, 2}));
    // One row for the retried page 2 is added to page 1's three, giving four.
    list->answer(list->asked[2], 1);
    EXPECT_EQ(list->rows.size(), 4);
}

TEST_F(PagedListTest, AFailedFirstPageOffersATapThatLoadsItAgain) {
    const struct {
        const char *name;
        HLPagedList::Failure failure;
        int rowsBefore;
        bool covered;
    } cases[] = {
        {"cover, empty list", HLPagedList::Failure::Cover, 0, true},
        {"cover over rows", HLPagedList::Failure::Cover, 3, true},
        {"toast, empty list", HLPagedList::Failure::Toast, 0, true},
        {"toast over rows", HLPagedList::Failure::Toast, 3, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        HLPagedList::Settings settings = defaults();
        settings.failure = c.failure;
        open(settings);
        list->paging->reload();
        list->answer(list->asked.last(), c.rowsBefore);
        list->table->refreshHeader()->beginRefreshing();
        // This fails the pull's page; asked then holds the first load and the failed refresh, so a
        // retry is the third request.
        list->paging->failed(list->asked.last(), u"服务繁忙"_s);
        EXPECT_FALSE(list->table->refreshHeader()->isRefreshing());
        EXPECT_EQ(list->rows.size(), c.rowsBefore);
        EXPECT_EQ(list->paging->footerState(), Footer::Hidden) << "no next page of a list that was replaced";
        EXPECT_EQ(ui.hudText(list->view()) == u"服务繁忙"_s, c.failure == HLPagedList::Failure::Toast);
        ASSERT_EQ(vq_placeholderContainer(list->table) != nullptr, c.covered);
        if (c.covered) {
            // Tapping the cover removes it and asks page 1 again as a replacing load, whose rows
            // replace the old ones.
            ui.tap(vq_placeholderContainer(list->table));
            EXPECT_EQ(vq_placeholderContainer(list->table), nullptr);
            ASSERT_EQ(list->asked.size(), 3);
            EXPECT_FALSE(list->asked[2].isAdd);
            list->answer(list->asked[2], 2);
            EXPECT_EQ(list->rows.size(), 2);
        }
        delete list;
        // Lets the toast and animations of this case end before the next list opens.
        settle(2);
    }
}

TEST_F(PagedListTest, ACancelledRequestSaysNothing) {
    openWithAFullPage();
    list->paging->loadMore();
    // A cancelled error must show no toast and must leave the footer Idle. After a cancelled
    // reload there is no cover and the list is no longer replacing. A default Error, not
    // cancelled, shows the generic timeout text.
    platform::net::Error cancelled;
    cancelled.cancelled = true;
    list->paging->failed(list->asked[1], cancelled);
    EXPECT_EQ(ui.hudText(list->view()), QString());
    EXPECT_EQ(list->paging->footerState(), Footer::Idle);

    list->paging->reload();
    list->paging->failed(list->asked[2], cancelled);
    EXPECT_EQ(vq_placeholderContainer(list->table), nullptr);
    EXPECT_FALSE(list->paging->isReplacing());

    list->paging->reload();
    list->paging->failed(list->asked[3], platform::net::Error{});
    EXPECT_TRUE(ui.showsText(u"请求超时，请稍后重试"_s)) << "a failure that was not cancelled";
}

TEST_F(PagedListTest, AFullPageNeedsAtLeastOneRowAndAScreenMayNameItsSize) {
    const struct {
        int rows;
        qsizetype fullPage;
        bool more;
    } cases[] = {{0, 0, false}, {1, 0, true}, {4, 5, false}, {5, 5, true}, {3, -1, true}, {2, -1, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, full at " << c.fullPage);
        open();
        list->paging->reload();
        list->paging->arrived(
            list->asked[0], [&] { return qsizetype(c.rows); }, c.fullPage);
        EXPECT_EQ(list->paging->footerState() == Footer::Idle, c.more);
        delete list;
    }
}

TEST_F(PagedListTest, AScreenThatCannotLoadYetEndsThePullAndSendsNothing) {
    open();
    bool ready = false;
    // While canReload returns false a pull ends at once with no request; once it returns true,
    // reload sends page 1.
    list->paging->canReload = [&] { return ready; };
    list->table->refreshHeader()->beginRefreshing();
    EXPECT_FALSE(list->table->refreshHeader()->isRefreshing());
    EXPECT_TRUE(list->asked.isEmpty());
    ready = true;
    list->paging->reload();
    EXPECT_EQ(list->asked.size(), 1);
}

TEST_F(PagedListTest, AnEmptyListShowsItsTitleAndCanStillBePulled) {
    HLPagedList::Settings settings = defaults();
    settings.emptyTitle = u"暂无数据"_s;
    open(settings);
    list->paging->reload();
    // An empty first page shows emptyTitle, and scrolling stays on so the list can still be
    // pulled; a pull that brings rows removes the placeholder.
    list->answer(list->asked[0], 0);
    EXPECT_TRUE(ui.showsText(u"暂无数据"_s));
    EXPECT_TRUE(list->table->isScrollEnabled());
    list->table->refreshHeader()->beginRefreshing();
    list->answer(list->asked[1], 2);
    EXPECT_EQ(vq_placeholderContainer(list->table), nullptr);
}

}  // namespace
