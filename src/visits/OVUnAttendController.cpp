#include "visits/OVUnAttendController.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Visit.h"
#include "platform/foundation/Guard.h"
#include "platform/foundation/Records.h"
#include "platform/system/PhoneCall.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/TableView.h"
#include "uikit/UIColor+HLHexString.h"
#include "uikit/UIView+HLProgressHUD.h"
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
    curIndexPage = 1;
    pageSize = 30;
    setupTableView();
    loadData();
}

void OVUnAttendController::setupTableView() {
    platform::View *root = view();
    aTableView = new platform::TableView(platform::TableView::Style::Plain);
    aTableView->setBackgroundColor(Qt::white);
    aTableView->setTableFooterView(new platform::View());
    aTableView->setRowHeight(70);
    aTableView->registerClass<OVUnAttendCell>(kCellIdentifier);
    aTableView->dataSource.numberOfRows = [this](platform::TableView *, int) {
        return int(customers.size());
    };
    aTableView->dataSource.cellForRow = [this](platform::TableView *table, platform::IndexPath path) {
        auto *cell = static_cast<OVUnAttendCell *>(table->dequeueReusableCell(kCellIdentifier, path));
        cell->configForCustomer(customers.at(path.row));
        const QString number = customers.at(path.row).contacts_mobile();
        cell->phonecallHandle = [number] {
            if (!number.isEmpty()) platform::system::dial(number);
        };
        return cell;
    };
    aTableView->delegate.didSelectRow = [](platform::TableView *table, platform::IndexPath path) {
        table->deselectRow(path, true);
    };
    aTableView->setRefreshHeader(new platform::RefreshHeader(platform::guard(this, [this] { loadData(); })));
    aTableView->setLoadMoreFooter(
        new platform::LoadMoreFooter(platform::guard(this, [this] { loadMoreData(); })));
    root->addSubview(aTableView);
    platform::ConstraintMaker::make(aTableView)
        .top(root->safeArea().top, 10)
        .left(root->safeArea().left)
        .right(root->safeArea().right)
        .bottom(root->safeArea().bottom);
}

void OVUnAttendController::loadData() {
    curIndexPage = 1;
    ++generation_;
    requestPage(1);
}

void OVUnAttendController::loadMoreData() {
    curIndexPage += 1;
    requestPage(curIndexPage);
}

void OVUnAttendController::requestPage(qint64 page) {
    const QVariantMap params{{u"current"_s, QString::number(page)},
                             {u"rowCount"_s, QString::number(pageSize)},
                             {u"fair_id"_s, fairId}};
    OVBaseReq::getUnAttendCustomersWithParamer(
        params, platform::guard(this, [this, page, generation = generation_](
                                          bool success, const QJsonArray &rows, const QString &message) {
            const bool first = page == 1;
            if (first)
                aTableView->refreshHeader()->endRefreshing();
            else
                aTableView->loadMoreFooter()->endLoading();
            // A later page 1 has replaced the list this page belonged to.
            if (generation != generation_) return;
            if (!success) {
                hl_showError(view(), message, 1.2);
                // The next load-more asks for the page that failed again.
                if (!first) curIndexPage -= 1;
                return;
            }
            const QList<OVCustomerModel> pageRows = platform::mapArray<OVCustomerModel>(rows);
            if (first) customers.clear();
            customers.append(pageRows);
            aTableView->loadMoreFooter()->setHidden(pageRows.size() < pageSize);
            aTableView->reloadData();
        }));
}
