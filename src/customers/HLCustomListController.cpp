#include "customers/HLCustomListController.h"

#include "customers/HLCustomChannelCell.h"
#include "platform/foundation/Guard.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/LoadMoreFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "uikit/UIView+HLProgressHUD.h"

HLCustomListController::HLCustomListController(QObject *parent) : platform::ViewController(parent) {}

void HLCustomListController::setupViews() {
    auto *table = new platform::TableView(platform::TableView::Style::Plain, view());
    table->setBackgroundColor(Qt::white);
    table->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    table->setTableFooterView(new platform::View);
    table->setRowHeight(55);
    table->setAlwaysBounceVertical(true);
    table->registerClass<HLCustomChannelCell>(HLCustomChannelCell::kReuseIdentifier);
    platform::ConstraintMaker::make(table).edges(view()->safeArea());
    table->dataSource.numberOfRows = [this](platform::TableView *, int) { return rowCount(); };
    table->dataSource.cellForRow = [this](platform::TableView *tv, platform::IndexPath path) {
        if (path.row >= rowCount())
            return new platform::TableViewCell(platform::TableViewCell::Style::Default, QString());
        platform::TableViewCell *cell = tv->dequeueReusableCell(HLCustomChannelCell::kReuseIdentifier, path);
        configCell(cell, path.row);
        return cell;
    };
    table->delegate.didSelectRow = [this](platform::TableView *tv, platform::IndexPath path) {
        tv->deselectRow(path, true);
        if (path.row < rowCount()) didChooseRow(path.row);
    };
    table->setRefreshHeader(new platform::RefreshHeader(platform::guard(this, [this] { loadData(); })));
    auto *footer = new platform::LoadMoreFooter(platform::guard(this, [this] { loadMoreData(); }),
                                                platform::LoadMoreFooter::Trigger::PullPastEnd);
    table->setLoadMoreFooter(footer);
    footer->setHidden(true);
    tableView = table;
}

void HLCustomListController::loadData() {
    curPage = 1;
    requestPage(++generation_, false);
}

void HLCustomListController::loadMoreData() {
    ++curPage;
    requestPage(generation_, true);
}

void HLCustomListController::endRefreshing() {
    if (!tableView) return;
    if (platform::RefreshHeader *header = tableView->refreshHeader()) header->endRefreshing();
    if (platform::LoadMoreFooter *footer = tableView->loadMoreFooter()) footer->endLoading();
}

void HLCustomListController::pageArrived(quint64 generation, qsizetype rows) {
    endRefreshing();
    if (!isCurrent(generation)) return;
    tableView->reloadData();
    if (platform::LoadMoreFooter *footer = tableView->loadMoreFooter()) footer->setHidden(rows < kRowCount);
    hl_hideHUD(view());
}

void HLCustomListController::pageFailed(quint64 generation, bool isAdd, const QString &message) {
    endRefreshing();
    if (!isCurrent(generation)) return;
    if (isAdd) --curPage;  // the next pull asks the same page again
    hl_showError(view(), message, 1.2);
}
