// The form's row taps and the lists they open: the loads of the option lists, the source and channel
// choices, the scanner and the place.
#include "customers/OVNewCustomerVC.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Channel.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Customer.h"
#include "customers/OVLocationChooseVC.h"
#include "platform/foundation/Guard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "tickets/HLBarScanController.h"
#include "uikit/OVActivityListArchive.h"
#include "uikit/UIView+HLProgressHUD.h"

using platform::IndexPath;
using namespace Qt::StringLiterals;

namespace {

// This is the shared waiting text for every load that shows its progress.
const QString kWaiting = u"正在请求，请稍后"_s;

}  // namespace

// Reloads the fair list through the archive. Only a load that shows progress reports errors and
// then opens the fair popover.
void OVNewCustomerVC::requestForActivityListWithShowHud(bool showHud) {
    if (showHud) hl_showActivityMessage(view(), kWaiting);
    OVActivityListArchive::refreshActivityList(platform::guard(
        this, [this, showHud](bool success, const QList<OVActivityListModel> &list, const QString &message) {
            if (!success) {
                if (showHud) hl_showError(view(), message);
                return;
            }
            // A silent load never takes down a waiting message another request put up.
            if (!showHud) return;
            hl_hideHUD(view());
            showOptionView(list);
        }));
}

// Loads the create-record config into valueConfig. A load that shows progress then runs
// finishRequest, which openValueList uses to reopen the list that asked for it.
void OVNewCustomerVC::requestForActionValuesWithShowHud(bool showHud, std::function<void()> finishRequest) {
    if (showHud) hl_showActivityMessage(view(), kWaiting);
    requests_.own(OVBaseReq::customerReqForCreateRecordConfig(platform::guard(
        this, [this, showHud, finishRequest](bool success, const std::optional<HLCreateRecordConfig> &config,
                                             const QString &message) {
            if (!success) {
                if (showHud) hl_showError(view(), message);
                return;
            }
            // The result is stored on a silent load too. An absent configuration leaves
            // valueConfig empty, so the next list tap asks for it again.
            valueConfig = config;
            if (!showHud) return;
            hl_hideHUD(view());
            // A reply without a configuration would ask again without end.
            if (valueConfig && finishRequest) finishRequest();
        })));
}

// One request brings both the gift activities and the channel types. Note that silent means the
// opposite of the showHud flag the other loaders take.
void OVNewCustomerVC::requestGiftAndChannelData(bool silent, bool isGift) {
    if (!silent) hl_showActivityMessage(view(), kWaiting);
    requests_.own(OVBaseReq::customerReqForChannelFinishRequest(platform::guard(
        this, [this, silent, isGift](bool success, const QList<OVGiftActivityModel> &activities,
                                     const QList<OVChannelTypeModel> &channelTypes, const QString &message) {
            if (!success) {
                if (!silent) hl_showError(view(), message);
                return;
            }
            gifActivityList = activities;
            channelList = channelTypes;
            if (silent) return;
            hl_hideHUD(view());
            // The button that asked is called again; the lists are now set, so it opens its
            // popover this time.
            if (isGift)
                didClickGiftSelectBtn();
            else
                didClickSourceTypeBtn(operateIndexPath);
        })));
}

void OVNewCustomerVC::didClickActivityListBtn() {
    view()->endEditing(true);
    // A cached, nonempty fair list opens at once; a missing or empty one is fetched with a waiting
    // message.
    const std::optional<QList<OVActivityListModel>> fairs = OVActivityListArchive::activityList();
    if (fairs && !fairs->isEmpty()) {
        showOptionView(*fairs);
        return;
    }
    requestForActivityListWithShowHud(true);
}

void OVNewCustomerVC::showOptionView(const QList<OVActivityListModel> &list) {
    // An empty list shows 暂无活动 instead of an empty popover.
    if (list.isEmpty()) {
        hl_showError(view(), u"暂无活动"_s);
        return;
    }
    optionList_.open(Fairs, list);
}

// again is the tap handler that asked. For example, didClickAgeTypeBtn with no config fetches it,
// then calls didClickAgeTypeBtn again, which now finds valueConfig and opens ownerAgeList.
void OVNewCustomerVC::openValueList(OVNewCustomerOptionList::Type type, void (OVNewCustomerVC::*again)()) {
    view()->endEditing(true);
    if (!valueConfig) {
        requestForActionValuesWithShowHud(true, [this, again] { (this->*again)(); });
        return;
    }
    switch (type) {
        case TicketTypes:
            optionList_.open(type, valueConfig->ticketSourceList);
            break;
        case AgeGroups:
            optionList_.open(type, valueConfig->ownerAgeList);
            break;
        case StarRatings:
            optionList_.open(type, valueConfig->ticketOwnerMarkList);
            break;
        // DecorationSteps, and any other kind, opens proStateList.
        default:
            optionList_.open(type, valueConfig->proStateList);
            break;
    }
}

void OVNewCustomerVC::didClickTicketTypeBtn() {
    openValueList(TicketTypes, &OVNewCustomerVC::didClickTicketTypeBtn);
}

void OVNewCustomerVC::didClickAgeTypeBtn() {
    openValueList(AgeGroups, &OVNewCustomerVC::didClickAgeTypeBtn);
}

void OVNewCustomerVC::didClickStarTypeBtn() {
    openValueList(StarRatings, &OVNewCustomerVC::didClickStarTypeBtn);
}

void OVNewCustomerVC::didClickProcessTypeBtn() {
    openValueList(DecorationSteps, &OVNewCustomerVC::didClickProcessTypeBtn);
}

void OVNewCustomerVC::didClickPayTypeBtn() {
    view()->endEditing(true);
    // The pay list opens straight from payTypeArray, with no fetch and no check for empty.
    optionList_.open(PayStates, payTypeArray);
}

void OVNewCustomerVC::didClickGiftSelectBtn() {
    view()->endEditing(true);
    // An unset list is fetched first; a fetched but empty list shows 暂无数据 instead.
    if (!gifActivityList) {
        requestGiftAndChannelData(false, true);
        return;
    }
    if (gifActivityList->isEmpty()) {
        hl_showError(view(), u"暂无数据"_s);
        return;
    }
    optionList_.open(Gifts, *gifActivityList);
}

void OVNewCustomerVC::didClickSourceTypeBtn(const IndexPath &indexPath) {
    view()->endEditing(true);
    // The row is stored before any fetch, so the call made after the fetch works on this same row.
    operateIndexPath = indexPath;
    if (!channelList) {
        requestGiftAndChannelData(false, false);
        return;
    }
    if (channelList->isEmpty()) {
        hl_showError(view(), u"暂无数据"_s);
        return;
    }
    optionList_.open(ChannelTypes, *channelList);
}

void OVNewCustomerVC::didClickSourceDataBtn(const IndexPath &indexPath) {
    view()->endEditing(true);
    operateIndexPath = indexPath;
    const Row model = rowAt(indexPath);
    // The channel data comes from the row's chosen channel type, so a type must be picked first.
    if (!model || !model->channelTypeItem) {
        hl_showError(view(), u"请先选择渠道类型"_s);
        return;
    }
    if (model->channelTypeItem->channelDataList.isEmpty()) {
        hl_showError(view(), u"无渠道类型选择"_s);
        return;
    }
    optionList_.open(Channels, model->channelTypeItem->channelDataList);
}

void OVNewCustomerVC::didClickSannerBtn() {
    view()->endEditing(true);
    platform::NavigationController *stack = navigationController();
    // Without a navigation stack no scanner opens.
    if (!stack) return;
    auto *scanner = new HLBarScanController;
    scanner->codeScanFromType = scanTypeCode(ScanType::HandBack);
    // A scan fills the ticket-number row, redraws the table and looks up the ticket by the scanned
    // text.
    scanner->scanFinishBlock = platform::guard(this, [this](const QString &text) {
        ovTicketItem->text = text;
        mTableView->reloadData();
        requestTicketInfo(text);
    });
    stack->pushViewController(scanner, true);
}

void OVNewCustomerVC::didClickLocationBtn() {
    view()->endEditing(true);
    platform::NavigationController *stack = navigationController();
    if (!stack) return;
    auto *chooser = new OVLocationChooseVC;
    chooser->chooseType = 0;
    chooser->didFinishChooseLocationBlock =
        platform::guard(this, [this](const QString &name, double latitude, double longitude) {
            // Both the name and the coordinate of the chosen place are kept on the place row.
            ovLocItem->text = name;
            ovLocItem->pt = QGeoCoordinate(latitude, longitude);
            mTableView->reloadData();
        });
    stack->pushViewController(chooser, true);
}

void OVNewCustomerVC::switchAction(bool on) {
    isGiftOn_ = on;
    // Turning the switch on preselects the first gift when the gift list is loaded and not empty.
    // Turning it off keeps the row's gift, which ticketParameters ignores while the switch is off.
    if (on && gifActivityList && !gifActivityList->isEmpty()) {
        ovGiftItem->giftItem = gifActivityList->first();
        ovGiftItem->text = gifActivityList->first().activity_name;
    }
    mTableView->reloadData();
    mTableView->scrollToRow({GiftSection, 0}, platform::TableView::ScrollPosition::None, false);
}

void OVNewCustomerVC::didSelectSourceChannelHandle(const QVariant &object) {
    // A value that does not convert to HLChannelItem is ignored, and the previous channel stays.
    if (!object.canConvert<HLChannelItem>()) return;
    selectedChannelItem = object.value<HLChannelItem>();
    mTableView->reloadData();
}
