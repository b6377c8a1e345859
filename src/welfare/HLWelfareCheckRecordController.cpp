#include "welfare/HLWelfareCheckRecordController.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseParser.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVInterface.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/PXNetWorking.h"
#include "platform/foundation/Guard.h"
#include "platform/foundation/Logger.h"
#include "platform/foundation/Records.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/TableView.h"
#include "uikit/HLPagedList.h"
#include "uikit/UIColor+Theme.h"
#include "welfare/HLWelfareCheckRecordCell.h"

#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

const QString kMethod = u"harlo.erp.vrk.getVerificationList"_s;

}  // namespace

HLWelfareCheckRecordController::HLWelfareCheckRecordController(QObject *parent)
    : platform::ViewController(parent) {}

void HLWelfareCheckRecordController::viewDidLoad() {
    setTitle(u"我的核销记录"_s);
    view()->setBackgroundColor(commonBackgroundColor());
    createUI();
    HLPagedList::Settings settings;
    settings.pageSize = 20;
    settings.pullToRefresh = true;
    settings.preloads = true;
    settings.cover = view();
    settings.sizesCoverBeforeLayout = true;
    settings.emptyTitle = u"暂无数据"_s;
    paging = new HLPagedList(this, listTableView, settings, [this](const HLPagedList::Page &page) {
        return reqForListDataWithParamer(page);
    });
    paging->parameters = {{u"method"_s, kMethod}, {u"rowCount"_s, u"20"_s}};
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
        if (path.row < dataList.size()) cell->configList(dataList[path.row]);
        return cell;
    };
    listTableView = table;
}

platform::net::TaskPtr HLWelfareCheckRecordController::reqForListDataWithParamer(
    const HLPagedList::Page &page) {
    return PXNetWorking::postWithUrl(
        OVInterface::sharedInterface().commonDomain(), false, page.params,
        platform::guard(
            this,
            [this, page](const QByteArray &bytes) {
                OVBaseParser::parserUtilityWithData(
                    bytes, [&](int state, int code, const QJsonValue &reply, const QString &message) {
                        if (state != OVBaseParser::StateSuccess) {
                            platform::log::error("{} failed with code {}", kMethod, code);
                            paging->failed(page, message);
                            return;
                        }
                        paging->arrived(page, [&] {
                            const QList<HLWelfareCheckRecordItem> rows =
                                platform::mapArray<HLWelfareCheckRecordItem>(
                                    reply.toObject().value("data"_L1).toObject().value("list"_L1));
                            if (page.isAdd)
                                dataList.append(rows);
                            else
                                dataList = rows;
                            return rows.size();
                        });
                    });
            }),
        platform::guard(this,
                        [this, page](const platform::net::Error &error) { paging->failed(page, error); }));
}

void HLWelfareCheckRecordController::didMatchPreLoadingState() {
    paging->didMatchPreLoadingState();
}
