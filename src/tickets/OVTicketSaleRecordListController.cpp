/*
 * Shows one tab's sale records. viewDidLoad builds a table above a hidden totals bar, then hands
 * the table to an HLPagedList that fetches pages through reqForListDataWithParamer. Each reply
 * goes back to the pager: on failure with the message, on success with a callback that runs
 * takePage to replace or extend dataList and, for a first page, settle the totals bar. Requests
 * are owned by requests_, and their callbacks are guarded by this controller.
 */
#include "tickets/OVTicketSaleRecordListController.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+TicketSale.h"
#include "platform/foundation/Guard.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tickets/OVTicketSaleRecordBottomView.h"
#include "tickets/OVTicketSaleRecordListCell.h"
#include "uikit/UIColor+Theme.h"
#include "uikit/UIView+VQPlaceholderView.h"

using namespace Qt::StringLiterals;

namespace {

// With no key window this returns false, so the bar takes the shorter height.
bool hasBottomSafeArea() {
    platform::Window *window = platform::Window::keyWindow();
    return window && window->safeAreaInsets().bottom() > 0;
}

}  // namespace

OVTicketSaleRecordListController::OVTicketSaleRecordListController(QObject *parent)
    : platform::ViewController(parent) {}

void OVTicketSaleRecordListController::viewDidLoad() {
    view()->setBackgroundColor(Qt::white);
    // Must run before the pager is made, since the pager takes listTableView.
    createUI();
    HLPagedList::Settings settings;
    settings.pageKey = u"page"_s;
    settings.pageSize = 20;
    settings.footer = HLPagedList::Footer::PullPastEnd;
    settings.cover = view();
    settings.sizesCoverBeforeLayout = true;
    settings.emptyTitle = u"暂无数据"_s;
    paging = new HLPagedList(this, listTableView, settings, [this](const HLPagedList::Page &page) {
        return reqForListDataWithParamer(page);
    });
    // Starts the first page; rows and the totals bar appear only when its reply arrives.
    paging->reload();
}
void OVTicketSaleRecordListController::createUI() {
    platform::View *root = view();
    bottomView = new OVTicketSaleRecordBottomView;
    bottomView->setHidden(true);
    root->addSubview(bottomView);
    platform::ConstraintMaker::make(bottomView)
        .left(root->anchors().left)
        .right(root->anchors().right)
        .bottom(root->anchors().bottom)
        .height(hasBottomSafeArea() ? 104 : 70);

    auto *table = new platform::TableView(platform::TableView::Style::Plain);
    table->setBackgroundColor(Qt::white);
    table->setSeparatorColor(tableViewSeparatorColor());
    table->setSeparatorInset({0, 16, 0, 0});
    table->setRowHeight(OVTicketSaleRecordListCell::kHeight);
    table->setTableFooterView(new platform::View);
    table->setAllowsSelection(false);
    table->registerClass<OVTicketSaleRecordListCell>(OVTicketSaleRecordListCell::kReuseIdentifier);
    root->addSubview(table);
    // The table ends at the bar's top edge, so rows never run under the totals.
    platform::ConstraintMaker::make(table)
        .top(root->anchors().top)
        .left(root->anchors().left)
        .right(root->anchors().right)
        .bottom(bottomView->anchors().top);
    table->dataSource.numberOfRows = [this](platform::TableView *, int) { return int(dataList.size()); };
    table->dataSource.cellForRow = [this](platform::TableView *tv, platform::IndexPath path) {
        auto *cell = static_cast<OVTicketSaleRecordListCell *>(
            tv->dequeueReusableCell(OVTicketSaleRecordListCell::kReuseIdentifier, path));
        // The bounds check leaves a cell unconfigured rather than reading past the end of
        // dataList.
        if (path.row < dataList.size()) cell->configList(dataList[path.row]);
        return cell;
    };
    // Dragging the list dismisses any keyboard in the view.
    table->scrollDelegate.willBeginDragging = [this](platform::ScrollView *) { view()->endEditing(true); };
    listTableView = table;
}

// Clears a placeholder left over from an earlier failure before asking for the first page again.
void OVTicketSaleRecordListController::refreshData() {
    vq_removePlaceholderView(view());
    paging->reload();
}

platform::net::TaskPtr OVTicketSaleRecordListController::reqForListDataWithParamer(
    const HLPagedList::Page &page) {
    // The task is returned to the pager as well as held by requests_.
    return requests_.own(OVBaseReq::ticketSaleReqForRecordsWithTime(
        time, page.number, page.size,
        platform::guard(this, [this, page](bool success, const QList<OVTicketSaleRecordItem> &rows,
                                           const QString &onlineAmount, const QString &cashAmount,
                                           const QString &message) {
            if (!success) return paging->failed(page, message);
            paging->arrived(page, [&] { return takePage(rows, onlineAmount, cashAmount, page.isAdd); });
        })));
}

// Returns the number of rows taken. A first page of 20 replaces dataList, a second page of 7
// appends to give 27, and an empty first page clears the list and hides the bar.
qsizetype OVTicketSaleRecordListController::takePage(const QList<OVTicketSaleRecordItem> &rows,
                                                     const QString &onlineAmount, const QString &cashAmount,
                                                     bool isAdd) {
    if (isAdd) {
        dataList.append(rows);
        return rows.size();
    }
    dataList = rows;
    // The bar shows the totals of the first page's reply; later pages leave it alone.
    bottomView->setHidden(rows.isEmpty());
    if (!rows.isEmpty()) bottomView->configText(onlineAmount, cashAmount);
    return rows.size();
}
