/*
 * Base class for the source and channel lists. setupViews builds a plain white table of 55-point
 * rows with no separators and fills it from the subclass's rowCount and configCell. Taps go to
 * didChooseRow, and paging goes to an HLPagedList that calls requestPage. loadData and
 * loadMoreData only forward to that paging, so setupViews must run before either of them.
 */
#include "customers/HLCustomListController.h"

#include "customers/HLCustomChannelCell.h"
#include "platform/ui/ConstraintMaker.h"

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
        // A row past rowCount gets a plain empty cell instead of configCell reading past the list.
        if (path.row >= rowCount())
            return new platform::TableViewCell(platform::TableViewCell::Style::Default, QString());
        platform::TableViewCell *cell = tv->dequeueReusableCell(HLCustomChannelCell::kReuseIdentifier, path);
        configCell(cell, path.row);
        return cell;
    };
    table->delegate.didSelectRow = [this](platform::TableView *tv, platform::IndexPath path) {
        // Deselected before acting, so the row never stays highlighted; taps past the list are
        // ignored.
        tv->deselectRow(path, true);
        if (path.row < rowCount()) didChooseRow(path.row);
    };
    tableView = table;
    HLPagedList::Settings settings;
    // Pages hold kRowCount rows, passed under the size key "rowCount".
    settings.pageSize = kRowCount;
    settings.sizeKey = QStringLiteral("rowCount");
    settings.footer = HLPagedList::Footer::PullPastEnd;
    settings.pullToRefresh = true;
    settings.failure = HLPagedList::Failure::Toast;
    settings.toastsLoadMoreFailure = true;
    // Created last, once the table exists, since the paging drives that table.
    paging = new HLPagedList(this, table, settings,
                             [this](const HLPagedList::Page &page) { return requestPage(page); });
}

void HLCustomListController::loadData() {
    paging->reload();
}

void HLCustomListController::loadMoreData() {
    paging->loadMore();
}
