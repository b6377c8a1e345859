/*
 * Shows the user's verification records as a paged list of fixed-height cards. viewDidLoad builds
 * the table and hands it to an HLPagedList, which calls reqForListDataWithParamer for each page it
 * wants. The request's callback reports failure to the pager, or lets it append or replace the
 * record list and returns the number of rows received. requests_ keeps ownership of each request
 * task, and didMatchPreLoadingState forwards preload triggers to the pager.
 */
#include "welfare/HLWelfareCheckRecordController.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Welfare.h"
#include "platform/foundation/Guard.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/TableView.h"
#include "uikit/HLPagedList.h"
#include "uikit/UIColor+Theme.h"
#include "welfare/HLWelfareCheckRecordCell.h"

using namespace Qt::StringLiterals;

HLWelfareCheckRecordController::HLWelfareCheckRecordController(QObject *parent)
    : platform::ViewController(parent) {}

void HLWelfareCheckRecordController::viewDidLoad() {
    setTitle(u"我的核销记录"_s);
    view()->setBackgroundColor(commonBackgroundColor());
    createUI();
    HLPagedList::Settings settings;
    // Asks for 20 records per page, sending the page size under the "rowCount" key.
    settings.pageSize = 20;
    settings.sizeKey = u"rowCount"_s;
    settings.pullToRefresh = true;
    settings.preloads = true;
    settings.cover = view();
    settings.sizesCoverBeforeLayout = true;
    settings.emptyTitle = u"暂无数据"_s;
    paging = new HLPagedList(this, listTableView, settings, [this](const HLPagedList::Page &page) {
        return reqForListDataWithParamer(page);
    });
    // Starts the first page load as soon as the view is ready.
    paging->reload();
}

void HLWelfareCheckRecordController::createUI() {
    auto *table = new platform::TableView(platform::TableView::Style::Plain, view());
    table->setBackgroundColor(commonBackgroundColor());
    table->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    // Every card is the same height: its labels have fixed heights.
    table->setRowHeight(HLWelfareCheckRecordCell::kHeight);
    table->setTableFooterView(new platform::View);
    table->setAlwaysBounceVertical(true);
    table->registerClass<HLWelfareCheckRecordCell>(HLWelfareCheckRecordCell::kReuseIdentifier);
    platform::ConstraintMaker::make(table).edges(view()->anchors());
    table->dataSource.numberOfRows = [this](platform::TableView *, int) { return int(dataList.size()); };
    table->dataSource.cellForRow = [this](platform::TableView *tv, platform::IndexPath path) {
        auto *cell = static_cast<HLWelfareCheckRecordCell *>(
            tv->dequeueReusableCell(HLWelfareCheckRecordCell::kReuseIdentifier, path));
        // Configures the cell only when the row is in range; otherwise it is returned as dequeued.
        if (path.row < dataList.size()) cell->configList(dataList[path.row]);
        return cell;
    };
    listTableView = table;
}

platform::net::TaskPtr HLWelfareCheckRecordController::reqForListDataWithParamer(
    const HLPagedList::Page &page) {
    return requests_.own(OVBaseReq::welfareVerificationListWithParamer(
        page.params, platform::guard(this, [this, page](bool success, const QList<HLWelfareCheckRecordItem> &rows,
                                                        const QString &message) {
            // On failure the pager receives the page and the message, and the record list is left
            // unchanged.
            if (!success) return paging->failed(page, message);
            paging->arrived(page, [&] {
                // A page marked as added extends the list; any other page, such as a refresh,
                // replaces it.
                if (page.isAdd)
                    dataList.append(rows);
                else
                    dataList = rows;
                // Hands the pager the count of rows this page brought.
                return rows.size();
            });
        })));
}

// Forwarded so the pager decides whether to fetch the next page.
void HLWelfareCheckRecordController::didMatchPreLoadingState() {
    paging->didMatchPreLoadingState();
}
