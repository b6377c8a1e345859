#include "customers/HLCustomSourceListController.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Channel.h"
#include "customers/HLCustomChannelCell.h"
#include "customers/HLCustomChannelListController.h"
#include "platform/foundation/Guard.h"
#include "platform/ui/NavigationController.h"
#include "uikit/UIView+HLProgressHUD.h"

using namespace Qt::StringLiterals;

HLCustomSourceListController::HLCustomSourceListController(QObject *parent)
    : HLCustomListController(parent) {}

void HLCustomSourceListController::viewDidLoad() {
    setTitle(u"客户来源"_s);
    setupViews();
    curPage = 1;
    sourceItems.clear();
    hl_showActivity(view());
    loadData();
}

void HLCustomSourceListController::requestPage(quint64 generation, bool isAdd) {
    OVBaseReq::getChannelTypesWithParamer(
        {{u"current"_s, QString::number(curPage)}, {u"rowCount"_s, QString::number(kRowCount)}},
        platform::guard(this, [this, generation, isAdd](bool success, const QList<HLSourceItem> &list,
                                                        const QString &message) {
            if (!success) return pageFailed(generation, isAdd, message);
            if (isCurrent(generation)) {
                if (!isAdd) sourceItems.clear();
                sourceItems.append(list);
            }
            pageArrived(generation, list.size());
        }));
}

void HLCustomSourceListController::configCell(platform::TableViewCell *cell, int row) {
    auto *channelCell = static_cast<HLCustomChannelCell *>(cell);
    channelCell->configTitle(sourceItems[row].name);
    channelCell->setAccessoryType(platform::TableViewCell::AccessoryType::DisclosureIndicator);
}

void HLCustomSourceListController::didChooseRow(int row) {
    if (navigationController())
        navigationController()->pushViewController(new HLCustomChannelListController(sourceItems[row]), true);
}
