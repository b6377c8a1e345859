// Every paged screen driven through the same timings against the fake organiser server: a page, a full
// page then a short one, an empty list, a refresh or a new search overlapping a load-more (the replies in
// either order), an older search answered after a newer one, and failed pages asked again. Each row
// checks the rows the list holds, the pages the server was asked for and the footer.
#include "support/AppFixture.h"
#include "support/FakeOrganiserServer.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/PXNetWorking.h"
#include "account/GeneralProperty.h"
#include "customers/HLCustomChannelListController.h"
#include "customers/HLCustomSourceListController.h"
#include "customers/OVGardenSearchVC.h"
#include "customers/OVMyCustomerVC.h"
#include "gifts/HLRedeemBrandListController.h"
#include "platform/ui/PopoverList.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TableView.h"
#include "tickets/OVTicketSaleRecordListController.h"
#include "tickets/OVTurnCashRecordController.h"
#include "uikit/HLPagedList.h"
#include "uikit/HLSearchBarView.h"
#include "uikit/OVActivityListArchive.h"
#include "uikit/OVLocalPathHelper.h"
#include "uikit/VQPlaceholderContainer.h"
#include "visits/OVBusTransferController.h"
#include "visits/OVUnAttendController.h"
#include "welfare/HLWelfareCheckActivityListController.h"
#include "welfare/HLWelfareCheckRecordController.h"
#include "welfare/HLWelfareCheckSellerListController.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QJsonArray>
#include <condition_variable>
#include <mutex>
#include <set>

using namespace Qt::StringLiterals;
using orvotest::FakeReply;
using orvotest::RecordedRequest;
using Footer = HLPagedList::FooterState;

namespace {

// What a screen's pages look like and how a person drives it.
struct PagedScreen {
    // Printed by PrintTo and, with spaces turned to underscores, used as the test's name, so each
    // entry's name must stay unique and hold only letters, digits and spaces.
    const char *name;
    // The server method the screen's pages are asked under; SetUp answers only this method through
    // the fixture, and asked() and the waits count only its requests.
    QString method;
    // The request parameter holding the page number; pageOf appends its value, so the first list's
    // second page is recorded as "A/2".
    QString pageKey;
    // The rows in a full page: what a Full answer sends and what reply is given. Zero makes
    // pages() false, so every test that loads more is skipped, and a Full answer would send no
    // rows.
    int pageSize;
    // The request parameter that tells the first list from the one a new search or choice asks for, with
    // its two values; empty when the screen only refreshes.
    QString variantKey;
    // pageOf reads only `second`: a request whose variantKey value equals it is counted as "B",
    // every other request as "A".
    QString first, second;
    // The reply of a page holding these rows, and one row as the server sends it, keyed by `key`.
    std::function<QJsonObject(const QJsonArray &rows, int pageSize)> reply;
    // The key comes from pageKeys, such as "A-1-0"; the row must carry it in the field that keys
    // reads back, or rowsOf and rows() can never agree.
    std::function<QJsonObject(const QString &key)> row;
    // Everything the screen needs besides its pages; then the screen, pushed.
    std::function<platform::ViewController *(orvotest::FakeOrganiserServer &server)> open;
    // The screen's pager, from which the tests read the footer, the next page number and the table
    // to pull.
    std::function<HLPagedList *(platform::ViewController *)> paging;
    // The keys of the rows the list holds, in order.
    std::function<QStringList(platform::ViewController *)> keys;
    // The first page again with the same criteria: pull to refresh, or the same search again.
    std::function<void(platform::ViewController *)> refresh;
    // A new search or choice asking for `second`; none when the screen has no such thing.
    std::function<void(platform::ViewController *)> search;
    // What loads the first list of a screen that loads nothing by itself.
    std::function<void(platform::ViewController *)> start = {};
    // The screen's requests have tasks: a replaced one is cancelled on the phone at once.
    bool cancels = false;
};

// gtest uses this to print the parameter in messages instead of dumping the struct's bytes.
void PrintTo(const PagedScreen &screen, std::ostream *out) {
    *out << screen.name;
}

// An unchecked cast: each entry's lambdas cast to the same type its own open returned, and nothing
// else may be passed.
template <typename Screen>
Screen *as(platform::ViewController *vc) {
    return static_cast<Screen *>(vc);
}

// Scrolls the table to its top before starting the header's refresh, as a pull would begin from
// the top of the list.
void pull(platform::ViewController *, HLPagedList *paging) {
    paging->table()->setContentOffset({0, 0});
    paging->table()->refreshHeader()->beginRefreshing();
}

// Collects one member of each row through a pointer to member, keeping list order;
// keysOf(customers, &OVCustomerModel::ticket_num) gives the ticket numbers as shown.
template <typename Row, typename Field>
QStringList keysOf(const QList<Row> &rows, Field field) {
    QStringList keys;
    for (const Row &row : rows) keys.append(row.*field);
    return keys;
}

// Wraps the rows under one key inside the success envelope, as {"rows": [...]} for the screens
// that read "rows".
QJsonObject underKey(const char *key, const QJsonArray &rows) {
    return orvotest::ok(QJsonObject{{QLatin1String(key), rows}});
}

// Removes the folder of account 10001 so nothing from an earlier test stays in it, sets that
// account, then saves fairs 88 and 89, so the screens that read cached fairs start from the same
// two every time; TearDown clears the account again.
void cacheFairs() {
    QDir(QDir(OVLocalPathHelper::documentsPath()).filePath(OVLocalPathHelper::accountFolderName(u"10001"_s)))
        .removeRecursively();
    orvoUser()->account = u"10001"_s;
    OVActivityListModel a, b;
    a.mId = u"88"_s;
    a.fair_name = u"2024上海秋季家博会"_s;
    b.mId = u"89"_s;
    b.fair_name = u"2024杭州秋季家博会"_s;
    OVActivityListArchive::saveLimitActivityList({a, b});
}

// The fair list for the screens that ask get_fair, with the same ids 88 and 89 as the cached
// fairs.
const QJsonObject kFairReply = orvotest::ok(QJsonArray{QJsonObject{{"id", "88"}, {"fair_name", u"上海"_s}},
                                                       QJsonObject{{"id", "89"}, {"fair_name", u"杭州"_s}}});

// Each entry's fields follow PagedScreen's order; an empty {} leaves a text empty or a function
// unset, and the last field is cancels.
std::vector<PagedScreen> screens() {
    return {
        {"my homeowners", u"harlo.erp.appticket.my_ticket_list"_s, u"page"_s, 10, u"fair_id"_s, u"88"_s,
         u"89"_s,
         [](const QJsonArray &rows, int size) {
             // page_total is fixed at 9 whatever page is sent, so only the row count tells a full
             // page from a short one.
             return orvotest::ok(QJsonObject{{"list", rows}, {"page_size", size}, {"page_total", 9}});
         },
         [](const QString &key) {
             // ticket_num carries the key, the field keys reads back.
             return QJsonObject{{"ticket_num", key}, {"contacts_id", key}};
         },
         [](orvotest::FakeOrganiserServer &server) -> platform::ViewController * {
             // Fair 88 is cached first, so the first list asks with fair_id 88 ("A") and choosing
             // 89 makes "B".
             cacheFairs();
             server.reply(u"harlo.erp.appticket.get_fair"_s, kFairReply);
             return new OVMyCustomerVC;
         },
         [](platform::ViewController *vc) { return as<OVMyCustomerVC>(vc)->paging; },
         [](platform::ViewController *vc) {
             // The rows in bottomDataSource, by ticket number.
             return keysOf(as<OVMyCustomerVC>(vc)->bottomDataSource, &OVCustomerModel::ticket_num);
         },
         [](platform::ViewController *vc) { as<OVMyCustomerVC>(vc)->startSearchListWithIsAdd(false); },
         [](platform::ViewController *vc) {
             // Choosing fair 89 before searching again makes the next request carry fair_id 89,
             // which pageOf counts as "B".
             auto *screen = as<OVMyCustomerVC>(vc);
             screen->ovTicketListItem->activityItem.mId = u"89"_s;
             screen->startSearchListWithIsAdd(false);
         },
         {},
         true},
        {"compound search", u"harlo.erp.xiaoqu.get_sel_list"_s, u"current"_s, 20, u"jp"_s, u"A"_s, u"B"_s,
         [](const QJsonArray &rows, int) { return underKey("rows", rows); },
         [](const QString &key) {
             // name carries the key, as keys reads OVGardenModel::name.
             return QJsonObject{{"id", key}, {"name", key}};
         },
         [](orvotest::FakeOrganiserServer &) -> platform::ViewController * { return new OVGardenSearchVC; },
         [](platform::ViewController *vc) { return as<OVGardenSearchVC>(vc)->paging; },
         [](platform::ViewController *vc) {
             // The search results, by name; the refresh, the new search and the start follow, and
             // start searches "A" because this screen loads nothing until a search.
             return keysOf(as<OVGardenSearchVC>(vc)->searchResultList, &OVGardenModel::name);
         },
         [](platform::ViewController *vc) { as<OVGardenSearchVC>(vc)->search(u"A"_s); },
         [](platform::ViewController *vc) { as<OVGardenSearchVC>(vc)->search(u"B"_s); },
         [](platform::ViewController *vc) { as<OVGardenSearchVC>(vc)->search(u"A"_s); },
         true},
        {"customer sources",
         u"harlo.erp.channel.sel_channel_type"_s,
         u"current"_s,
         30,
         {},
         {},
         {},
         [](const QJsonArray &rows, int) { return underKey("rows", rows); },
         [](const QString &key) {
             // name carries the key read back from HLSourceItem::name.
             return QJsonObject{{"id", key}, {"name", key}};
         },
         [](orvotest::FakeOrganiserServer &) -> platform::ViewController * {
             // No variant: every request is "A", so the tests that need a new search skip this
             // screen.
             return new HLCustomSourceListController;
         },
         [](platform::ViewController *vc) { return as<HLCustomSourceListController>(vc)->paging; },
         [](platform::ViewController *vc) {
             // The source items in order; the refresh is the pull to refresh.
             return keysOf(as<HLCustomSourceListController>(vc)->sourceItems, &HLSourceItem::name);
         },
         [](platform::ViewController *vc) { pull(vc, as<HLCustomSourceListController>(vc)->paging); },
         {},
         {},
         true},
        {"customer channels",
         u"harlo.erp.channel.sel_channel_list"_s,
         u"current"_s,
         30,
         {},
         {},
         {},
         [](const QJsonArray &rows, int) { return underKey("rows", rows); },
         [](const QString &key) {
             // name carries the key read back from HLChannelItem::name.
             return QJsonObject{{"id", key}, {"name", key}};
         },
         [](orvotest::FakeOrganiserServer &) -> platform::ViewController * {
             // The screen is built for one source, whose id and name are set here.
             HLSourceItem source;
             source.sourceId = u"12"_s;
             source.name = u"小区推广"_s;
             return new HLCustomChannelListController(source);
         },
         [](platform::ViewController *vc) { return as<HLCustomChannelListController>(vc)->paging; },
         [](platform::ViewController *vc) {
             // The channel items in order.
             return keysOf(as<HLCustomChannelListController>(vc)->channelItems, &HLChannelItem::name);
         },
         [](platform::ViewController *vc) { pull(vc, as<HLCustomChannelListController>(vc)->paging); },
         {},
         {},
         true},
        {"cash records", u"harlo.erp.scene.ticket_refund_list"_s, u"current"_s, 30, u"fair_id"_s, u"88"_s,
         u"89"_s,
         [](const QJsonArray &rows, int) {
             // refund_total is fixed; the rows alone change between pages.
             return orvotest::ok(QJsonObject{{"rows", rows}, {"refund_total", "10.00"}});
         },
         [](const QString &key) {
             // ticket_num carries the key, read back as OVTurnCashRecordItem::ticketNum.
             return QJsonObject{{"ticket_refund_id", key}, {"ticket_num", key}};
         },
         [](orvotest::FakeOrganiserServer &server) -> platform::ViewController * {
             // Fair 88 is cached, so the first list is "A" and setting fair 89 asks for "B".
             cacheFairs();
             server.reply(u"harlo.erp.appticket.get_fair"_s, kFairReply);
             return new OVTurnCashRecordController;
         },
         [](platform::ViewController *vc) { return as<OVTurnCashRecordController>(vc)->paging; },
         [](platform::ViewController *vc) {
             // The record list by ticket number; after it, pull to refresh, then the search that
             // switches fairs.
             return keysOf(as<OVTurnCashRecordController>(vc)->dataList, &OVTurnCashRecordItem::ticketNum);
         },
         [](platform::ViewController *vc) { pull(vc, as<OVTurnCashRecordController>(vc)->paging); },
         [](platform::ViewController *vc) {
             // Making fair 89 current is the new choice, and its request carries fair_id 89.
             OVActivityListModel fair;
             fair.mId = u"89"_s;
             fair.fair_name = u"2024杭州秋季家博会"_s;
             as<OVTurnCashRecordController>(vc)->setupCurrentActivityInfo(fair);
         },
         {},
         true},
        {"sale records",
         u"overp.member.ticket.sellRecord"_s,
         u"page"_s,
         20,
         {},
         {},
         {},
         [](const QJsonArray &rows, int) {
             // Both amounts are fixed; only the rows differ by page.
             return orvotest::ok(QJsonObject{{"list", rows}, {"online_amount", "1"}, {"cash_amount", "2"}});
         },
         [](const QString &key) {
             // phone carries the key; price is fixed.
             return QJsonObject{{"phone", key}, {"price", "30"}};
         },
         [](orvotest::FakeOrganiserServer &) -> platform::ViewController * {
             // time is set before the push so the first request already carries it.
             auto *tab = new OVTicketSaleRecordListController;
             tab->time = u"0"_s;
             return tab;
         },
         [](platform::ViewController *vc) { return as<OVTicketSaleRecordListController>(vc)->paging; },
         [](platform::ViewController *vc) {
             // The records by phone; refreshData is the refresh, and there is no search.
             return keysOf(as<OVTicketSaleRecordListController>(vc)->dataList,
                           &OVTicketSaleRecordItem::phone);
         },
         [](platform::ViewController *vc) { as<OVTicketSaleRecordListController>(vc)->refreshData(); },
         {},
         {},
         true},
        {"not attending",
         u"harlo.erp.appvisit.getlist_no_come"_s,
         u"current"_s,
         30,
         {},
         {},
         {},
         [](const QJsonArray &rows, int) { return underKey("rows", rows); },
         [](const QString &key) {
             // ticket_num carries the key, read back from OVCustomerModel::ticket_num.
             return QJsonObject{{"ticket_num", key}, {"contacts_id", key}};
         },
         [](orvotest::FakeOrganiserServer &) -> platform::ViewController * {
             // The fair id is fixed at construction and no variantKey is set, so every request is
             // "A".
             return new OVUnAttendController(u"89"_s);
         },
         [](platform::ViewController *vc) { return as<OVUnAttendController>(vc)->paging; },
         [](platform::ViewController *vc) {
             // The customers in order.
             return keysOf(as<OVUnAttendController>(vc)->customers, &OVCustomerModel::ticket_num);
         },
         [](platform::ViewController *vc) { pull(vc, as<OVUnAttendController>(vc)->paging); },
         {},
         {},
         true},
        {"shuttle bus", u"harlo.erp.appmypickcar.mypickCarOwnerList"_s, u"current"_s, 30, u"fair_id"_s,
         u"88"_s, u"89"_s,
         [](const QJsonArray &rows, int) {
             // pick_name is fixed; only the rows change.
             return orvotest::ok(QJsonObject{{"rows", rows}, {"pick_name", u"1号线"_s}});
         },
         [](const QString &key) {
             // ticket_num carries the key, read back as OVBusCustomer::ticketNum.
             return QJsonObject{{"ticket_num", key}, {"contacts_id", key}};
         },
         [](orvotest::FakeOrganiserServer &server) -> platform::ViewController * {
             // This screen reads its fairs from fairList, with numeric ids, rather than from the
             // cache.
             server.reply(u"harlo.erp.appmypickcar.fairList"_s,
                          orvotest::ok(QJsonArray{QJsonObject{{"id", 88}, {"fair_name", u"上海"_s}},
                                                  QJsonObject{{"id", 89}, {"fair_name", u"杭州"_s}}}));
             // Fair 88 is first in that list, so the first list asks with fair_id 88.
             return new OVBusTransferController;
         },
         [](platform::ViewController *vc) { return as<OVBusTransferController>(vc)->paging; },
         [](platform::ViewController *vc) {
             // The customers by ticket number.
             return keysOf(as<OVBusTransferController>(vc)->customers, &OVBusCustomer::ticketNum);
         },
         [](platform::ViewController *vc) { pull(vc, as<OVBusTransferController>(vc)->paging); },
         [](platform::ViewController *vc) {
             // Showing the fair list and choosing its second row picks fair 89, which pageOf
             // counts as "B".
             auto *screen = as<OVBusTransferController>(vc);
             screen->displayActivityListIfNeeded();
             screen->activityListView->didSelectRow(1);
         },
         {},
         true},
        {"welfare records",
         u"harlo.erp.vrk.getVerificationList"_s,
         u"current"_s,
         20,
         {},
         {},
         {},
         [](const QJsonArray &rows, int) { return underKey("list", rows); },
         [](const QString &key) {
             // title carries the key, read back from HLWelfareCheckRecordItem::title.
             return QJsonObject{{"type", 1}, {"title", key}};
         },
         [](orvotest::FakeOrganiserServer &) -> platform::ViewController * {
             // No variant: every request is "A".
             return new HLWelfareCheckRecordController;
         },
         [](platform::ViewController *vc) { return as<HLWelfareCheckRecordController>(vc)->paging; },
         [](platform::ViewController *vc) {
             // The records by title.
             return keysOf(as<HLWelfareCheckRecordController>(vc)->dataList,
                           &HLWelfareCheckRecordItem::title);
         },
         [](platform::ViewController *vc) { pull(vc, as<HLWelfareCheckRecordController>(vc)->paging); },
         {},
         {},
         true},
        {"fair chooser",
         u"harlo.erp.apporderprize.getFairSelectList"_s,
         u"current"_s,
         200,
         {},
         {},
         {},
         [](const QJsonArray &rows, int) { return orvotest::ok(rows); },
         [](const QString &key) {
             // The reply is the bare array; the key is sent as fair_name while keys reads
             // HLWelfareCheckActivityItem::title, so the screen must carry it over.
             return QJsonObject{{"id", key}, {"fair_name", key}};
         },
         [](orvotest::FakeOrganiserServer &) -> platform::ViewController * {
             // pageSize is 200, so a Full answer sends 200 rows.
             return new HLWelfareCheckActivityListController;
         },
         [](platform::ViewController *vc) { return as<HLWelfareCheckActivityListController>(vc)->paging; },
         [](platform::ViewController *vc) {
             // The fairs by title.
             return keysOf(as<HLWelfareCheckActivityListController>(vc)->dataList,
                           &HLWelfareCheckActivityItem::title);
         },
         [](platform::ViewController *vc) { pull(vc, as<HLWelfareCheckActivityListController>(vc)->paging); },
         {},
         {},
         true},
        {"exhibitor chooser",
         u"harlo.erp.vrk.getSellerBrandlist"_s,
         u"current"_s,
         0,
         u"brand_name"_s,
         {},
         u"B"_s,
         [](const QJsonArray &rows, int) { return underKey("list", rows); },
         [](const QString &key) {
             // brand_name carries the key that keys reads; brand_id and str get the same text.
             return QJsonObject{{"brand_id", key}, {"brand_name", key}, {"str", key}};
         },
         [](orvotest::FakeOrganiserServer &) -> platform::ViewController * {
             // pageSize is 0: only the tests that skip no load-more run here, and a Full answer
             // would be empty.
             return new HLWelfareCheckSellerListController;
         },
         [](platform::ViewController *vc) { return as<HLWelfareCheckSellerListController>(vc)->paging; },
         [](platform::ViewController *vc) {
             // The brands by brand_name.
             return keysOf(as<HLWelfareCheckSellerListController>(vc)->dataList,
                           &HLWelfareCheckSellerItem::brand_name);
         },
         [](platform::ViewController *vc) {
             // The refresh sends the current text through the text-change block again, which keeps
             // the criteria.
             auto *screen = as<HLWelfareCheckSellerListController>(vc);
             screen->searchView->textDidChangedBlock(screen->searchText);
         },
         [](platform::ViewController *vc) {
             // Typing "B" makes a request whose brand_name is "B", counted as "B" by pageOf.
             as<HLWelfareCheckSellerListController>(vc)->searchView->textDidChangedBlock(u"B"_s);
         },
         {},
         true},
        {"brands",
         u"harlo.erp.apporderprize.jp_brandname"_s,
         u"current"_s,
         20,
         u"jp"_s,
         {},
         u"B"_s,
         [](const QJsonArray &rows, int) { return orvotest::ok(rows); },
         [](const QString &key) {
             // brand_name carries the key, read back as HLRedeemBrandListItem::brandName.
             return QJsonObject{{"id", key}, {"brand_name", key}};
         },
         [](orvotest::FakeOrganiserServer &) -> platform::ViewController * {
             // first is empty, so the first list's request is counted as "A" whatever its jp value
             // is, unless it equals "B".
             return new HLRedeemBrandListController;
         },
         [](platform::ViewController *vc) { return as<HLRedeemBrandListController>(vc)->paging; },
         [](platform::ViewController *vc) {
             // The brands by brandName.
             return keysOf(as<HLRedeemBrandListController>(vc)->dataList, &HLRedeemBrandListItem::brandName);
         },
         [](platform::ViewController *vc) {
             // Pressing return with the text unchanged asks the first page again with the same
             // criteria.
             auto *screen = as<HLRedeemBrandListController>(vc);
             screen->hl_textFieldShouldReturn(screen->searchTextField);
         },
         [](platform::ViewController *vc) {
             // The text is set before return so the new request carries jp "B".
             auto *screen = as<HLRedeemBrandListController>(vc);
             screen->searchTextField->setText(u"B"_s);
             screen->hl_textFieldShouldReturn(screen->searchTextField);
         },
         {},
         true},
    };
}

// How the server answers a page: a full one, two rows, none, or a failure (once, then two rows).
enum class Answer { Full, Short, Empty, FailOnce };

// Parameterised by PagedScreen, so each test below runs once per screen.
class PagedScreens : public orvotest::AppFixture, public testing::WithParamInterface<PagedScreen> {
    // Declared before the server, whose handler threads use them until it stops.
    std::mutex mutex_;
    // answer waits on it until its arrival number leaves held_; letGo and TearDown wake it.
    std::condition_variable gate_;
    // Arrival numbers whose replies must wait; a number added after its request has come in holds
    // nothing.
    std::set<int> held_;
    // Read only by waitForPages, to count a held request as gone when the screen cancels replaced
    // requests.
    std::set<int> superseded_;
    // Numbers the requests of the method in the order their handlers run, from 0.
    int arrivals_ = 0;
    // The answer for each page such as "A/2"; a page not scripted is answered Empty.
    QHash<QString, Answer> answers_;
    // Pages that have already failed once, so FailOnce fails only the first ask.
    std::set<QString> failed_;

protected:
    // A plain root is shown first so that open has something to push onto; the handler is in place
    // before any screen asks.
    void SetUp() override {
        AppFixture::SetUp();
        show(new platform::ViewController);
        server.handle(GetParam().method, [this](const RecordedRequest &request) { return answer(request); });
    }
    // Held handlers are let go before the base teardown, so no handler thread is still waiting
    // when the server stops.
    void TearDown() override {
        {
            std::lock_guard lock(mutex_);
            held_.clear();
        }
        gate_.notify_all();
        // cacheFairs set this account; clearing it keeps it from the next test.
        orvoUser()->account.clear();
        AppFixture::TearDown();
    }

    // The screen this test instance runs for.
    const PagedScreen &s() const { return GetParam(); }
    // False for a screen that asks one page per search, as pageSize 0 does.
    bool pages() const { return s().pageSize > 0; }

    // "A" is the first list's variant, "B" the one a new search asks for; "A/2" the first list's page 2.
    void script(const QString &page, Answer answer) {
        // Written under the lock since the handler reads answers_ on its own thread.
        std::lock_guard lock(mutex_);
        answers_.insert(page, answer);
    }
    // The requests of the screen's method with these arrival numbers (from 0) wait until let go.
    void hold(std::set<int> arrivals) {
        // Replaces the whole set, so each call lists every arrival still to hold.
        std::lock_guard lock(mutex_);
        held_ = std::move(arrivals);
    }
    // A replacing load has superseded the request with this arrival number.
    void superseded(int arrival) {
        // Taken under the lock that waitForPages reads it under.
        std::lock_guard lock(mutex_);
        superseded_.insert(arrival);
    }
    // The lock is released before notifying, so a woken handler can take it at once.
    void letGo(int arrival) {
        {
            std::lock_guard lock(mutex_);
            held_.erase(arrival);
        }
        gate_.notify_all();
    }

    // The screen's own needs are set up before the push, settle lets its first load begin, and
    // start then triggers the first list for a screen that loads nothing by itself.
    void open() {
        screen = s().open(server);
        navigation().pushViewController(screen, false);
        settle(1);
        if (s().start) s().start(screen);
    }
    // Read through the entry each time, since screen changes with every open.
    HLPagedList *paging() const { return s().paging(screen); }
    QStringList rows() const { return s().keys(screen); }

    // Waits until the server has seen `count` pages and the phone has every reply that is not held.
    void waitForPages(int count) {
        // Then waits for the phone's open tasks to fall to the held ones still running. With hold
        // {1, 2}, count 3, cancels set and arrival 1 superseded, only arrival 2 remains, so the
        // wait ends at one task.
        ASSERT_TRUE(waitFor([&] { return server.count(s().method) >= count; }));
        qsizetype held = 0;
        {
            std::lock_guard lock(mutex_);
            // A held request still runs on the phone, unless the screen cancelled it.
            for (const int arrival : held_)
                held += arrival < count && !(s().cancels && superseded_.contains(arrival)) ? 1 : 0;
        }
        ASSERT_TRUE(waitFor([&] { return PXNetWorking::allTasks().size() <= held; }));
        settle(0.5);
    }
    // Waits only until the server has seen the request; its reply may still be held or in flight.
    void waitForRequest(int count) {
        ASSERT_TRUE(waitFor([&] { return server.count(s().method) >= count; }));
    }

    // The person pulls the list up past its last row.
    void pullUp() {
        // Scrolls to the bottom first; if that alone started loading, or the footer is hidden, no
        // swipe is made. Otherwise a swipe of 250 upward, starting 20 above the table's bottom
        // edge, pulls past the last row.
        platform::TableView *table = paging()->table();
        table->setContentOffset(table->maximumContentOffset());
        ui.flush();
        if (paging()->footerState() != Footer::Idle) return;
        const QPointF bottom = table->mapTo(window.get(), QPointF(100, table->height() - 20));
        ui.swipe(bottom, bottom - QPointF(0, 250));
        ui.flush();
    }
    void tapTheCover() {
        // Waits out a toast that would otherwise take the tap.
        settle(3);  // a toast over the cover goes first
        auto *cover = ui.find<VQPlaceholderContainer>();
        ASSERT_NE(cover, nullptr);
        ui.tap(cover);
    }

    // The pages asked for, as "A/1" or "B/2".
    QStringList asked() const {
        // Uses every request the server recorded for the method, in order, including those still
        // held.
        QStringList list;
        for (const RecordedRequest &request : server.requests())
            if (request.method == s().method) list.append(pageOf(request));
        return list;
    }
    // The rows of pages such as "A/1", as the server sent them the last time.
    QStringList rowsOf(const QStringList &list) const {
        // Uses the answer a page gives when asked again, so a FailOnce page counts as its two
        // retry rows; "A/2" Short gives "A-2-0" and "A-2-1".
        QStringList keys;
        for (const QString &page : list) keys += pageKeys(page, countOf(page, false));
        return keys;
    }
    // Compares the rows held, the pages asked and the footer, each against its own expectation.
    void expectList(const QStringList &shown, const QStringList &asked, Footer footer) {
        EXPECT_EQ(rows(), rowsOf(shown));
        EXPECT_EQ(this->asked(), asked);
        EXPECT_EQ(paging()->footerState(), footer);
    }

    // The load-more's page is held; the refresh's first page comes back before it or after it.
    void refreshOverlappingALoadMore(bool oldReplyFirst) {
        // Arrival 0 is A/1, arrival 1 the load-more's A/2 and arrival 2 the refresh's A/1; both
        // later ones are held. The pull during the refresh must ask nothing, so three pages are
        // asked in all. When the old A/2 comes back first, none of its rows may appear; the end
        // state is only A/1, Idle, and next page 2.
        if (!pages()) GTEST_SKIP() << "one page per search";
        script(u"A/1"_s, Answer::Full);
        script(u"A/2"_s, Answer::Full);
        open();
        ASSERT_NO_FATAL_FAILURE(waitForPages(1));
        hold({1, 2});
        pullUp();
        ASSERT_NO_FATAL_FAILURE(waitForRequest(2));
        s().refresh(screen);
        superseded(1);
        ASSERT_NO_FATAL_FAILURE(waitForRequest(3));
        EXPECT_EQ(paging()->footerState(), Footer::Hidden) << "no load-more while the refresh runs";
        pullUp();
        letGo(oldReplyFirst ? 1 : 2);
        ASSERT_NO_FATAL_FAILURE(waitForPages(3));
        if (oldReplyFirst) {
            EXPECT_FALSE(rows().contains(rowsOf({u"A/2"_s}).first())) << "the old page adds nothing";
        }
        letGo(oldReplyFirst ? 2 : 1);
        ASSERT_NO_FATAL_FAILURE(waitForPages(3));
        expectList({u"A/1"_s}, {u"A/1"_s, u"A/2"_s, u"A/1"_s}, Footer::Idle);
        EXPECT_EQ(paging()->nextPage(), 2) << "the page number moved once";
    }

    // Declared after the fields it uses, so it stops before they go.
    orvotest::FakeOrganiserServer server;
    platform::ViewController *screen = nullptr;

private:
    // Only the variant value and the page number count; "fair_id" 89 with page 1 on cash records
    // gives "B/1".
    QString pageOf(const RecordedRequest &request) const {
        const bool second = !s().variantKey.isEmpty() && request.params.value(s().variantKey) == s().second;
        return (second ? u"B/"_s : u"A/"_s) + request.params.value(s().pageKey);
    }
    // Full gives pageSize rows, Short two, FailOnce minus one on its first ask and two after, and
    // Empty or an unscripted page none.
    int countOf(const QString &page, bool firstAsk) const {
        switch (answers_.value(page, Answer::Empty)) {
            case Answer::Full:
                return s().pageSize;
            case Answer::Short:
                return 2;
            case Answer::FailOnce:
                return firstAsk ? -1 : 2;
            case Answer::Empty:
                break;
        }
        return 0;
    }
    // The page's slash becomes a dash: "A/2" with 3 rows gives "A-2-0", "A-2-1" and "A-2-2".
    static QStringList pageKeys(const QString &page, int count) {
        QStringList keys;
        for (int i = 0; i < count; ++i)
            keys.append(QString(page).replace(u'/', u'-') + u"-"_s + QString::number(i));
        return keys;
    }
    // Runs on a server handler thread. The arrival number is taken and the hold waited out under
    // one lock, and failed_ is updated there too, so a page asked twice fails only once. A failure
    // answers code 1; any other answer is count rows built by row and wrapped by reply.
    FakeReply answer(const RecordedRequest &request) {
        const QString page = pageOf(request);
        int count = 0;
        {
            std::unique_lock lock(mutex_);
            const int arrival = arrivals_++;
            gate_.wait(lock, [&] { return !held_.contains(arrival); });
            count = countOf(page, !failed_.contains(page));
            if (count < 0) failed_.insert(page);
        }
        if (count < 0) return FakeReply::json(orvotest::failure(1, u"服务繁忙"_s));
        QJsonArray list;
        for (const QString &key : pageKeys(page, count)) list.append(s().row(key));
        return FakeReply::json(s().reply(list, s().pageSize));
    }
};

// Two rows, fewer than a full page, leave nothing to load, so the footer is hidden.
TEST_P(PagedScreens, AShortFirstPage) {
    script(u"A/1"_s, Answer::Short);
    open();
    ASSERT_NO_FATAL_FAILURE(waitForPages(1));
    expectList({u"A/1"_s}, {u"A/1"_s}, Footer::Hidden);
}

// A/1 is not scripted, so it answers with no rows.
TEST_P(PagedScreens, AnEmptyList) {
    open();
    ASSERT_NO_FATAL_FAILURE(waitForPages(1));
    expectList({}, {u"A/1"_s}, Footer::Hidden);
}

// A full first page leaves the footer Idle; the short second one hides it.
TEST_P(PagedScreens, AFullPageThenAShortOne) {
    if (!pages()) GTEST_SKIP() << "one page per search";
    script(u"A/1"_s, Answer::Full);
    script(u"A/2"_s, Answer::Short);
    open();
    ASSERT_NO_FATAL_FAILURE(waitForPages(1));
    expectList({u"A/1"_s}, {u"A/1"_s}, Footer::Idle);
    pullUp();
    ASSERT_NO_FATAL_FAILURE(waitForPages(2));
    expectList({u"A/1"_s, u"A/2"_s}, {u"A/1"_s, u"A/2"_s}, Footer::Hidden);
}

// The refresh's first page comes back before the held load-more.
TEST_P(PagedScreens, ARefreshOverlappingALoadMoreAnsweredFirstKeepsOnlyTheNewFirstPage) {
    refreshOverlappingALoadMore(false);
}

// The held load-more comes back first and must add nothing.
TEST_P(PagedScreens, ARefreshOverlappingALoadMoreAnsweredLastKeepsOnlyTheNewFirstPage) {
    refreshOverlappingALoadMore(true);
}

// Arrival 1, the load-more's A/2, is held while B/1 answers short; letting A/2 go later must
// change neither the rows, the pages asked nor the footer.
TEST_P(PagedScreens, ANewSearchOverlappingALoadMoreShowsOnlyTheNewList) {
    if (!pages() || !s().search) GTEST_SKIP() << "no load-more or no search";
    script(u"A/1"_s, Answer::Full);
    script(u"A/2"_s, Answer::Full);
    script(u"B/1"_s, Answer::Short);
    open();
    ASSERT_NO_FATAL_FAILURE(waitForPages(1));
    hold({1});
    pullUp();
    ASSERT_NO_FATAL_FAILURE(waitForRequest(2));
    s().search(screen);
    superseded(1);
    ASSERT_NO_FATAL_FAILURE(waitForPages(3));
    expectList({u"B/1"_s}, {u"A/1"_s, u"A/2"_s, u"B/1"_s}, Footer::Hidden);
    letGo(1);
    ASSERT_NO_FATAL_FAILURE(waitForPages(3));
    expectList({u"B/1"_s}, {u"A/1"_s, u"A/2"_s, u"B/1"_s}, Footer::Hidden);
}

// The first list's page comes back while the newer list loads its next page: it neither replaces the
// rows nor ends that page's loading (which would let the footer ask again).
TEST_P(PagedScreens, AnOlderSearchAnsweredAfterANewerOneChangesNothing) {
    // Arrival 0, the first A/1, is held while the new list's first page, arrival 1, is answered
    // Full. The pull then asks arrival 2, its page 2, held too. Letting arrival 0 go must leave
    // the footer Loading so the next pull asks nothing; arrival 2's short page then hides it.
    // Without a search, newer is "A" and the refresh stands in.
    if (!pages()) GTEST_SKIP() << "one page per search";
    const QString newer = s().search ? u"B"_s : u"A"_s;
    script(u"A/1"_s, Answer::Full);
    script(u"A/2"_s, Answer::Short);
    script(u"B/1"_s, Answer::Full);
    script(u"B/2"_s, Answer::Short);
    hold({0, 2});
    open();
    ASSERT_NO_FATAL_FAILURE(waitForRequest(1));
    (s().search ? s().search : s().refresh)(screen);
    superseded(0);
    ASSERT_NO_FATAL_FAILURE(waitForPages(2));
    EXPECT_EQ(rows(), rowsOf({newer + u"/1"_s}));
    pullUp();
    ASSERT_NO_FATAL_FAILURE(waitForRequest(3));
    letGo(0);
    ASSERT_NO_FATAL_FAILURE(waitForPages(3));
    EXPECT_EQ(paging()->footerState(), Footer::Loading) << "the newer list's page still loads";
    pullUp();
    EXPECT_EQ(server.count(s().method), 3);
    letGo(2);
    ASSERT_NO_FATAL_FAILURE(waitForPages(3));
    expectList({newer + u"/1"_s, newer + u"/2"_s}, {u"A/1"_s, newer + u"/1"_s, newer + u"/2"_s},
               Footer::Hidden);
}

// A/2 fails the first time: the rows stay A/1, the footer returns to Idle and the next page stays
// 2; after the toast has gone, a second pull asks A/2 again and its two rows hide the footer.
TEST_P(PagedScreens, AFailedLoadMoreIsAskedAgain) {
    if (!pages()) GTEST_SKIP() << "one page per search";
    script(u"A/1"_s, Answer::Full);
    script(u"A/2"_s, Answer::FailOnce);
    open();
    ASSERT_NO_FATAL_FAILURE(waitForPages(1));
    pullUp();
    ASSERT_NO_FATAL_FAILURE(waitForPages(2));
    expectList({u"A/1"_s}, {u"A/1"_s, u"A/2"_s}, Footer::Idle);
    EXPECT_EQ(paging()->nextPage(), 2);
    settle(3);
    pullUp();
    ASSERT_NO_FATAL_FAILURE(waitForPages(3));
    expectList({u"A/1"_s, u"A/2"_s}, {u"A/1"_s, u"A/2"_s, u"A/2"_s}, Footer::Hidden);
}

// A failed first page leaves no rows and a cover; tapping it asks A/1 again, whose two rows
// replace the cover.
TEST_P(PagedScreens, AFailedFirstPageIsAskedAgainWithATap) {
    script(u"A/1"_s, Answer::FailOnce);
    open();
    ASSERT_NO_FATAL_FAILURE(waitForPages(1));
    expectList({}, {u"A/1"_s}, Footer::Hidden);
    ASSERT_NO_FATAL_FAILURE(tapTheCover());
    ASSERT_NO_FATAL_FAILURE(waitForPages(2));
    expectList({u"A/1"_s}, {u"A/1"_s, u"A/1"_s}, Footer::Hidden);
    EXPECT_EQ(ui.find<VQPlaceholderContainer>(), nullptr);
}

// Each screen becomes one instance of every test, named from its name with spaces turned to
// underscores, as "my_homeowners".
INSTANTIATE_TEST_SUITE_P(EveryPagedScreen, PagedScreens, testing::ValuesIn(screens()),
                         [](const testing::TestParamInfo<PagedScreen> &info) {
                             QString name = QString::fromLatin1(info.param.name);
                             name.replace(u' ', u'_');
                             return name.toStdString();
                         });

}  // namespace
