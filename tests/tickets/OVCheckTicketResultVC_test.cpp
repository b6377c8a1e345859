/*
 * Drives OVCheckTicketResultVC, the screen shown after a ticket check, through the ticket-check
 * fixture and its fake server. open() sets replies for the category list and for a filing, checks
 * a recorded ticket, and opens the screen on the shared record that results. Helpers reach the two
 * choice rows and the remark row by table index, open a row's list by its arrow, pick an entry,
 * type a remark and tap "继续检票". Tests cover the head and rows, the reason and gift alerts, and
 * what each mix of choices files. They also cover failing and empty category fetches, a refused
 * filing, the remark length cap, and how a redraw after a refund keeps choices and arrows.
 */
#include "TicketCheckFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PopoverList.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"
#include "support/SentRequests.h"
#include "tickets/OVCheckTicketAlertView.h"
#include "tickets/OVCheckTkDisplayCellView.h"
#include "tickets/OVCheckTkResultHead.h"
#include "uikit/HLTurningButton.h"
#include "uikit/OVCustomerInputCell.h"
#include "uikit/OVMarkInputCell.h"
#include "uikit/PlaceholderTextView.h"

#include <gtest/gtest.h>
#include <QJsonArray>
#include <numbers>
#include <optional>

using namespace Qt::StringLiterals;
using orvotest::failure;
using orvotest::ok;

namespace {

// QJsonObject keeps its keys in string order (0, 12, 2), while the list test expects the
// categories offered in numeric code order: 0, 2, 12.
const QJsonObject kCategories{
    {u"rows"_s, QJsonObject{{u"0"_s, u"正常"_s}, {u"12"_s, u"内部票"_s}, {u"2"_s, u"黄牛票"_s}}}};

class ResultScreen : public tickettest::TicketCheckFixture {
protected:
    OVCheckTicketResultVC *open(const QString &ticketNumber = u"10001"_s) {
        // Both replies are set before the screen opens, so the category fetch and a later filing
        // each get an answer.
        server.reply(OVReqMethod::kBlacklistType, ok(kCategories));
        server.reply(OVReqMethod::kTicketsReviewCategorize, ok());
        screen = openResult(checkTicket(tickettest::recordedCheck(ticketNumber)));
        return screen;
    }
    OVCustomerInputCell *row(int index) const {
        // Rows 0 and 1 are the category and ticket-count choices, and row 2 is the remark.
        return qobject_cast<OVCustomerInputCell *>(screen->mTableView->cellForRow({0, index}));
    }
    OVMarkInputCell *remarkRow() const {
        return qobject_cast<OVMarkInputCell *>(screen->mTableView->cellForRow({0, 2}));
    }
    // The list view may not exist before the first tap, hence the null check.
    bool listShowing() const { return screen->optionSelectView && screen->optionSelectView->isShowing(); }
    // Opens a row's list with its arrow.
    void openList(int rowIndex) {
        ui.tap(row(rowIndex)->actBtn);
        // The list opens only after its fetch answers, so the test waits for it, then settles so
        // the opening animation ends before anything is tapped.
        ASSERT_TRUE(waitFor([&] { return listShowing(); }));
        settle(0.5);
    }
    // Opens a row's list with its arrow and picks an option.
    void choose(int rowIndex, const QString &option) {
        ASSERT_NO_FATAL_FAILURE(openList(rowIndex));
        ui.tap(option);
        settle(0.5);
    }
    // Turned half way or more: the arrow of an open list.
    bool arrowTurned(int rowIndex) const { return row(rowIndex)->actBtn->rotation() > std::numbers::pi / 2; }
    // What the scan hub does for a pushed refund of this ticket: the shared record changes, the screen
    // redraws.
    void pushRefund(OVCheckTicketResultModel &record) {
        record.refund_deposit = u"4"_s;
        record.history_list[1].refund_deposit_note = u"押金已退回"_s;
        // The record is changed in place, so the screen shows the change only after reloadData.
        screen->reloadData();
        settle(0.5);
    }
    void typeRemark(const QString &text) { ui.type(remarkRow()->textView, text); }
    // "继续检票"; true when the screen left.
    bool goOn() {
        // Filings are counted before the tap, so the wait can tell a new request from earlier
        // ones.
        const int before = server.count(OVReqMethod::kTicketsReviewCategorize);
        ui.tap(u"继续检票"_s);
        // The wait ends on a new filing or on the screen leaving, because some choices send no
        // request at all.
        EXPECT_TRUE(waitFor([&] {
            return server.count(OVReqMethod::kTicketsReviewCategorize) > before ||
                   top<OVCheckTicketResultVC>() == nullptr;
        }));
        settle(1);
        // A refused filing keeps the screen on top, so the result is false.
        return top<OVCheckTicketResultVC>() == nullptr;
    }

    OVCheckTicketResultVC *screen = nullptr;
};

TEST_F(ResultScreen, ShowsTheRecordFromTheCheckWithItsThreeRows) {
    open(u"10001"_s);
    EXPECT_EQ(screen->title(), u"检票成功"_s);
    EXPECT_TRUE(ui.showsText(u"王芳"_s));
    EXPECT_TRUE(ui.showsText(u"10001"_s));
    EXPECT_TRUE(ui.showsText(u"无检票记录"_s));
    EXPECT_TRUE(ui.showsText(u"分类"_s));
    EXPECT_TRUE(ui.showsText(u"票数"_s));
    EXPECT_EQ(remarkRow()->textView->placeholder(), u"备注"_s);
    // Choice rows are 60 high and the remark row is 150.
    EXPECT_EQ(screen->mTableView->rectForRow({0, 0}).height(), 60);
    EXPECT_EQ(screen->mTableView->rectForRow({0, 2}).height(), 150);
    EXPECT_EQ(screen->bottomView->frame().height(), 62);
    // The button is inset 15 on each side (375 - 30 = 345) and centred in the 62-high bar: (62 -
    // 44) / 2 = 9.
    EXPECT_EQ(screen->nextBtn->frame(), QRectF(15, 9, 345, 44));
    ui.snapshot(u"result_success"_s);
}

TEST_F(ResultScreen, AFailedCheckShowsItsReasonAndTheGiftsOverTheWindow) {
    open(u"10004"_s);
    EXPECT_EQ(screen->title(), u"检票失败"_s);
    ui.snapshot(u"result_error_gift_long_history"_s);

    ui.tap(u"查看原因"_s);
    settle(0.5);
    // Alerts are found by tag, since they attach to the window and not to the screen.
    auto *reason = qobject_cast<OVCheckTicketAlertView *>(ui.findTag(OVCheckTicketAlertView::kTag));
    ASSERT_NE(reason, nullptr);
    EXPECT_EQ(reason->parentWidget(), window.get());
    EXPECT_EQ(reason->mTitleLabel->text(), u"疑似问题票原因"_s);
    EXPECT_EQ(reason->mTextContentView->text(), u"该票已在其他入口检过，请核对业主身份"_s);
    ui.snapshot(u"result_reason_alert"_s);
    ui.tap(reason->doneBtn);
    settle(0.5);
    EXPECT_EQ(ui.findTag(OVCheckTicketAlertView::kTag), nullptr);

    ui.tap(u"查看礼品"_s);
    settle(0.5);
    auto *gifts = qobject_cast<OVCheckTicketAlertView *>(ui.findTag(OVCheckTicketAlertView::kTag));
    ASSERT_NE(gifts, nullptr);
    // "空气炸锅;;乳胶枕一对;电饭煲;": rows for the names only.
    EXPECT_EQ(gifts->dataSource, (QStringList{u"空气炸锅"_s, u"乳胶枕一对"_s, u"电饭煲"_s}));
    EXPECT_EQ(gifts->mTableView->numberOfRows(0), 3);
    ui.snapshot(u"result_gift_alert"_s);
    ui.tap(gifts->cancelBtn);
    settle(0.5);
    EXPECT_EQ(ui.findTag(OVCheckTicketAlertView::kTag), nullptr);
    // After both alerts close, the result screen is still on top.
    EXPECT_EQ(top<OVCheckTicketResultVC>(), screen);
}

// An answered alert holds nothing while it fades out: the remark takes the next keys at once, as it took
// none while the alert was up.
TEST_F(ResultScreen, TheRemarkTakesKeysAsSoonAsTheReasonIsAnswered) {
    open(u"10004"_s);
    // The failed check's long head leaves the remark below the screen's edge, and its button above it
    // once the remark is in view: the reason is opened as its button does.
    screen->mTableView->scrollToRow({0, 2}, platform::TableView::ScrollPosition::Bottom);
    settle(0.5);
    typeRemark(u"ab"_s);
    screen->showErrorAlertView();
    settle(0.5);
    auto *reason = qobject_cast<OVCheckTicketAlertView *>(ui.findTag(OVCheckTicketAlertView::kTag));
    ASSERT_NE(reason, nullptr);
    // typeIntoFocus sends keys to whatever holds focus. While the alert is up, the remark keeps
    // "ab".
    ui.typeIntoFocus(u"xy"_s);
    EXPECT_EQ(remarkRow()->textView->text(), u"ab"_s) << "the remark gets no key under the alert";

    ui.tap(reason->doneBtn);
    settle(0.1);
    // The alert is still on the window during its fade, yet the next keys reach the remark.
    ASSERT_NE(ui.findTag(OVCheckTicketAlertView::kTag), nullptr) << "still fading";
    ui.typeIntoFocus(u"cd"_s);
    EXPECT_EQ(remarkRow()->textView->text(), u"abcd"_s);
}

// What "继续检票" files after a person's choices.
TEST_F(ResultScreen, ContinueFilesOnlyWhatWasChosen) {
    struct Step {
        enum Kind { Category, Count, Remark } kind;
        QString value;
    };
    // Picking a default again (一票 or 正常票) undoes the earlier pick, so a case files only when its
    // last picks differ from the defaults or it adds a remark. 内部票 files its code 12 and 多票 files
    // a count of 9.
    const struct {
        const char *name;
        QList<Step> steps;
        std::optional<QMap<QString, QString>> filed;  // nothing: no request
    } cases[] = {
        {"nothing chosen", {}, std::nullopt},
        {"remark only", {{Step::Remark, u"VIP客户"_s}}, QMap<QString, QString>{{u"note"_s, u"VIP客户"_s}}},
        {"two votes then one", {{Step::Count, u"两票"_s}, {Step::Count, u"一票"_s}}, std::nullopt},
        {"a category then the ordinary ticket",
         {{Step::Category, u"黄牛票"_s}, {Step::Category, u"正常票"_s}},
         std::nullopt},
        {"category and count",
         {{Step::Category, u"内部票"_s}, {Step::Count, u"多票"_s}},
         QMap<QString, QString>{{u"state"_s, u"12"_s}, {u"ticket_count"_s, u"9"_s}}},
        {"one vote with a remark",
         {{Step::Count, u"一票"_s}, {Step::Remark, u"x"_s}},
         QMap<QString, QString>{{u"note"_s, u"x"_s}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Requests are cleared for each case, so count() and last() see only this case's filing.
        server.clearRequests();
        open();
        for (const Step &step : c.steps) {
            if (step.kind == Step::Remark)
                typeRemark(step.value);
            else
                choose(step.kind == Step::Category ? 0 : 1, step.value);
        }
        // Every case leaves the screen, whether or not it filed.
        EXPECT_TRUE(goOn());
        if (!c.filed) {
            EXPECT_TRUE(orvotest::nothingSent(server, OVReqMethod::kTicketsReviewCategorize));
            continue;
        }
        ASSERT_EQ(server.count(OVReqMethod::kTicketsReviewCategorize), 1);
        const QMap<QString, QString> params = server.last(OVReqMethod::kTicketsReviewCategorize).params;
        EXPECT_EQ(params.value(u"ticket_num"_s), u"10001"_s);
        // Both presence and absence are checked for each optional key, so a key filed with an
        // empty value also fails.
        for (const QString &key : {u"ticket_count"_s, u"state"_s, u"note"_s})
            EXPECT_EQ(params.contains(key), c.filed->contains(key)) << key.toStdString();
        for (auto it = c.filed->cbegin(); it != c.filed->cend(); ++it)
            EXPECT_EQ(params.value(it.key()), it.value()) << it.key().toStdString();
    }
}

TEST_F(ResultScreen, TheFilingToastShowsOnTheScreenBeneath) {
    open();
    // This is the controller just below the result on the stack. QList::value gives null if there
    // is none.
    platform::ViewController *beneath = navigation().viewControllers().value(
        navigation().viewControllers().indexOf(screen) - 1);
    ASSERT_NE(beneath, nullptr);
    typeRemark(u"VIP客户"_s);
    ui.tap(u"继续检票"_s);
    ASSERT_TRUE(waitFor([&] { return top<OVCheckTicketResultVC>() == nullptr; }));
    settle(0.5);
    EXPECT_EQ(top<platform::ViewController>(), beneath);
    // The toast is read on the window, so it outlives the popped screen. It clears after another
    // second.
    EXPECT_EQ(ui.hudText(window.get()), u"提交备注信息成功!"_s);
    ui.snapshot(u"result_filed_toast"_s);
    settle(1);
    EXPECT_TRUE(ui.hudText(window.get()).isEmpty());
}

TEST_F(ResultScreen, ChoicesShowInTheRowsAndTheDefaultsBringThePlaceholdersBack) {
    open();
    choose(1, u"两票"_s);
    EXPECT_EQ(row(1)->inputTextField->text(), u"两票"_s);
    choose(1, u"一票"_s);
    // Picking 一票 empties the field back to its placeholder and clears the count item's optional.
    EXPECT_EQ(row(1)->inputTextField->text(), QString());
    EXPECT_FALSE(screen->ovVoteCountItem->ck_countItem.has_value());
    choose(0, u"黄牛票"_s);
    EXPECT_EQ(row(0)->inputTextField->text(), u"黄牛票"_s);
    // The chosen category keeps its code from kCategories: 黄牛票 is "2".
    EXPECT_EQ(screen->ovTypeItem->ck_blackItem->mCode, u"2"_s);
}

TEST_F(ResultScreen, CategoriesAreFetchedOnceAndOfferedInCodeOrder) {
    open();
    // A tap into the row's field opens its list as the arrow does.
    ui.tap(row(0)->inputTextField);
    ASSERT_TRUE(waitFor([&] { return screen->optionSelectView && screen->optionSelectView->isShowing(); }));
    EXPECT_EQ(screen->optionSelectView->rowTitles(), (QStringList{u"正常票"_s, u"黄牛票"_s, u"内部票"_s}));
    // The field is not put into editing; the tap only opens the list.
    EXPECT_FALSE(row(0)->inputTextField->isEditing());
    ui.snapshot(u"result_category_list"_s);
    screen->optionSelectView->dismiss();
    settle(0.5);
    choose(0, u"黄牛票"_s);
    // Only one category request is made over both openings of the list.
    EXPECT_TRUE(orvotest::nothingMoreSent(server, OVReqMethod::kBlacklistType, 1));
}

TEST_F(ResultScreen, AFailedCategoryFetchAsksAgainAtTheNextTap) {
    open();
    // Categories are fetched at the first tap, not at open, so this failure answers that tap.
    server.reply(OVReqMethod::kBlacklistType, failure(1, u"系统繁忙"_s));
    ui.tap(row(0)->actBtn);
    ASSERT_TRUE(waitFor([&] { return ui.hudText(screen->view()) == u"系统繁忙"_s; }));
    settle(2);
    // The failure stores no list, so the next tap fetches again, making two requests in all.
    EXPECT_TRUE(screen->typeList.isEmpty());
    server.reply(OVReqMethod::kBlacklistType, ok(kCategories));
    ui.tap(row(0)->actBtn);
    ASSERT_TRUE(waitFor([&] { return screen->optionSelectView && screen->optionSelectView->isShowing(); }));
    EXPECT_EQ(server.count(OVReqMethod::kBlacklistType), 2);
}

TEST_F(ResultScreen, EmptyCategoryRowsOfferTheOneOrdinaryEntry) {
    open();
    server.reply(OVReqMethod::kBlacklistType, ok(QJsonObject{{u"rows"_s, QJsonObject()}}));
    ui.tap(row(0)->actBtn);
    ASSERT_TRUE(waitFor([&] { return screen->optionSelectView && screen->optionSelectView->isShowing(); }));
    // Empty rows still offer one entry, whose title is empty.
    EXPECT_EQ(screen->optionSelectView->rowTitles(), QStringList{QString()});
}

TEST_F(ResultScreen, ARefusedFilingKeepsEveryChoice) {
    open();
    server.reply(OVReqMethod::kTicketsReviewCategorize, failure(7, u"提交失败"_s));
    choose(0, u"内部票"_s);
    choose(1, u"三票"_s);
    typeRemark(u"再看看"_s);
    EXPECT_FALSE(goOn());
    // A refused filing shows the server's message on the screen's own view.
    EXPECT_EQ(ui.hudText(screen->view()), u"提交失败"_s);
    settle(2);
    EXPECT_EQ(row(0)->inputTextField->text(), u"内部票"_s);
    EXPECT_EQ(row(1)->inputTextField->text(), u"三票"_s);
    // All three choices survive the refusal, and the retry below files them: state 12, count 3 and
    // the note.
    EXPECT_EQ(screen->ovMarkItem->text, u"再看看"_s);

    server.reply(OVReqMethod::kTicketsReviewCategorize, ok());
    EXPECT_TRUE(goOn());
    const QMap<QString, QString> params = server.last(OVReqMethod::kTicketsReviewCategorize).params;
    EXPECT_EQ(params.value(u"state"_s), u"12"_s);
    EXPECT_EQ(params.value(u"ticket_count"_s), u"3"_s);
    EXPECT_EQ(params.value(u"note"_s), u"再看看"_s);
}

TEST_F(ResultScreen, APastedRemarkKeepsFiveHundredUnits) {
    open();
    ui.tap(remarkRow()->textView);
    // 501 units are pasted; the view keeps 500 and files exactly those.
    ui.paste(QString(501, u'备'));
    EXPECT_EQ(remarkRow()->textView->text().size(), 500);
    EXPECT_TRUE(goOn());
    EXPECT_EQ(server.last(OVReqMethod::kTicketsReviewCategorize).params.value(u"note"_s),
              QString(500, u'备'));
}

// The scan hub changes the shared record after a pushed refund and asks for a redraw; choices stay.
TEST_F(ResultScreen, ReloadDataRedrawsTheHeadFromTheSharedRecord) {
    // The test keeps the shared pointer so that pushRefund can change the record the screen shows.
    std::shared_ptr<OVCheckTicketResultModel> record = checkTicket(tickettest::recordedCheck(u"10004"_s));
    server.reply(OVReqMethod::kBlacklistType, ok(kCategories));
    screen = openResult(record);
    choose(1, u"两票"_s);
    pushRefund(*record);
    // refund_deposit "4" puts icon_refund_tips4 on the first head row, and the count choice
    // survives the reload.
    EXPECT_EQ(screen->resultHead->rows.first()->rightImageName, u"icon_refund_tips4"_s);
    EXPECT_TRUE(ui.showsText(u"押金已退回"_s));
    EXPECT_EQ(row(1)->inputTextField->text(), u"两票"_s);
}

// A choice redraws the rows too: the arrow turning back is the chosen row's, the other stays at rest.
TEST_F(ResultScreen, AfterAChoiceTheChosenRowsArrowTurnsBack) {
    open();
    const struct {
        int row;
        const char *option;
    } cases[] = {{0, "黄牛票"}, {1, "两票"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.option);
        ASSERT_NO_FATAL_FAILURE(openList(c.row));
        ui.tap(QString::fromUtf8(c.option));
        settle(0.1);
        // 0.1 s after the pick, the chosen row's arrow is still turning back, while the other
        // row's arrow never moved.
        EXPECT_GT(row(c.row)->actBtn->rotation(), 0);
        EXPECT_EQ(row(1 - c.row)->actBtn->rotation(), 0);
        settle(0.5);
        EXPECT_EQ(row(c.row)->actBtn->rotation(), 0);
    }
}

struct ArrowCase {
    const char *name;
    // An empty openedRow means no list is opened. closedBeforeRefund dismisses the opened list
    // before the refund.
    std::optional<int> openedRow;  // the row whose list is opened before the refund
    bool closedBeforeRefund;
};
void PrintTo(const ArrowCase &c, std::ostream *os) {
    *os << c.name;
}

class ArrowsThroughARefund : public ResultScreen, public testing::WithParamInterface<ArrowCase> {};

// The redraw after a refund hands the rows to the table's cells in another order; each arrow still shows
// whether its own row's list is open, and closing the list turns back the arrow of the row it opened from.
TEST_P(ArrowsThroughARefund, EachArrowShowsWhetherItsOwnListIsOpen) {
    const ArrowCase &c = GetParam();
    std::shared_ptr<OVCheckTicketResultModel> record = checkTicket(tickettest::recordedCheck(u"10004"_s));
    server.reply(OVReqMethod::kBlacklistType, ok(kCategories));
    screen = openResult(record);
    if (c.openedRow) ASSERT_NO_FATAL_FAILURE(openList(*c.openedRow));
    if (c.closedBeforeRefund) {
        screen->optionSelectView->dismiss();
        settle(0.5);
    }
    // A list is open during the refund only if it was opened and not closed.
    const std::optional<int> openRow = c.closedBeforeRefund ? std::nullopt : c.openedRow;

    pushRefund(*record);
    EXPECT_EQ(screen->resultHead->rows.first()->rightImageName, u"icon_refund_tips4"_s);
    EXPECT_EQ(listShowing(), openRow.has_value());
    // Comparing the optional with r is false for every row when nothing is open, so both arrows
    // must rest.
    for (const int r : {0, 1}) EXPECT_EQ(arrowTurned(r), openRow == r) << "row " << r;

    if (!openRow) return;
    screen->optionSelectView->dismiss();
    settle(0.5);
    for (const int r : {0, 1}) EXPECT_FALSE(arrowTurned(r)) << "row " << r;
}

INSTANTIATE_TEST_SUITE_P(ResultScreen, ArrowsThroughARefund,
                         testing::Values(ArrowCase{"CategoriesOpen", 0, false},
                                         ArrowCase{"VoteCountsOpen", 1, false},
                                         ArrowCase{"CategoriesOpenedAndClosed", 0, true},
                                         ArrowCase{"NeitherOpened", std::nullopt, false}),
                         [](const testing::TestParamInfo<ArrowCase> &info) { return info.param.name; });

TEST_F(ResultScreen, HeaderHeightFollowsGiftsAndHistory) {
    const struct {
        const char *gifts;
        int history;
        double height;
    } cases[] = {
        {"0", 0, 404}, {"0", 1, 404}, {"0", 4, 479}, {"0", 7, 479},
        {"3", 0, 482}, {"3", 1, 482}, {"3", 4, 557}, {"3", 7, 557},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.gifts << " gifts, " << c.history << " entries");
        OVCheckTicketResultModel record;
        record.gift_num = QString::fromLatin1(c.gifts);
        record.history_list.resize(c.history);
        // The height follows the head's layout: 404 with no gifts and a 58-high history box. The
        // gift card adds 78, and four or more entries grow the box to 133, adding 75. For example,
        // 3 gifts and 7 entries give 404 + 78 + 75 = 557.
        EXPECT_EQ(OVCheckTicketResultVC::headerHeight(record), c.height);
    }
}

}  // namespace
