/*
 * Loads the customer sources page by page through the shared list base. viewDidLoad builds the
 * table, empties the list and shows the activity indicator before the first load. Each page reply
 * either reports failure to the paging or, once it has arrived, replaces the items on a refresh or
 * appends them for a next page. Choosing a row opens that source's channel list.
 */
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
    sourceItems.clear();
    hl_showActivity(view());
    loadData();
}

platform::net::TaskPtr HLCustomSourceListController::requestPage(const HLPagedList::Page &page) {
    return requests_.own(OVBaseReq::getChannelTypesWithParamer(
        page.params, platform::guard(this, [this, page](bool success, const QList<HLSourceItem> &list,
                                                        const QString &message) {
            // On failure the paging gets the page and message, and the loaded items stay as they
            // were.
            if (!success) return paging->failed(page, message);
            paging->arrived(page, [&] {
                // A page that is not isAdd starts the list over, so page 1 replaces everything.
                if (!page.isAdd) sourceItems.clear();
                sourceItems.append(list);
                hl_hideHUD(view());
                return list.size();
            });
        })));
}

void HLCustomSourceListController::configCell(platform::TableViewCell *cell, int row) {
    // The cast assumes every cell this table hands over is an HLCustomChannelCell.
    auto *channelCell = static_cast<HLCustomChannelCell *>(cell);
    channelCell->configTitle(sourceItems[row].name);
    channelCell->setAccessoryType(platform::TableViewCell::AccessoryType::DisclosureIndicator);
}

void HLCustomSourceListController::didChooseRow(int row) {
    // Without a navigation controller, choosing a row does nothing.
    if (navigationController())
        navigationController()->pushViewController(new HLCustomChannelListController(sourceItems[row]), true);
}
