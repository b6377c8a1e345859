#include "welfare/HLWelfareChooserController.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseParser.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVInterface.h"
#include "platform/foundation/Guard.h"
#include "platform/foundation/Logger.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/NavigationController.h"
#include "uikit/HLPagedList.h"
#include "uikit/UIColor+Theme.h"
#include "uikit/UIView+VQPlaceholderView.h"
#include "welfare/HLWelfareChooserCell.h"

#include <QJsonObject>

using namespace Qt::StringLiterals;

HLWelfareChooserController::HLWelfareChooserController(QObject *parent) : platform::ViewController(parent) {}

void HLWelfareChooserController::createTable(double top) {
    auto *table = new platform::TableView(platform::TableView::Style::Plain, view());
    table->setBackgroundColor(commonBackgroundColor());
    table->setSeparatorColor(tableViewSeparatorColor());
    table->setSeparatorInset({0, 16, 0, 0});
    // Rows are one line of text between fixed margins.
    table->setRowHeight(HLWelfareChooserCell::kHeight);
    table->setTableFooterView(new platform::View);
    table->setAlwaysBounceVertical(true);
    platform::ConstraintMaker::make(table)
        .top(view()->anchors().top, top)
        .left(view()->anchors().left)
        .right(view()->anchors().right)
        .bottom(view()->anchors().bottom);
    table->dataSource.numberOfRows = [this](platform::TableView *, int) { return rowCount(); };
    table->dataSource.cellForRow = [this](platform::TableView *tv, platform::IndexPath path) {
        return cellForRow(tv, path);
    };
    table->delegate.didSelectRow = [this](platform::TableView *tv, platform::IndexPath path) {
        tv->deselectRow(path, true);
        if (path.row >= rowCount()) return;
        didChooseRow(path.row);
        if (navigationController()) navigationController()->popViewController(true);
    };
    table->scrollDelegate.didScroll = [this](platform::ScrollView *scrolled) {
        preloadingScrollViewDidScroll(this, scrolled);
    };
    listTableView = table;
    paging = new HLPagedList(this, table, platform::guard(this, [this](bool isAdd) {
                                 reqForListDataWithParamer(paging->mParamers, isAdd);
                             }));
}

void HLWelfareChooserController::startLoading(const QVariantMap &paramers) {
    paging->mParamers = paramers;
    reqForListDataWithParamer(paging->mParamers, false);
}

void HLWelfareChooserController::reqForListDataWithParamer(const QVariantMap &paramer, bool isAdd) {
    if (reqTask) reqTask->cancel();
    paging->begin(isAdd);
    // Only the latest request may touch the list: a cancelled or overtaken one ends silently.
    const quint64 serial = ++requestSerial_;
    const QString method = paramer.value(u"method"_s).toString();
    reqTask = PXNetWorking::postWithUrl(
        OVInterface::sharedInterface().commonDomain(), false, paramer,
        platform::guard(this,
                        [this, serial, isAdd, method](const QByteArray &bytes) {
                            if (serial != requestSerial_) return;
                            OVBaseParser::parserUtilityWithData(
                                bytes,
                                [&](int state, int code, const QJsonValue &reply, const QString &message) {
                                    if (state == OVBaseParser::StateSignInEnded) return;
                                    if (state != OVBaseParser::StateSuccess) {
                                        platform::log::error("{} failed with code {}", method, code);
                                        didFail(1, message, isAdd);
                                        return;
                                    }
                                    takeRows(reply.toObject().value("data"_L1), isAdd);
                                    if (rowCount() > 0)
                                        vq_removePlaceholderView(listTableView);
                                    else
                                        vq_showPlaceholderViewWithType(listTableView, 2, u"暂无数据"_s, {});
                                    listTableView->reloadData();
                                    paging->clearPreloading();
                                });
                        }),
        platform::guard(this, [this, serial, isAdd](const platform::net::Error &error) {
            if (serial != requestSerial_ || error.cancelled) return;
            didFail(2, u"请求超时，请稍后重试"_s, isAdd);
        }));
}

void HLWelfareChooserController::didFail(int type, const QString &message, bool isAdd) {
    paging->endRefreshing();
    if (!isAdd)
        vq_showPlaceholderViewWithType(listTableView, type, message, platform::guard(this, [this] {
                                           vq_removePlaceholderView(listTableView);
                                           paging->reloadFirstPage();
                                       }));
    paging->clearPreloading();
}

void HLWelfareChooserController::didMatchPreLoadingState() {
    paging->didMatchPreLoadingState();
}
