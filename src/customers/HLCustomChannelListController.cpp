/*
 * Shows the channels of one source through the paged table of its base class. Each page's answer
 * replaces the list on a reload or is appended on a load-more, and its size goes back to the
 * paging. Choosing a row posts a copy of the item carrying the source name, then pops this list
 * together with the source list.
 */
#include "customers/HLCustomChannelListController.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Channel.h"
#include "customers/HLCustomChannelCell.h"
#include "platform/foundation/Guard.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/NavigationController.h"
#include "uikit/UIView+HLProgressHUD.h"

using namespace Qt::StringLiterals;

HLCustomChannelListController::HLCustomChannelListController(const HLSourceItem &sourceItem, QObject *parent)
    : HLCustomListController(parent), sourceItem(sourceItem) {}

void HLCustomChannelListController::viewDidLoad() {
    setTitle(sourceItem.name);
    setupViews();
    // Set before loadData, so the first request and each later page carry the source id.
    paging->parameters.insert(u"type_id"_s, sourceItem.sourceId);
    channelItems.clear();
    hl_showActivity(view());
    loadData();
}

platform::net::TaskPtr HLCustomChannelListController::requestPage(const HLPagedList::Page &page) {
    return requests_.own(OVBaseReq::getChannelItemsWithParamer(
        page.params, platform::guard(this, [this, page](bool success, const QList<HLChannelItem> &list,
                                                        const QString &message) {
            // A failed page leaves channelItems untouched.
            if (!success) return paging->failed(page, message);
            paging->arrived(page, [&] {
                // Any page not marked isAdd drops the earlier rows before the new ones are added.
                if (!page.isAdd) channelItems.clear();
                channelItems.append(list);
                hl_hideHUD(view());
                return list.size();
            });
        })));
}

void HLCustomChannelListController::configCell(platform::TableViewCell *cell, int row) {
    auto *channelCell = static_cast<HLCustomChannelCell *>(cell);
    channelCell->configTitle(channelItems[row].name);
    channelCell->setAccessoryType(platform::TableViewCell::AccessoryType::None);
}

void HLCustomChannelListController::didChooseRow(int row) {
    // A copy, so the stored row keeps its empty sourceName.
    HLChannelItem item = channelItems[row];
    item.sourceName = sourceItem.name;
    platform::NotificationCenter::defaultCenter().post(kSelectNotification, QVariant::fromValue(item));
    platform::NavigationController *navigation = navigationController();
    // Without a navigation controller the choice is still posted but nothing is popped.
    if (!navigation) return;
    QList<platform::ViewController *> screens = navigation->viewControllers();
    // This list and the source list below it leave together.
    screens.resize(std::max<qsizetype>(screens.size() - 2, 1));
    navigation->setViewControllers(screens, true);
}
