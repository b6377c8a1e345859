/*
 * Lists fairs through the paging of its base chooser. The base asks requestPage for each page, and
 * each answer goes through takeRows, which replaces dataList on a fresh load or extends it on a
 * follow-on page. The base reads dataList through rowCount and cellForRow. A tap hands the chosen
 * fair to selectActivityBlock.
 */
#include "welfare/HLWelfareCheckActivityListController.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Welfare.h"
#include "welfare/HLWelfareCheckActivityListCell.h"

using namespace Qt::StringLiterals;

HLWelfareCheckActivityListController::HLWelfareCheckActivityListController(QObject *parent)
    : HLWelfareChooserController(parent) {}

void HLWelfareCheckActivityListController::viewDidLoad() {
    setTitle(u"活动列表"_s);
    view()->setBackgroundColor(Qt::white);
    createTable(0);
    // Registered before any row is dequeued; cellForRow casts the dequeued cell to this class
    // without a check, so the identifier must stay tied to it.
    listTableView->registerClass<HLWelfareCheckActivityListCell>(
        HLWelfareCheckActivityListCell::kReuseIdentifier);
    HLPagedList::Settings settings;
    settings.pageSize = 200;
    settings.pullToRefresh = true;
    // Pages of 200 with pull-to-refresh; every request also carries "all" set to "0".
    startLoading(settings, {{u"all"_s, u"0"_s}});
}

platform::net::TaskPtr HLWelfareCheckActivityListController::requestPage(const HLPagedList::Page &page) {
    return OVBaseReq::welfareFairListWithParamer(
        page.params, pageFinish<HLWelfareCheckActivityItem>(page, [this, isAdd = page.isAdd](const auto &rows) {
            return takeRows(rows, isAdd);
        }));
}

platform::TableViewCell *HLWelfareCheckActivityListController::cellForRow(platform::TableView *table,
                                                                          platform::IndexPath path) {
    auto *cell = static_cast<HLWelfareCheckActivityListCell *>(
        table->dequeueReusableCell(HLWelfareCheckActivityListCell::kReuseIdentifier, path));
    // A row past the end of dataList returns the cell as it was dequeued.
    if (path.row < dataList.size()) cell->configList(dataList[path.row]);
    return cell;
}

// Only a fresh load marks the current fair; follow-on pages are appended unmarked. With
// activityItem "7" and rows 5, 7 and 9, only the row of 7 gets selected. Either way the count of
// rows taken is returned.
qsizetype HLWelfareCheckActivityListController::takeRows(QList<HLWelfareCheckActivityItem> rows, bool isAdd) {
    if (isAdd) {
        dataList.append(rows);
        return rows.size();
    }
    if (activityItem)
        for (HLWelfareCheckActivityItem &row : rows)
            row.selected = row.activityId == activityItem->activityId;
    dataList = rows;
    return rows.size();
}

void HLWelfareCheckActivityListController::didChooseRow(int row) {
    // Does nothing when no block is set.
    if (selectActivityBlock) selectActivityBlock(dataList[row]);
}
