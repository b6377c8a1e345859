/*
 * Tests drive the compound search screen through the customer screen fixture against a fake server
 * that answers the search method by keyword and page. Each test pushes the screen, types a keyword
 * into its top search bar and presses return. It then checks what the reply produced: a paged list
 * whose footer asks for the next page, a no-result state with a button to add a compound, a
 * failure cover, or a row handed to the delegate when tapped. In every case the screen pops back
 * to its opener.
 */
#include "CustomerScreenFixture.h"

#include "customers/OVGardenSearchVC.h"
#include "customers/OVTopSearchView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LoadMoreFooter.h"
#include "support/SentRequests.h"
#include "uikit/UIView+VQPlaceholderView.h"
#include "uikit/VQPlaceholderContainer.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using orvotest::FakeReply;

namespace {

// The one server method the screen calls; every reply handler, request count and sent-parameter
// check below is keyed by it.
const QString kSearch = u"harlo.erp.xiaoqu.get_sel_list"_s;

// Builds count rows numbered from `from`, e.g. gardens(3, 5) gives ids 705–707 named 小区5–小区7.
// Every row also carries a key that no test reads.
QJsonArray gardens(int count, int from = 0) {
    QJsonArray list;
    for (int i = from; i < from + count; ++i)
        list.append(QJsonObject{{"id", 700 + i},
                                {"name", u"小区%1"_s.arg(i)},
                                {"addr", u"路%1号"_s.arg(i)},
                                {"area_code_name", u"浦东新区"_s},
                                {"jp", u"xq%1"_s.arg(i)},
                                {"unknown", 1}});
    return list;
}

// Records each garden the screen hands to its delegate, so a test can count the calls and compare
// every field.
class GardenReceiver : public QObject, public OVGardenSearchVCDelegate {
public:
    void didChooseGarden(const OVGardenModel &garden) override { chosen.append(garden); }
    QList<OVGardenModel> chosen;
};

class GardenSearch : public customertest::CustomerScreenFixture {
protected:
    // With withDelegate false, no delegate is set, which checks that a tapped row still closes the
    // screen when nobody receives it.
    OVGardenSearchVC *open(bool withDelegate = true) {
        auto *screen = new OVGardenSearchVC;
        if (withDelegate) screen->setDelegate(&receiver);
        return push(screen);
    }

    // The request is sent on the return press; flush lets it go out before the caller starts
    // waiting.
    void search(OVGardenSearchVC *screen, const QString &text) {
        ui.type(screen->topSearchView->searchBar, text);
        ui.pressReturn();
        ui.flush();
    }

    // Looks replies up by "jp/current", e.g. keyword 花园 on page 2 gives "花园/2". A request with no
    // entry is dropped, so an unexpected keyword or page never yields rows.
    void serveByKeyword(std::map<QString, FakeReply> replies) {
        server.handle(kSearch, [replies](const orvotest::RecordedRequest &request) {
            const auto found =
                replies.find(request.params.value(u"jp"_s) + u'/' + request.params.value(u"current"_s));
            return found == replies.end() ? FakeReply::dropped() : found->second;
        });
    }

    GardenReceiver receiver;
};

TEST_F(GardenSearch, AFullPageLoadsMoreWithItsKeywordUntilAPageComesBackEmpty) {
    // The 20 rows match the rowCount of 20 sent below, so page 1 counts as full and the footer
    // must offer page 2.
    serveByKeyword({{u"花园/1"_s, rows(gardens(20))}, {u"花园/2"_s, rows({})}});
    OVGardenSearchVC *screen = open();
    EXPECT_EQ(screen->title(), u"交房小区"_s);
    EXPECT_TRUE(screen->topSearchView->searchBar->isEditing()) << "the keyboard opens at once";
    search(screen, u"花园"_s);
    ASSERT_TRUE(waitFor([&] { return screen->searchResultList.size() == 20; }));
    settle(1);
    ASSERT_FALSE(screen->searchResultTable->loadMoreFooter()->isHidden());
    EXPECT_EQ(screen->paging->nextPage(), 2);
    EXPECT_TRUE(ui.showsText(u"小区3"_s));
    EXPECT_EQ(vq_placeholderContainer(screen->view()), nullptr);
    ui.snapshot(u"garden_search_rows"_s);

    // An empty search changes nothing: the footer still loads the list on screen.
    ui.tap(screen->topSearchView->searchBar);
    // Deletes both characters of the keyword, so return is pressed on an empty bar. Then only one
    // search request may have been sent.
    ui.backspace(2);
    ui.pressReturn();
    ui.flush();
    EXPECT_TRUE(orvotest::nothingMoreSent(server, kSearch, 1));

    // Scrolling to the bottom triggers the footer. Page 2 has to reuse 花园, the keyword behind the
    // list, not the now-empty bar.
    screen->searchResultTable->setContentOffset(screen->searchResultTable->maximumContentOffset());
    ui.flush();
    ASSERT_TRUE(waitFor([&] {
        return server.count(kSearch) == 2 && screen->searchResultTable->loadMoreFooter()->isHidden();
    }));
    settle(1);
    EXPECT_EQ(sent(kSearch, u"current"_s), (QStringList{u"1"_s, u"2"_s}));
    EXPECT_EQ(sent(kSearch, u"jp"_s), (QStringList{u"花园"_s, u"花园"_s}));
    EXPECT_EQ(sent(kSearch, u"rowCount"_s), (QStringList{u"20"_s, u"20"_s}));
    EXPECT_EQ(screen->searchResultList.size(), 20) << "the rows stay";
    EXPECT_FALSE(screen->searchResultTable->isHidden());
    EXPECT_FALSE(ui.showsText(u"暂时没有搜索到结果"_s));
}

TEST_F(GardenSearch, AShortPageHasNoFooterAndATappedRowGoesBackWhole) {
    // Each pass pushes a fresh screen and registers the handler again. Only the first pass has a
    // delegate, so exactly one garden reaches the receiver.
    for (const bool withDelegate : {true, false}) {
        SCOPED_TRACE(withDelegate);
        serveByKeyword({{u"滨江/1"_s, rows(gardens(19))}});
        OVGardenSearchVC *screen = open(withDelegate);
        search(screen, u"滨江"_s);
        ASSERT_TRUE(waitFor([&] { return screen->searchResultList.size() == 19; }));
        settle(1);
        // 19 rows are fewer than a page of 20, so the first page is also the last.
        EXPECT_TRUE(screen->searchResultTable->loadMoreFooter()->isHidden());
        ui.tap(u"小区2"_s);
        settle(1);
        EXPECT_EQ(navigation().topViewController(), opener) << "the screen pops with or without a delegate";
    }
    ASSERT_EQ(receiver.chosen.size(), 1);
    // 小区2 is the row built with i = 2, so its id is 700 + 2.
    EXPECT_EQ(receiver.chosen[0].mId, u"702"_s);
    EXPECT_EQ(receiver.chosen[0].addr, u"路2号"_s);
    EXPECT_EQ(receiver.chosen[0].area_code_name, u"浦东新区"_s);
    EXPECT_EQ(receiver.chosen[0].jp, u"xq2"_s);
}

TEST_F(GardenSearch, NothingFoundOffersANewCompoundAndAFailureCoversTheScreen) {
    serveByKeyword({{u"无此/1"_s, rows({})}});
    OVGardenSearchVC *screen = open();
    search(screen, u"无此"_s);
    ASSERT_TRUE(waitFor([&] { return screen->noResultLable && server.count(kSearch) == 1; }));
    settle(1);
    EXPECT_TRUE(screen->searchResultTable->isHidden());
    EXPECT_TRUE(ui.showsText(u"暂时没有搜索到结果"_s));
    EXPECT_TRUE(ui.showsText(u"新增小区"_s));
    // Its title's font is raised after the title is set: the title is given room for its whole text at
    // that size, not cut to "新增…".
    ASSERT_NE(screen->addGardenBtn, nullptr);
    const platform::Label *title = screen->addGardenBtn->titleLabel();
    EXPECT_EQ(title->font().pixelSize(), 17);
    EXPECT_GE(title->frame().width(), title->intrinsicContentSize().width());
    ui.snapshot(u"garden_search_no_result"_s);

    // The next search is answered with a failure carrying code 5 and this message.
    server.reply(kSearch, orvotest::failure(5, u"服务器开小差"_s));
    ui.tap(screen->topSearchView->searchBar);
    // Appends to the keyword already in the bar, so this is a new search.
    ui.typeIntoFocus(u"x"_s);
    ui.pressReturn();
    // The placeholder of the search in flight already stands: wait for the failure's own text.
    ASSERT_TRUE(waitFor([&] { return server.count(kSearch) == 2 && ui.showsText(u"服务器开小差"_s); }));
    settle(1);
    EXPECT_NE(vq_placeholderContainer(screen->view()), nullptr);
}

}  // namespace
