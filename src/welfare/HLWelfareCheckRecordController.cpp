#include "welfare/HLWelfareCheckRecordController.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseParser.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVInterface.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/PXNetWorking.h"
#include "platform/device/DeviceInfo.h"
#include "platform/foundation/Guard.h"
#include "platform/foundation/Logger.h"
#include "platform/foundation/Records.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "uikit/HLPagedList.h"
#include "uikit/UIColor+Theme.h"
#include "uikit/UIView+VQPlaceholderView.h"
#include "welfare/HLWelfareCheckRecordCell.h"

#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

const QString kMethod = u"harlo.erp.vrk.getVerificationList"_s;

// The screen's height below the navigation bar and the bottom area, less 70 points.
QSizeF fallbackViewSize() {
    const QSizeF screen = platform::DeviceInfo::screenSize();
    platform::Window *window = platform::Window::keyWindow();
    const bool safeBottom = window && window->safeAreaInsets().bottom() > 0;
    const double height = screen.height() - (safeBottom ? 88 : 64) - (safeBottom ? 34 : 0) - 70;
    return {screen.width(), height};
}

}  // namespace

HLWelfareCheckRecordController::HLWelfareCheckRecordController(QObject *parent)
    : platform::ViewController(parent) {}

void HLWelfareCheckRecordController::viewDidLoad() {
    setTitle(u"我的核销记录"_s);
    view()->setBackgroundColor(commonBackgroundColor());
    createUI();
    paging = new HLPagedList(this, listTableView, platform::guard(this, [this](bool isAdd) {
                                 reqForListDataWithParamer(paging->mParamers, isAdd);
                             }));
    paging->mParamers = {{u"method"_s, kMethod}, {u"rowCount"_s, u"20"_s}, {u"current"_s, u"1"_s}};
    reqForListDataWithParamer(paging->mParamers, false);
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
    table->scrollDelegate.didScroll = [this](platform::ScrollView *scrolled) {
        preloadingScrollViewDidScroll(this, scrolled);
    };
    table->setRefreshHeader(
        new platform::RefreshHeader(platform::guard(this, [this] { paging->reloadFirstPage(); })));
    listTableView = table;
}

void HLWelfareCheckRecordController::reqForListDataWithParamer(const QVariantMap &paramer, bool isAdd) {
    const quint64 generation = paging->begin(isAdd);
    auto stale = [this, generation, isAdd] {
        if (paging->isCurrent(generation)) return false;
        if (isAdd && listTableView && listTableView->loadMoreFooter())
            listTableView->loadMoreFooter()->endLoading();
        return true;
    };
    PXNetWorking::postWithUrl(
        OVInterface::sharedInterface().commonDomain(), false, paramer,
        platform::guard(this,
                        [this, isAdd, stale](const QByteArray &bytes) {
                            if (stale()) return;
                            OVBaseParser::parserUtilityWithData(
                                bytes,
                                [&](int state, int code, const QJsonValue &reply, const QString &message) {
                                    if (state == OVBaseParser::StateSuccess) {
                                        const QJsonValue data = reply.toObject().value("data"_L1);
                                        didLoad(platform::mapArray<HLWelfareCheckRecordItem>(
                                                    data.toObject().value("list"_L1)),
                                                isAdd);
                                        return;
                                    }
                                    platform::log::error("{} failed with code {}", kMethod, code);
                                    didFail(message, isAdd);
                                });
                        }),
        platform::guard(this, [this, isAdd, stale](const platform::net::Error &error) {
            if (stale() || error.cancelled) return;
            didFail(u"请求超时，请稍后重试"_s, isAdd);
        }));
}

void HLWelfareCheckRecordController::didLoad(const QList<HLWelfareCheckRecordItem> &rows, bool isAdd) {
    paging->isShowTableViewFooterView(rows.size() > 19);
    if (isAdd)
        dataList.append(rows);
    else
        dataList = rows;
    if (dataList.isEmpty())
        vq_showPlaceholderViewWithType(view(), 2, u"暂无数据"_s, {});
    else
        vq_removePlaceholderView(view());
    listTableView->reloadData();
    paging->clearPreloading();
}

void HLWelfareCheckRecordController::didFail(const QString &message, bool isAdd) {
    paging->endRefreshing();
    if (!isAdd) {
        if (view()->bounds().height() < 1)
            view()->setFrame(QRectF(view()->frame().topLeft(), fallbackViewSize()));
        vq_showPlaceholderViewWithType(view(), 1, message, platform::guard(this, [this] {
                                           vq_removePlaceholderView(view());
                                           paging->reloadFirstPage();
                                       }));
    }
    paging->clearPreloading();
}

void HLWelfareCheckRecordController::didMatchPreLoadingState() {
    paging->didMatchPreLoadingState();
}
