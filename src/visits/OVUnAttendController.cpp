/*
 * Shows the homeowners of fairId who will not attend. HLPagedList drives the paging: 30 rows a
 * page, the size sent as "rowCount", pull-to-refresh, and failures shown as toasts. For each page,
 * HLPagedList calls requestPage, which sends the page's parameters and reports the rows back
 * through failed or arrived. customers is the table's only data source; a reload replaces it and
 * each further page appends to it.
 */
#include "visits/OVUnAttendController.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Visit.h"
#include "platform/foundation/Guard.h"
#include "platform/foundation/Records.h"
#include "platform/system/PhoneCall.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/TableView.h"
#include "uikit/UIColor+HLHexString.h"
#include "visits/OVUnAttendCell.h"

using namespace Qt::StringLiterals;

namespace {

const QString kCellIdentifier = u"OVUnAttendCell"_s;

}  // namespace

OVUnAttendController::OVUnAttendController(const QString &fairId, QObject *parent)
    : platform::ViewController(parent), fairId(fairId) {}

void OVUnAttendController::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    view()->setBackgroundColor(colorWithHexString(u"#F8F8F8"_s));
    setTitle(u"不参加业主"_s);
    setupTableView();
    loadData();
}

void OVUnAttendController::setupTableView() {
    platform::View *root = view();
    aTableView = new platform::TableView(platform::TableView::Style::Plain);
    aTableView->setBackgroundColor(Qt::white);
    aTableView->setTableFooterView(new platform::View());
    aTableView->setRowHeight(70);
    // Registering the cell class under this identifier is what makes the static_cast after
    // dequeueing valid.
    aTableView->registerClass<OVUnAttendCell>(kCellIdentifier);
    aTableView->dataSource.numberOfRows = [this](platform::TableView *, int) {
        return int(customers.size());
    };
    aTableView->dataSource.cellForRow = [this](platform::TableView *table, platform::IndexPath path) {
        auto *cell = static_cast<OVUnAttendCell *>(table->dequeueReusableCell(kCellIdentifier, path));
        cell->configForCustomer(customers.at(path.row));
        // The number is captured by value, so the handler keeps calling this row's homeowner even
        // if customers changes later. An empty number dials nothing.
        const QString number = customers.at(path.row).contacts_mobile();
        cell->phonecallHandle = [number] {
            if (!number.isEmpty()) platform::system::dial(number);
        };
        return cell;
    };
    // Rows have no action of their own, so a selection is cleared at once.
    aTableView->delegate.didSelectRow = [](platform::TableView *table, platform::IndexPath path) {
        table->deselectRow(path, true);
    };
    HLPagedList::Settings settings;
    settings.pageSize = 30;
    settings.sizeKey = u"rowCount"_s;
    settings.pullToRefresh = true;
    settings.failure = HLPagedList::Failure::Toast;
    settings.toastsLoadMoreFailure = true;
    paging = new HLPagedList(this, aTableView, settings,
                             [this](const HLPagedList::Page &page) { return requestPage(page); });
    // Set before viewDidLoad calls loadData, so the fair id is already in place for the first
    // page.
    paging->parameters = {{u"fair_id"_s, fairId}};
    root->addSubview(aTableView);
    platform::ConstraintMaker::make(aTableView)
        .top(root->safeArea().top, 10)
        .left(root->safeArea().left)
        .right(root->safeArea().right)
        .bottom(root->safeArea().bottom);
}

void OVUnAttendController::loadData() {
    paging->reload();
}

void OVUnAttendController::loadMoreData() {
    paging->loadMore();
}

// On failure the page is handed back to paging with the message. On success, arrived runs the
// lambda, which clears customers for a reload, appends the page and returns its row count. A
// reload of 30 rows gives 30, and a further page of 12 gives 42.
platform::net::TaskPtr OVUnAttendController::requestPage(const HLPagedList::Page &page) {
    return requests_.own(OVBaseReq::getUnAttendCustomersWithParamer(
        page.params,
        platform::guard(this, [this, page](bool success, const QJsonArray &rows, const QString &message) {
            if (!success) return paging->failed(page, message);
            paging->arrived(page, [&] {
                const QList<OVCustomerModel> pageRows = platform::mapArray<OVCustomerModel>(rows);
                if (!page.isAdd) customers.clear();
                customers.append(pageRows);
                return pageRows.size();
            });
        })));
}
