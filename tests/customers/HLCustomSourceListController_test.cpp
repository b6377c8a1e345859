/*
 * Drives the customer-source list and its per-source channel list against the fake server. Pages
 * are served by their `current` parameter: a full page of 30 shows the load-more footer, a shorter
 * page hides it, and an unlisted page fails. The paging object's `nextPage` tracks which page a
 * pull-up asks for. Picking a channel posts a notification before both lists are popped back to
 * the opener.
 */
#include "CustomerScreenFixture.h"

#include "customers/HLCustomChannelListController.h"
#include "customers/HLCustomSourceListController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/LoadMoreFooter.h"
#include "platform/ui/RefreshHeader.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using orvotest::FakeReply;

namespace {

const QString kSources = u"harlo.erp.channel.sel_channel_type"_s;
const QString kChannels = u"harlo.erp.channel.sel_channel_list"_s;

// Ids run from 10 + `from`. For example, `sourceRows(3, 2)` gives ids 12 to 14, named 来源2 to 来源4,
// so tapping 来源2 selects type id 12.
QJsonArray sourceRows(int count, int from = 0) {
    QJsonArray list;
    for (int i = from; i < from + count; ++i)
        list.append(QJsonObject{{"id", 10 + i}, {"name", u"来源%1"_s.arg(i)}});
    return list;
}

// Ids are text, `500 + i`. The channel handler below passes `current * 100` as `from`, so page 1
// gives i = 100 to 129, and 渠道13-102 has id 602 and code C102.
QJsonArray channelRows(const QString &typeId, int count, int from = 0) {
    QJsonArray list;
    for (int i = from; i < from + count; ++i)
        list.append(QJsonObject{{"id", QString::number(500 + i)},
                                {"type_id", typeId},
                                {"channel_code", u"C%1"_s.arg(i)},
                                {"name", u"渠道%1-%2"_s.arg(typeId).arg(i)}});
    return list;
}

class SourceAndChannel : public customertest::CustomerScreenFixture {
protected:
    HLCustomSourceListController *openSources() {
        auto *sources = push(new HLCustomSourceListController);
        // A non-null HUD text means the waiting message has appeared.
        EXPECT_TRUE(
            waitFor([&] { return server.count(kSources) >= 1 && !ui.hudText(sources->view()).isNull(); }));
        settle(1);
        return sources;
    }

    bool footerShown(HLCustomListController *list) const {
        // The footer counts as shown only if the table has one and it is not hidden.
        return list->tableView->loadMoreFooter() && !list->tableView->loadMoreFooter()->isHidden();
    }
};

TEST_F(SourceAndChannel, AFullPageShowsTheFooterAndAFailedNextPageIsAskedAgain) {
    // Page 2 is not listed, so the first pull-up gets a dropped reply. Page 3 is listed but is
    // never asked for.
    servePages(kSources, {{u"1"_s, rows(sourceRows(30))}, {u"3"_s, rows(sourceRows(2, 60))}});
    auto *sources = push(new HLCustomSourceListController);
    EXPECT_EQ(sources->title(), u"客户来源"_s);
    ASSERT_TRUE(waitFor([&] { return sources->sourceItems.size() == 30; }));
    settle(1);
    EXPECT_TRUE(footerShown(sources));
    EXPECT_TRUE(ui.hudText(sources->view()).isEmpty());
    // Row 3 has id 10 + 3, sent as a JSON number.
    EXPECT_EQ(sources->sourceItems[3].sourceId, u"13"_s) << "a number is taken as its decimal text";
    ui.snapshot(u"customer_sources"_s);

    pullUp(sources->tableView);
    // The dropped page fails on the phone some time after the server saw it.
    ASSERT_TRUE(waitFor([&] {
        return server.count(kSources) == 2 && ui.hudText(sources->view()).contains(u"请求超时，请稍后重试"_s);
    }));
    settle(1);
    // After the failure the list still points at page 2, so the next pull-up retries it instead of
    // skipping ahead.
    EXPECT_EQ(sources->paging->nextPage(), 2) << "the page that failed";
    EXPECT_EQ(sources->sourceItems.size(), 30) << "the list keeps what it had";

    // This replaces the page map, so the retry of page 2 now returns 29 rows, one short of a full
    // page.
    servePages(kSources, {{u"2"_s, rows(sourceRows(29, 30))}});
    settle(2);
    pullUp(sources->tableView);
    // 30 rows kept from page 1 plus 29 from the retried page 2 gives 59.
    ASSERT_TRUE(waitFor([&] { return sources->sourceItems.size() == 59; }));
    settle(1);
    EXPECT_FALSE(footerShown(sources)) << "a short page ends loading more";
    // Three requests were sent: page 1, the failed page 2, and the retried page 2, each asking for
    // 30 rows.
    EXPECT_EQ(sent(kSources, u"current"_s), (QStringList{u"1"_s, u"2"_s, u"2"_s}));
    EXPECT_EQ(sent(kSources, u"rowCount"_s), (QStringList{u"30"_s, u"30"_s, u"30"_s}));
}

TEST_F(SourceAndChannel, AShortOrEmptyFirstPageHidesTheFooter) {
    // 29 is one row short of a full page, and 0 is an empty first page. Both must leave the footer
    // hidden.
    for (const int count : {29, 0}) {
        SCOPED_TRACE(count);
        servePages(kSources, {{u"1"_s, rows(sourceRows(count))}});
        auto *sources = push(new HLCustomSourceListController);
        // The first page's answer has arrived, not only been asked for: a slow machine may not show the
        // waiting message before the server has seen the request.
        ASSERT_TRUE(waitFor([&] {
            return server.count(kSources) >= 1 && !sources->paging->isReplacing() &&
                   ui.hudText(sources->view()).isEmpty();
        }));
        settle(1);
        EXPECT_EQ(sources->sourceItems.size(), count);
        EXPECT_EQ(sources->tableView->numberOfRows(0), count);
        EXPECT_FALSE(footerShown(sources));
        navigation().popViewController(false);
        settle(1);
        // Requests are cleared so the next round's count starts again from zero.
        server.clearRequests();
    }
}

TEST_F(SourceAndChannel, PullToRefreshReplacesTheRowsFromPageOne) {
    // Two full pages make 60 rows, so the refresh below must replace rows rather than append to
    // them.
    servePages(kSources, {{u"1"_s, rows(sourceRows(30))}, {u"2"_s, rows(sourceRows(30, 30))}});
    auto *sources = push(new HLCustomSourceListController);
    ASSERT_TRUE(waitFor([&] { return sources->sourceItems.size() == 30; }));
    settle(1);
    pullUp(sources->tableView);
    ASSERT_TRUE(waitFor([&] { return sources->sourceItems.size() == 60; }));
    settle(1);
    servePages(kSources, {{u"1"_s, rows(sourceRows(3))}});
    sources->tableView->refreshHeader()->beginRefreshing();
    ASSERT_TRUE(waitFor([&] { return sources->sourceItems.size() == 3; }));
    settle(1);
    // Refreshing resets paging, and with only 3 rows on page 1 the next page asked for is 1.
    EXPECT_EQ(sources->paging->nextPage(), 1);
    EXPECT_FALSE(sources->tableView->refreshHeader()->isRefreshing());
    EXPECT_FALSE(footerShown(sources));
}

TEST_F(SourceAndChannel, AChannelIsAnnouncedWithItsSourceAndBothListsLeaveTogether) {
    // The three sources get ids 12 to 14 and the names 来源2 to 来源4.
    servePages(kSources, {{u"1"_s, rows(sourceRows(3, 2))}});
    server.handle(kChannels, [](const orvotest::RecordedRequest &request) {
        const QString type = request.params.value(u"type_id"_s);
        // Page 1 returns 30 channels and any later page returns 4, so one pull-up brings the list
        // to 34 rows.
        const int count = request.params.value(u"current"_s) == u"1"_s ? 30 : 4;
        return rows(channelRows(type, count, request.params.value(u"current"_s).toInt() * 100));
    });
    QList<HLChannelItem> announced;
    QObject observer;
    platform::NotificationCenter::defaultCenter().addObserver(
        &observer, HLCustomChannelListController::kSelectNotification, [&](const QVariant &object) {
            announced.append(object.value<HLChannelItem>());
            // At the moment of the announcement the stack is still the opener, the sources and the
            // channels.
            EXPECT_EQ(navigation().viewControllers().size(), 3) << "announced before the lists leave";
        });

    auto *sources = push(new HLCustomSourceListController);
    ASSERT_TRUE(waitFor([&] { return sources->sourceItems.size() == 3; }));
    settle(1);
    ui.tap(u"来源2"_s);
    settle(1);
    auto *channels = top<HLCustomChannelListController>();
    ASSERT_NE(channels, nullptr);
    EXPECT_EQ(channels->title(), u"来源2"_s);
    ASSERT_TRUE(waitFor([&] { return channels->channelItems.size() == 30; }));
    settle(1);
    pullUp(channels->tableView);
    ASSERT_TRUE(waitFor([&] { return channels->channelItems.size() == 34; }));
    settle(1);
    // Both channel pages are asked for with the type id 12 of the tapped source 来源2.
    EXPECT_EQ(sent(kChannels, u"type_id"_s), (QStringList{u"12"_s, u"12"_s}));
    ui.snapshot(u"customer_channels"_s);

    // Back, and another source lists its channels afresh.
    navigation().popViewController(false);
    settle(1);
    ui.tap(u"来源3"_s);
    settle(1);
    channels = top<HLCustomChannelListController>();
    ASSERT_TRUE(waitFor([&] { return channels->channelItems.size() == 30; }));
    settle(1);
    EXPECT_EQ(sent(kChannels, u"type_id"_s).last(), u"13"_s);
    // The new channel list starts again from page 1 instead of carrying on from the previous
    // source's paging.
    EXPECT_EQ(sent(kChannels, u"current"_s).last(), u"1"_s);

    ui.tap(u"渠道13-102"_s);
    settle(1);
    ASSERT_EQ(announced.size(), 1);
    EXPECT_EQ(announced[0].channelId, u"602"_s);
    EXPECT_EQ(announced[0].typeId, u"13"_s);
    EXPECT_EQ(announced[0].channelCode, u"C102"_s);
    EXPECT_EQ(announced[0].sourceName, u"来源3"_s);
    // After the pick, both lists are gone and only the opener remains on the stack.
    EXPECT_EQ(navigation().viewControllers(), QList<platform::ViewController *>{opener});
}

}  // namespace
