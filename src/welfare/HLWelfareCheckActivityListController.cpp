#include "welfare/HLWelfareCheckActivityListController.h"

#include "platform/foundation/Guard.h"
#include "platform/foundation/Records.h"
#include "uikit/HLPagedList.h"
#include "welfare/HLWelfareCheckActivityListCell.h"

using namespace Qt::StringLiterals;

HLWelfareCheckActivityListController::HLWelfareCheckActivityListController(QObject *parent)
    : HLWelfareChooserController(parent) {}

void HLWelfareCheckActivityListController::viewDidLoad() {
    setTitle(u"活动列表"_s);
    view()->setBackgroundColor(Qt::white);
    createTable(0);
    listTableView->registerClass<HLWelfareCheckActivityListCell>(
        HLWelfareCheckActivityListCell::kReuseIdentifier);
    listTableView->setRefreshHeader(
        new platform::RefreshHeader(platform::guard(this, [this] { paging->reloadFirstPage(); })));
    startLoading({{u"method"_s, u"harlo.erp.apporderprize.getFairSelectList"_s},
                  {u"all"_s, u"0"_s},
                  {u"current"_s, u"1"_s}});
}

platform::TableViewCell *HLWelfareCheckActivityListController::cellForRow(platform::TableView *table,
                                                                          platform::IndexPath path) {
    auto *cell = static_cast<HLWelfareCheckActivityListCell *>(
        table->dequeueReusableCell(HLWelfareCheckActivityListCell::kReuseIdentifier, path));
    if (path.row < dataList.size()) cell->configList(dataList[path.row]);
    return cell;
}

void HLWelfareCheckActivityListController::takeRows(const QJsonValue &data, bool isAdd) {
    QList<HLWelfareCheckActivityItem> rows = platform::mapArray<HLWelfareCheckActivityItem>(data);
    paging->isShowTableViewFooterView(rows.size() > 199);
    if (isAdd) {
        dataList.append(rows);
        return;
    }
    if (activityItem)
        for (HLWelfareCheckActivityItem &row : rows)
            row.selected = row.activityId == activityItem->activityId;
    dataList = rows;
}

void HLWelfareCheckActivityListController::didChooseRow(int row) {
    if (selectActivityBlock) selectActivityBlock(dataList[row]);
}
