/*
 * Tests the seller chooser in two ways. First, the search-key highlight helper is checked on its
 * own. Then the screen is driven through a fake server that answers the brand-list method by its
 * brand_name parameter. open pushes the controller with a selection block that records each chosen
 * item, and waits until the table has rows or a placeholder. The tests cover which edits send a
 * search, stale replies, highlighted rows and handing back the tapped brand, and recovering from
 * an empty reply.
 */
#include "WelfareListFixture.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "support/SentRequests.h"
#include "uikit/HLSearchBarView.h"
#include "uikit/UIColor+Theme.h"
#include "uikit/UIView+VQPlaceholderView.h"
#include "welfare/HLWelfareCheckSellerListCell.h"
#include "welfare/HLWelfareCheckSellerListController.h"

#include <gtest/gtest.h>
#include <QMutex>

using namespace Qt::StringLiterals;

namespace {

const QString kMethod = u"harlo.erp.vrk.getSellerBrandlist"_s;

// Each text becomes one brand whose str and brand_name are the text, whose brand_id is its index
// and whose seller_id is 30 plus its index. For example, the second brand has seller_id "31".
QJsonArray brands(const QStringList &texts) {
    QJsonArray list;
    for (qsizetype i = 0; i < texts.size(); ++i)
        list.append(QJsonObject{{"seller_id", QString::number(30 + i)},
                                {"brand_id", QString::number(i)},
                                {"brand_name", texts[i]},
                                {"str", texts[i]}});
    return list;
}

// Each case gives the single red span. Matching is literal, so "." and "*" match themselves and
// markup is matched as plain text. A case difference ("kuka" against "Kuka") gives no red, and an
// empty key or empty text stays plain.
TEST(SellerHighlight, OnlyTheFirstLiteralCaseSensitiveOccurrenceIsRed) {
    const struct {
        QString text, key;
        qsizetype start, length;  // length 0: plain
    } cases[] = {
        {u"红木家具红木"_s, u"红木"_s, 0, 2},
        {u"林氏-红木"_s, u"红木"_s, 3, 2},
        {u"<b>红木</b>"_s, u"红"_s, 3, 1},
        {u"Kuka Sofa"_s, u"kuka"_s, 0, 0},
        {u"Kuka Sofa"_s, u"Sofa"_s, 5, 4},
        {u"a.b*c"_s, u".b*"_s, 1, 3},
        {u"林氏"_s, u""_s, 0, 0},
        {u""_s, u"林"_s, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " / " + c.key.toStdString());
        const platform::AttributedString shown =
            HLWelfareCheckSellerListCell::highlightedSearchKeyWithOriginalText(c.text, c.key);
        EXPECT_EQ(shown.string(), c.text) << "the text stays as it came, markup included";
        for (qsizetype i = 0; i < c.text.size(); ++i) {
            // Only positions inside the first occurrence are red. For "红木家具红木" with "红木",
            // positions 0 and 1 are red and positions 4 and 5 are not. A length of 0 means no
            // position is red.
            const bool red = c.length && i >= c.start && i < c.start + c.length;
            EXPECT_EQ(shown.attributesAt(i).color, red ? std::optional<QColor>(textRedColor()) : std::nullopt)
                << "at " << i;
            // Highlighting sets only the colour, never the font.
            EXPECT_FALSE(shown.attributesAt(i).font.has_value());
        }
    }
}

class SellerChooser : public welfaretest::WelfareListFixture {
protected:
    // Replies by the search text; texts in `held` wait until the server is released.
    void serveSearches(std::map<QString, QJsonArray> replies, QStringList held = {}) {
        // The handler captures copies of replies and held. Any text with no entry is answered with
        // an empty list.
        server.handle(kMethod, [replies, held](const orvotest::RecordedRequest &request) {
            // A request without brand_name reads as an empty string here, so the first load is
            // answered by the "" entry.
            const QString text = request.params.value(u"brand_name"_s);
            const auto found = replies.find(text);
            const QJsonArray list = found == replies.end() ? QJsonArray() : found->second;
            return orvotest::FakeReply::json(
                orvotest::ok(QJsonObject{{"list", list}}),
                held.contains(text) ? orvotest::FakeReply::Mode::Hold : orvotest::FakeReply::Mode::Answer);
        });
    }

    HLWelfareCheckSellerListController *open() {
        auto *chooser = new HLWelfareCheckSellerListController;
        chooser->setSelectSellerBlock([this](const HLWelfareCheckSellerItem &item) { chosen.append(item); });
        push(chooser);
        // The placeholder here sits on listTableView, not on the controller's view.
        EXPECT_TRUE(waitFor([&] { return server.count(kMethod) >= 1 && answered(chooser); }));
        settle(1);
        return chooser;
    }

    static bool answered(HLWelfareCheckSellerListController *chooser) {
        return !chooser->dataList.isEmpty() || vq_placeholderContainer(chooser->listTableView);
    }

    // Collects the parameters of every list request, in the order they were sent.
    QList<QMap<QString, QString>> searches() const {
        QList<QMap<QString, QString>> all;
        for (const auto &request : server.requests())
            if (request.method == kMethod) all.append(request.params);
        return all;
    }

    QStringList shownTexts(HLWelfareCheckSellerListController *chooser) const {
        QStringList texts;
        for (const auto &row : chooser->dataList) texts.append(row.str);
        return texts;
    }

    QList<HLWelfareCheckSellerItem> chosen;
};

// The first load has no text, one committed character narrows the list, and a backspace widens it
// again.
TEST_F(SellerChooser, EveryCommittedEditSearchesFromPageOne) {
    serveSearches({{u""_s, brands({u"林氏-红木"_s, u"顾家"_s})}, {u"林"_s, brands({u"林氏-红木"_s})}});
    HLWelfareCheckSellerListController *chooser = open();
    EXPECT_EQ(chooser->title(), u"选择商家"_s);
    EXPECT_FALSE(searches()[0].contains(u"brand_name"_s)) << "the first load has no search text";
    EXPECT_EQ(chooser->dataList.size(), 2);

    ui.tap(chooser->searchView->inputView());
    ui.compose(u"lin"_s);
    settle(1);
    // Text still being composed in the input method is not searched; only the commit sends a
    // request.
    EXPECT_TRUE(orvotest::nothingMoreSent(server, kMethod, 1)) << "composing text is not searched";
    ui.commit(u"林"_s);
    ASSERT_TRUE(waitFor([&] { return server.count(kMethod) == 2 && chooser->dataList.size() == 1; }));
    settle(1);
    // Removing the only character sends a third search with the empty text.
    ui.backspace();
    ASSERT_TRUE(waitFor([&] { return server.count(kMethod) == 3 && chooser->dataList.size() == 2; }));
    settle(1);

    const auto all = searches();
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[1].value(u"brand_name"_s), u"林"_s);
    EXPECT_EQ(all[2].value(u"brand_name"_s), u""_s);
    EXPECT_TRUE(all[2].contains(u"brand_name"_s)) << "a cleared bar sends the empty text";
    for (const auto &params : all) {
        EXPECT_EQ(params.value(u"current"_s), u"1"_s);
    }
}

// The reply for "a" is held while "ab" is answered at once. Releasing the server then delivers the
// older reply last.
TEST_F(SellerChooser, AStaleSearchNeitherShowsAFailureNorReplacesTheNewerRows) {
    serveSearches(
        {{u""_s, brands({u"顾家"_s})}, {u"a"_s, brands({u"a-old"_s})}, {u"ab"_s, brands({u"ab-new"_s})}},
        {u"a"_s});
    HLWelfareCheckSellerListController *chooser = open();
    ui.tap(chooser->searchView->inputView());
    ui.typeIntoFocus(u"a"_s);
    // The test waits until the "a" request has gone out before typing "b", so both searches are in
    // flight.
    ASSERT_TRUE(waitFor([&] { return server.count(kMethod) == 2; }));
    ui.typeIntoFocus(u"b"_s);
    ASSERT_TRUE(waitFor([&] { return shownTexts(chooser) == QStringList{u"ab-new"_s}; }));
    settle(1);
    server.release();
    settle(2);
    // The late reply for "a" must not replace the "ab" rows or put up a failure cover or timeout
    // message.
    EXPECT_EQ(shownTexts(chooser), QStringList{u"ab-new"_s});
    EXPECT_EQ(vq_placeholderContainer(chooser->listTableView), nullptr);
    EXPECT_FALSE(ui.showsText(u"请求超时，请稍后重试"_s));
}

TEST_F(SellerChooser, RowsHighlightTheSearchNeverShowTheCheckAndHandTheBrandBack) {
    // Both rows contain the key "红", one inside markup and one with a second "红" later in the
    // text.
    serveSearches({{u""_s, brands({u"顾家"_s})}, {u"红"_s, brands({u"<b>红木</b>"_s, u"林氏-红木-红"_s})}});
    HLWelfareCheckSellerListController *chooser = open();
    ui.tap(chooser->searchView->inputView());
    ui.commit(u"红"_s);
    ASSERT_TRUE(waitFor([&] { return chooser->dataList.size() == 2; }));
    settle(1);
    ui.snapshot(u"welfare_seller_chooser_highlight"_s);
    for (int row = 0; row < 2; ++row) {
        auto *cell =
            qobject_cast<HLWelfareCheckSellerListCell *>(chooser->listTableView->cellForRow({0, row}));
        ASSERT_NE(cell, nullptr);
        // The status view is hidden on every row.
        EXPECT_TRUE(cell->statusView->isHidden());
        ASSERT_TRUE(cell->titleLabel->attributedText().has_value());
        // The title is set as attributed text, and its string is the row's str unchanged.
        EXPECT_EQ(cell->titleLabel->attributedText()->string(), chooser->dataList[row].str);
    }
    EXPECT_TRUE(ui.showsText(u"<b>红木</b>"_s)) << "markup shows as typed";

    // Tapping the second row passes its item to the selection block, which has seller_id "31", and
    // pops back to root.
    ui.tap(u"林氏-红木-红"_s);
    settle(1);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0].seller_id, u"31"_s);
    EXPECT_EQ(navigation().topViewController(), root);
}

// The empty reply for "zz" puts the "暂无数据" cover on the table. Typing one more letter must still
// search, and the rows it returns remove the cover.
TEST_F(SellerChooser, AnEmptyReplyLeavesTheSearchBarUsable) {
    serveSearches({{u""_s, brands({u"顾家"_s})}, {u"zz"_s, {}}, {u"zzy"_s, brands({u"zzy家居"_s})}});
    HLWelfareCheckSellerListController *chooser = open();
    ui.tap(chooser->searchView->inputView());
    ui.typeIntoFocus(u"zz"_s);
    ASSERT_TRUE(waitFor([&] { return vq_placeholderContainer(chooser->listTableView) != nullptr; }));
    settle(1);
    EXPECT_TRUE(ui.showsText(u"暂无数据"_s));
    ui.typeIntoFocus(u"y"_s);
    ASSERT_TRUE(waitFor([&] { return chooser->dataList.size() == 1; }));
    settle(1);
    EXPECT_EQ(vq_placeholderContainer(chooser->listTableView), nullptr);
}

}  // namespace
