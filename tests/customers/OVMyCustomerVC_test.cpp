/*
 * Tests drive the my-customers screen against a fake server. The screen takes its list of fairs
 * from a local archive if one is cached, and refreshes it from the server; it then searches
 * homeowners page by page for the chosen fair and an optional ticket number. The top table holds
 * the ticket row at row 0 and the fair row at row 1; the bottom table lists homeowners with a
 * load-more footer and a placeholder cover when empty or failed. The tests cover paging, stale
 * page answers, failures, scanning, the row menu and remote pictures. A second fixture checks the
 * list cell on its own.
 */
#include "CustomerScreenFixture.h"

#include "account/GeneralProperty.h"
#include "customers/OVCustomerEditVC.h"
#include "customers/OVCustomerListCell.h"
#include "customers/OVCustomerSearchCell.h"
#include "customers/OVMyCustomerVC.h"
#include "customers/OVNewCustomerVC.h"
#include "platform/device/DeviceInfo.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/LoadMoreFooter.h"
#include "platform/ui/NavigationItem.h"
#include "support/SentRequests.h"
#include "tickets/HLBarScanController.h"
#include "uikit/HLTurningButton.h"
#include "uikit/OVActivityListArchive.h"
#include "uikit/OVLocalPathHelper.h"
#include "uikit/UIColor+HLHexString.h"
#include "uikit/UIView+VQPlaceholderView.h"
#include "uikit/VQPlaceholderContainer.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QFile>
#include <QImage>

using namespace Qt::StringLiterals;
using orvotest::FakeReply;

namespace {

// The fair list request, whose answer is also written to the archive.
const QString kFairs = u"harlo.erp.appticket.get_fair"_s;
// The homeowner list request, paged by fair_id and page with an optional ticket_no.
const QString kList = u"harlo.erp.appticket.my_ticket_list"_s;

QJsonObject fair(int id, const QString &name) {
    return {{"id", id}, {"fair_name", name}, {"fairtype_id", 1}, {"adcodes", u"310000"_s}};
}

// Builds a fair as the archive stores it, for seeding a cached list before the screen opens.
OVActivityListModel fairModel(int id, const QString &name) {
    OVActivityListModel model;
    model.mId = QString::number(id);
    model.fair_name = name;
    return model;
}

// Rows numbered from `from`: id 3000 + i, contacts_id 5500 + i, and a mobile whose last two digits
// are i padded with zeros, e.g. i = 4 ends in "04". Odd rows carry a restart time and even rows
// carry 0.
QJsonArray homeowners(int count, int from = 0) {
    QJsonArray list;
    for (int i = from; i < from + count; ++i)
        list.append(QJsonObject{{"id", 3000 + i},
                                {"fair_id", 88},
                                {"contacts_id", 5500 + i},
                                {"ticket_num", u"SH%1"_s.arg(i)},
                                {"contacts_name", u"业主%1"_s.arg(i)},
                                {"contacts_mobile", u"138000000%1"_s.arg(i, 2, 10, QChar(u'0'))},
                                {"send_time", u"1727750400"_s},
                                {"fair_str", u"负责人："_s},
                                {"s_employee_dep", u"外联部"_s},
                                {"pmbapp_restart_time", i % 2 ? 1728000000 : 0}});
    return list;
}

// page_total is always 3. A pageSize of 0 leaves the screen unable to tell a full page from a
// short one.
FakeReply page(const QJsonArray &list, int pageSize = 10) {
    return FakeReply::json(
        orvotest::ok(QJsonObject{{"page_total", 3}, {"page_size", pageSize}, {"list", list}}));
}

class MyCustomers : public customertest::CustomerScreenFixture {
protected:
    void SetUp() override {
        // The archive file is removed so that, unless a test saves one, the screen starts without
        // cached fairs. The default fair list is 88 then 89, and every list page is empty.
        CustomerScreenFixture::SetUp();
        orvoUser()->account = u"10001"_s;
        QFile::remove(OVLocalPathHelper::ovPath_activityLimitListPath());
        server.reply(kFairs,
                     orvotest::ok(QJsonArray{fair(88, u"上海秋季家博会"_s), fair(89, u"杭州秋季家博会"_s)}));
        servePages({});
    }
    void TearDown() override {
        QFile::remove(OVLocalPathHelper::ovPath_activityLimitListPath());
        orvoUser()->account.clear();
        CustomerScreenFixture::TearDown();
    }

    // Answers by "<fair_id>/<page>"; anything else is an empty page.
    void servePages(std::map<QString, FakeReply> pages) {
        server.handle(kList, [pages](const orvotest::RecordedRequest &request) {
            const auto found =
                pages.find(request.params.value(u"fair_id"_s) + u'/' + request.params.value(u"page"_s));
            // A missing key gets an empty page rather than being dropped, so any search still
            // completes.
            return found == pages.end() ? page({}) : found->second;
        });
    }

    OVMyCustomerVC *open() { return push(new OVMyCustomerVC); }

    // The fair row is row 1 of the top table and the ticket row is row 0.
    OVCustomerSearchCell *fairCell(OVMyCustomerVC *screen) const {
        return qobject_cast<OVCustomerSearchCell *>(screen->topTableView->cellForRow({0, 1}));
    }
    OVCustomerInputCell *ticketCell(OVMyCustomerVC *screen) const {
        return qobject_cast<OVCustomerInputCell *>(screen->topTableView->cellForRow({0, 0}));
    }

    void search(OVMyCustomerVC *screen) {
        // The search is started from the fair row's right button, not from a return key.
        ui.tap(fairCell(screen)->rightBtn);
        ui.flush();
    }

    void scrollToEnd(OVMyCustomerVC *screen) {
        // Reaching the bottom is what makes the footer ask for the next page.
        screen->bottomTableView->setContentOffset(screen->bottomTableView->maximumContentOffset());
        ui.flush();
    }

    QString placeholderText(platform::View *view) const {
        // Returns the first non-empty label text inside the cover, or empty when no cover stands
        // on the view.
        VQPlaceholderContainer *cover = vq_placeholderContainer(view);
        if (!cover) return {};
        for (const platform::Label *label : cover->findChildren<platform::Label *>())
            if (!label->text().isEmpty()) return label->text();
        return {};
    }
};

TEST_F(MyCustomers, WithACacheTheFirstCachedFairIsSearchedAndStaysAfterTheSilentRefresh) {
    // The cached fair 91 differs from the server's first fair 88, which shows which list the first
    // search used.
    ASSERT_TRUE(OVActivityListArchive::saveLimitActivityList({fairModel(91, u"缓存家博会"_s)}));
    servePages({{u"91/1"_s, page(homeowners(3))}});
    OVMyCustomerVC *screen = open();
    EXPECT_EQ(screen->title(), u"我的业主管理"_s);
    const auto refreshed = [] {
        const auto fairs = OVActivityListArchive::limitActivityList();
        return fairs && !fairs->isEmpty() && fairs->first().mId == u"88"_s;
    };
    ASSERT_TRUE(waitFor([&] { return refreshed() && screen->bottomDataSource.size() == 3; }));
    settle(1);
    EXPECT_EQ(fairCell(screen)->inputTextField->text(), u"缓存家博会"_s);
    EXPECT_EQ(sent(kList, u"fair_id"_s), QStringList{u"91"_s});
    EXPECT_EQ(sent(kList, u"page"_s), QStringList{u"1"_s});
    EXPECT_FALSE(server.last(kList).params.contains(u"ticket_no"_s));
    // The refresh asks for at most 2 fairs.
    EXPECT_EQ(server.last(kFairs).params.value(u"limit_num"_s), u"2"_s);
    EXPECT_TRUE(ui.hudText(screen->view()).isEmpty()) << "the refresh is silent";
    settle(1);
    // The refreshed list goes to the archive, but the fair already in the row and its rows stay.
    EXPECT_EQ(fairCell(screen)->inputTextField->text(), u"缓存家博会"_s)
        << "the new list does not move the row";
    const auto archived = OVActivityListArchive::limitActivityList();
    ASSERT_TRUE(archived);
    EXPECT_EQ(archived->first().mId, u"88"_s);
    EXPECT_TRUE(screen->bottomTableView->loadMoreFooter()->isHidden()) << "3 of 10: the last page";
    EXPECT_TRUE(ui.showsText(u"姓名:业主1"_s));
    ui.snapshot(u"my_customers_rows"_s);
}

TEST_F(MyCustomers, WithoutACacheTheFairListLoadsFirstThenItsFirstFairIsSearched) {
    // Hold keeps the fairs reply back until release(), so the loading state can be checked in
    // between.
    server.reply(kFairs, FakeReply::json(orvotest::ok(QJsonArray{fair(88, u"上海秋季家博会"_s)}),
                                         FakeReply::Mode::Hold));
    servePages({{u"88/1"_s, page(homeowners(2))}});
    OVMyCustomerVC *screen = open();
    ASSERT_TRUE(waitFor([&] { return server.count(kFairs) == 1; }));
    settle(1);
    EXPECT_EQ(ui.hudText(screen->view()), u"正在请求，请稍后"_s);
    // Before any fair is known, the bottom table is covered by the empty placeholder.
    EXPECT_EQ(placeholderText(screen->bottomTableView), u"暂无内容"_s);
    server.release();
    ASSERT_TRUE(waitFor([&] { return screen->bottomDataSource.size() == 2; }));
    settle(1);
    EXPECT_EQ(fairCell(screen)->inputTextField->text(), u"上海秋季家博会"_s);
    EXPECT_EQ(sent(kList, u"fair_id"_s), QStringList{u"88"_s});
    ASSERT_TRUE(OVActivityListArchive::limitActivityList());
    EXPECT_EQ(OVActivityListArchive::limitActivityList()->size(), 1);
}

TEST_F(MyCustomers, AnEmptyFairListLeavesNothingToSearch) {
    server.reply(kFairs, orvotest::ok(QJsonArray{}));
    OVMyCustomerVC *screen = open();
    ASSERT_TRUE(waitFor([&] { return server.count(kFairs) == 1 && ui.hudText(screen->view()).isEmpty(); }));
    settle(1);
    EXPECT_TRUE(fairCell(screen)->inputTextField->text().isEmpty());
    EXPECT_EQ(placeholderText(screen->bottomTableView), u"暂无内容"_s);
    ui.snapshot(u"my_customers_empty"_s);
    search(screen);
    // With no fair chosen, searching only prompts for one and sends no list request.
    EXPECT_EQ(ui.hudText(screen->view()), u"请选择活动类型"_s);
    EXPECT_TRUE(orvotest::nothingSent(server, kList));

    // The chooser asks for the list again and has nothing to offer.
    settle(2);
    ui.tap(fairCell(screen)->actBtn);
    ASSERT_TRUE(
        waitFor([&] { return server.count(kFairs) == 2 && ui.hudText(screen->view()) == u"暂无活动"_s; }));
    settle(1);
}

TEST_F(MyCustomers, AFullPageAddsTheFooterAndAnEmptyNextPageRemovesItKeepingTheRows) {
    // Page 1 has 10 rows, equal to the page size, so more may follow. The empty page 2 ends paging
    // but keeps the 10 rows.
    servePages({{u"88/1"_s, page(homeowners(10))}, {u"88/2"_s, page({})}});
    OVMyCustomerVC *screen = open();
    ASSERT_TRUE(waitFor([&] { return screen->bottomDataSource.size() == 10; }));
    settle(1);
    ASSERT_FALSE(screen->bottomTableView->loadMoreFooter()->isHidden());
    EXPECT_EQ(screen->paging->nextPage(), 2);
    scrollToEnd(screen);
    ASSERT_TRUE(waitFor(
        [&] { return server.count(kList) == 2 && screen->bottomTableView->loadMoreFooter()->isHidden(); }));
    settle(1);
    EXPECT_EQ(sent(kList, u"page"_s), (QStringList{u"1"_s, u"2"_s}));
    EXPECT_EQ(screen->bottomDataSource.size(), 10);
    EXPECT_EQ(vq_placeholderContainer(screen->bottomTableView), nullptr);
}

TEST_F(MyCustomers, WithoutAPageSizeOnlyAnEmptyPageEndsLoadingMore) {
    // page_size 0 means a 10-row page no longer ends paging; only the empty page 3 does.
    servePages({{u"88/1"_s, page(homeowners(10), 0)},
                {u"88/2"_s, page(homeowners(10, 10), 0)},
                {u"88/3"_s, page({}, 0)}});
    OVMyCustomerVC *screen = open();
    ASSERT_TRUE(waitFor([&] { return screen->bottomDataSource.size() == 10; }));
    settle(1);
    ASSERT_FALSE(screen->bottomTableView->loadMoreFooter()->isHidden());
    scrollToEnd(screen);
    ASSERT_TRUE(waitFor([&] { return screen->bottomDataSource.size() == 20; }));
    settle(1);
    ASSERT_FALSE(screen->bottomTableView->loadMoreFooter()->isHidden());
    scrollToEnd(screen);
    ASSERT_TRUE(waitFor(
        [&] { return server.count(kList) == 3 && screen->bottomTableView->loadMoreFooter()->isHidden(); }));
    settle(1);
    // The extra 3 s confirm that no request for page 4 follows the empty page.
    settle(3);
    EXPECT_TRUE(orvotest::nothingMoreSent(server, kList, 3)) << "no page 4 asked at once";
}

TEST_F(MyCustomers, TheNextPageKeepsToTheSearchThatMadeTheList) {
    servePages({{u"88/1"_s, page(homeowners(10))}, {u"88/2"_s, page(homeowners(4, 10))}});
    OVMyCustomerVC *screen = open();
    ASSERT_TRUE(waitFor([&] { return screen->bottomDataSource.size() == 10; }));
    settle(1);

    // Another fair and a ticket number, chosen without searching.
    ui.tap(fairCell(screen)->actBtn);
    settle(1);
    ASSERT_TRUE(screen->optionSelectView && screen->optionSelectView->isShowing());
    ui.tap(u"杭州秋季家博会"_s);
    settle(1);
    ui.type(ticketCell(screen)->inputTextField, u"777"_s);
    screen->view()->endEditing(true);
    ui.flush();
    EXPECT_EQ(fairCell(screen)->inputTextField->text(), u"杭州秋季家博会"_s);
    EXPECT_TRUE(orvotest::nothingMoreSent(server, kList, 1)) << "choosing is not searching";

    scrollToEnd(screen);
    ASSERT_TRUE(waitFor([&] { return screen->bottomDataSource.size() == 14; }));
    settle(1);
    // Page 2 carries the fair and the (absent) ticket of the search that built the list, not the
    // edited rows.
    EXPECT_EQ(server.last(kList).params.value(u"fair_id"_s), u"88"_s);
    EXPECT_FALSE(server.last(kList).params.contains(u"ticket_no"_s));

    // The search button searches what the rows hold now.
    search(screen);
    // The third request is a new page-1 search for fair 89 with ticket 777. It is served an empty
    // page, so the placeholder now shows "暂无数据".
    ASSERT_TRUE(waitFor([&] { return server.count(kList) == 3; }));
    settle(1);
    EXPECT_EQ(server.last(kList).params.value(u"fair_id"_s), u"89"_s);
    EXPECT_EQ(server.last(kList).params.value(u"ticket_no"_s), u"777"_s);
    EXPECT_EQ(server.last(kList).params.value(u"page"_s), u"1"_s);
    ASSERT_TRUE(waitFor([&] { return placeholderText(screen->bottomTableView) == u"暂无数据"_s; }));
    settle(1);

    // A cleared number is not sent.
    ui.tap(ticketCell(screen)->inputTextField);
    // All three characters of 777 are deleted, so the next search leaves ticket_no out instead of
    // sending an empty value.
    ui.backspace(3);
    screen->view()->endEditing(true);
    search(screen);
    ASSERT_TRUE(waitFor([&] { return server.count(kList) == 4; }));
    settle(1);
    EXPECT_FALSE(server.last(kList).params.contains(u"ticket_no"_s));
}

TEST_F(MyCustomers, AnOlderPagesAnswerOnlyEndsTheFooterAndAFailedPageCoversTheList) {
    servePages({{u"88/1"_s, page(homeowners(10))}});
    OVMyCustomerVC *screen = open();
    ASSERT_TRUE(waitFor([&] { return screen->bottomDataSource.size() == 10; }));
    settle(1);
    // Page 2 is held back with 10 rows numbered from 50. Any other page answers with the single
    // row 业主90.
    server.handle(kList, [](const orvotest::RecordedRequest &request) {
        if (request.params.value(u"page"_s) == u"2"_s)
            return FakeReply::json(orvotest::ok(QJsonObject{{"page_size", 10}, {"list", homeowners(10, 50)}}),
                                   FakeReply::Mode::Hold);
        return page(homeowners(1, 90));
    });
    scrollToEnd(screen);
    ASSERT_TRUE(waitFor([&] { return server.count(kList) == 2; }));
    settle(1);
    // A new search arrives while page 2 is still held, replacing the list with one row.
    search(screen);
    ASSERT_TRUE(waitFor([&] { return screen->bottomDataSource.size() == 1; }));
    settle(1);
    // The released page 2 belongs to the older list, so its rows must not be appended.
    server.release();
    // A later search's answer comes after the released one.
    search(screen);
    ASSERT_TRUE(waitFor([&] { return server.count(kList) == 4 && screen->bottomDataSource.size() == 1; }));
    settle(1);
    settle(2);
    // Still one row after the wait: the 10 rows of the older page were never added.
    EXPECT_EQ(screen->bottomDataSource.size(), 1) << "the older page is dropped";
    EXPECT_EQ(screen->bottomDataSource.first().contacts_name, u"业主90"_s);

    // A failing search covers the list with the server's message, empties the rows and resets
    // paging to page 1.
    server.reply(kList, orvotest::failure(1, u"列表暂不可用"_s));
    search(screen);
    ASSERT_TRUE(waitFor([&] { return placeholderText(screen->bottomTableView) == u"列表暂不可用"_s; }));
    settle(1);
    EXPECT_EQ(screen->paging->nextPage(), 1);
    EXPECT_TRUE(screen->bottomDataSource.isEmpty());
}

TEST_F(MyCustomers, AScannedTicketNumberFillsTheRowWithoutSearching) {
    servePages({{u"88/1"_s, page(homeowners(2))}});
    OVMyCustomerVC *screen = open();
    ASSERT_TRUE(waitFor([&] { return screen->bottomDataSource.size() == 2; }));
    settle(1);
    // The ticket row's button opens the scanner in the mode that hands the scanned text back.
    ui.tap(ticketCell(screen)->actBtn);
    settle(1);
    auto *scanner = top<HLBarScanController>();
    ASSERT_NE(scanner, nullptr);
    EXPECT_EQ(scanner->codeScanFromType, scanTypeCode(ScanType::HandBack));
    // The hub hands the read text over and closes itself.
    scanner->scanFinishBlock(u"SH20241012001"_s);
    navigation().popViewController(false);
    settle(1);
    EXPECT_EQ(ticketCell(screen)->inputTextField->text(), u"SH20241012001"_s);
    // Filling in the number starts no search; the next search sends it as ticket_no.
    EXPECT_TRUE(orvotest::nothingMoreSent(server, kList, 1));
    search(screen);
    ASSERT_TRUE(waitFor([&] { return server.count(kList) == 2; }));
    settle(1);
    EXPECT_EQ(server.last(kList).params.value(u"ticket_no"_s), u"SH20241012001"_s);
}

TEST_F(MyCustomers, ATapIntoTheFairRowOpensTheChooserNotTheKeyboard) {
    OVMyCustomerVC *screen = open();
    ASSERT_TRUE(waitFor([&] { return server.count(kList) == 1; }));
    settle(1);
    ui.tap(fairCell(screen)->inputTextField);
    settle(1);
    // The fair field does not take focus; it opens the fair chooser instead, which offers both
    // fairs from the server.
    EXPECT_FALSE(fairCell(screen)->inputTextField->isEditing());
    ASSERT_TRUE(screen->optionSelectView && screen->optionSelectView->isShowing());
    EXPECT_EQ(screen->optionSelectView->rowTitles(), (QStringList{u"上海秋季家博会"_s, u"杭州秋季家博会"_s}));
    // The chooser's list is 30 less than the screen's width.
    EXPECT_NEAR(screen->optionSelectView->listFrame().width(),
                platform::DeviceInfo::screenSize().width() - 30, 1);
}

TEST_F(MyCustomers, TheFifthRowsMenuAnchorsAtItsButtonAndOpensThatHomeownersMaintenance) {
    servePages({{u"88/1"_s, page(homeowners(8))}});
    // Both requests of the edit screen are answered with an empty success, so opening it needs no
    // further setup.
    server.reply(u"harlo.erp.xiaoqu.get_owner_main_info"_s, orvotest::ok(QJsonObject{}));
    server.reply(u"harlo.erp.xiaoqu.get_pub_data"_s, orvotest::ok(QJsonObject{}));
    OVMyCustomerVC *screen = open();
    ASSERT_TRUE(waitFor([&] { return screen->bottomDataSource.size() == 8; }));
    settle(1);
    // Row index 4 is the fifth homeowner, contacts_id 5500 + 4 = 5504; it is scrolled to the
    // middle so its button can be tapped.
    screen->bottomTableView->scrollToRow({0, 4}, platform::TableView::ScrollPosition::Middle);
    ui.flush();
    auto *row = qobject_cast<OVCustomerListCell *>(screen->bottomTableView->cellForRow({0, 4}));
    ASSERT_NE(row, nullptr);
    ui.tap(row->operateBtn);
    settle(1);
    ASSERT_TRUE(screen->operateCustomerView && screen->operateCustomerView->isShowing());
    ASSERT_TRUE(screen->operateCustomer);
    EXPECT_EQ(screen->operateCustomer->contacts_id, u"5504"_s);
    // The button's bottom centre in window coordinates is where the menu's arrow must point.
    const QPointF buttonBottom = row->operateBtn->mapTo(
        window.get(), QPointF(row->operateBtn->width() / 2, row->operateBtn->height()));
    EXPECT_NEAR(screen->operateCustomerView->arrowTip().x(), buttonBottom.x(), 1);
    EXPECT_NEAR(screen->operateCustomerView->arrowTip().y(), buttonBottom.y(), 1);
    // The menu list is 140 wide.
    EXPECT_NEAR(screen->operateCustomerView->listFrame().width(), 140, 1);
    ui.snapshot(u"my_customers_menu"_s);
    ui.tap(u"业主信息维护"_s);
    settle(1);
    auto *edit = top<OVCustomerEditVC>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->customer_id, u"5504"_s);
}

TEST_F(MyCustomers, PlusOpensTheNewHomeownerForm) {
    OVMyCustomerVC *screen = open();
    ui.tap(screen->navigationItem()->rightBarButtonItem()->customView());
    settle(1);
    EXPECT_NE(top<OVNewCustomerVC>(), nullptr);
}

TEST_F(MyCustomers, TicketTypePicturesComeFromTheServerAndOnlyOverTheWeb) {
    // A 23×18 red PNG, served only at the fake server's route, so a red pixel proves the picture
    // came over the web.
    QImage mark(23, 18, QImage::Format_ARGB32);
    mark.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    mark.save(&buffer, "PNG");
    server.route(u"/marks/ticket_type_mine.png"_s, [png](const orvotest::RecordedRequest &) {
        FakeReply reply;
        reply.body = png;
        reply.contentType = "image/png";
        return reply;
    });
    QJsonArray list = homeowners(3);
    // Row 0 points at the server, row 1 at a local file and row 2 at an ftp address; only the
    // first should ever load.
    const QString addresses[] = {server.url(u"/marks/ticket_type_mine.png"_s), u"file:///etc/hosts"_s,
                                 u"ftp://127.0.0.1/ticket_type.png"_s};
    for (int i = 0; i < 3; ++i) {
        QJsonObject row = list[i].toObject();
        row.insert("ico_url", addresses[i]);
        list[i] = row;
    }
    servePages({{u"88/1"_s, page(list)}});
    OVMyCustomerVC *screen = open();
    ASSERT_TRUE(waitFor([&] { return screen->bottomDataSource.size() == 3; }));
    settle(1);
    const auto markOf = [&](int row) {
        auto *cell = qobject_cast<OVCustomerListCell *>(screen->bottomTableView->cellForRow({0, row}));
        return cell ? cell->ticketTypeImageView->image() : platform::Image();
    };
    ASSERT_TRUE(waitFor([&] { return !markOf(0).isNull(); }));
    settle(1);
    EXPECT_EQ(markOf(0).bitmap().pixelColor(5, 5), QColor(Qt::red));
    // After a further 2 s, rows 1 and 2 still have no picture.
    settle(2);
    EXPECT_TRUE(markOf(1).isNull()) << "a file address is no picture";
    EXPECT_TRUE(markOf(2).isNull()) << "nor is an ftp one";
}

// Tests the list cell on its own, without a screen or server.
class CustomerRow : public orvotest::AppFixture {};

TEST_F(CustomerRow, ShowsTheRecordAndHandsItBackWhole) {
    const QString kPrefixTicket = u"门票号:"_s;
    // An 11-digit mobile is shown with its middle four digits masked; a 10-digit one shows nothing
    // after the prefix. A zero send_time is still formatted, but an empty one is not. A non-zero
    // launch time shows in green, and zero shows "无" in red.
    const struct {
        const char *what;
        QString mobile, sendTime, ticket;
        double launch;
        QString phoneLine, timeLine, tip;
        bool green;
    } cases[] = {
        {"masked, launched", u"13812345678"_s, u"1727750400"_s, u"SH1"_s, 1728000000, u"手机:138****5678"_s,
         u"报名时间:2024-10-01 10:40"_s, u"2024-10-04 08:00"_s, true},
        {"ten digits, never launched", u"1381234567"_s, u"0"_s, u"SH2"_s, 0, u"手机:"_s,
         u"报名时间:1970-01-01 08:00"_s, u"无"_s, false},
        {"no sign-up time", u"13812345678"_s, QString(), u"SH20241012001SH20241012001SH2024"_s, 0,
         u"手机:138****5678"_s, u"报名时间:"_s, u"无"_s, false},
    };
    // One cell is configured with each case in turn, so each configuration must replace everything
    // the previous one set.
    auto *row = new OVCustomerListCell;
    row->setParent(window.get());
    row->setFrame(QRectF(0, 100, platform::DeviceInfo::screenSize().width(), 190));
    row->show();
    OVCustomerListCell &cell = *row;
    QList<OVCustomerModel> handed;
    cell.didClickOperateBtnBlock = [&](const OVCustomerModel &customer) { handed.append(customer); };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        OVCustomerModel model;
        model.mId = u"3071"_s;
        model.contacts_id = u"5521"_s;
        model.contacts_name = u"李娜"_s;
        model.setContacts_mobile(c.mobile);
        model.send_time = c.sendTime;
        model.ticket_num = c.ticket;
        model.fair_str = u"负责人："_s;
        model.s_employee_dep = u"外联部"_s;
        model.pmbappRestartTime = c.launch;
        cell.configCustomerListCellWithModel(model);
        cell.layoutIfNeeded();
        cell.contentView()->layoutIfNeeded();
        EXPECT_EQ(cell.nameLabel->text(), u"姓名:李娜"_s);
        EXPECT_EQ(cell.ticket_noLabel->text(), kPrefixTicket + c.ticket);
        EXPECT_EQ(cell.phoneLabel->text(), c.phoneLine);
        EXPECT_EQ(cell.numberLabel->text(), u"业主编号:5521"_s);
        EXPECT_EQ(cell.ownerLabel->text(), u"负责人：外联部"_s);
        EXPECT_EQ(cell.timeLabel->text(), c.timeLine);
        EXPECT_EQ(cell.tipLabel->text(), c.tip);
        EXPECT_EQ(cell.tipLabel->textColor(), colorWithHexString(c.green ? u"#1fb200"_s : u"#c60842"_s));
        EXPECT_EQ(cell.tipView->image().bitmap(),
                  platform::Image::named(c.green ? u"icon_owner_start"_s : u"icon_owner_unstart"_s).bitmap());
        // The long ticket number of the last case is limited to half the screen's width, with the
        // type picture 5 to its right.
        EXPECT_LE(cell.ticket_noLabel->frame().width(), platform::DeviceInfo::screenSize().width() / 2 + 1);
        EXPECT_NEAR(cell.ticketTypeImageView->frame().left(), cell.ticket_noLabel->frame().right() + 5, 0.5);
        // The operate button hands back the model the cell was configured with, so ticket and
        // mobile match this case.
        ui.tap(cell.operateBtn);
        ASSERT_FALSE(handed.isEmpty());
        EXPECT_EQ(handed.last().ticket_num, c.ticket) << "the row's own record";
        EXPECT_EQ(handed.last().contacts_mobile(), c.mobile);
    }
    EXPECT_EQ(handed.size(), 3);
}

}  // namespace
