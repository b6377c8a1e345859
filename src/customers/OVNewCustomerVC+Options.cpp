// The form's row taps: the option lists, the source and channel screens, the scanner and the place.
#include "customers/OVNewCustomerVC.h"

#include "customers/HLCustomChannelListController.h"
#include "customers/HLCustomSourceListController.h"
#include "customers/OVLocationChooseVC.h"
#include "customers/OVSourceSelectCell.h"
#include "platform/device/DeviceInfo.h"
#include "platform/foundation/Guard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PopoverList.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "tickets/HLBarScanController.h"
#include "uikit/OVActivityListArchive.h"
#include "uikit/OVCustomerInputCell.h"
#include "uikit/UIView+HLProgressHUD.h"

using platform::IndexPath;
using namespace Qt::StringLiterals;

namespace {

constexpr double kOptionRowHeight = 50;

QString optionTitle(const OVNewCustomerVC::Option &option) {
    return std::visit(
        [](const auto &item) -> QString {
            using T = std::decay_t<decltype(item)>;
            if constexpr (std::is_same_v<T, OVActivityListModel>)
                return item.fair_name;
            else if constexpr (std::is_same_v<T, OVGiftActivityModel>)
                return item.activity_name;
            else if constexpr (std::is_same_v<T, HLCreateRecordConfigItem>)
                return item.value;
            else
                return item.name;
        },
        option);
}

template <typename T>
QList<OVNewCustomerVC::Option> options(const QList<T> &list) {
    return QList<OVNewCustomerVC::Option>(list.cbegin(), list.cend());
}

}  // namespace

void OVNewCustomerVC::didClickActivityListBtn() {
    view()->endEditing(true);
    const std::optional<QList<OVActivityListModel>> fairs = OVActivityListArchive::activityList();
    if (fairs && !fairs->isEmpty()) {
        showOptionView(*fairs);
        return;
    }
    requestForActivityListWithShowHud(true);
}

void OVNewCustomerVC::showOptionView(const QList<OVActivityListModel> &list) {
    if (list.isEmpty()) {
        hl_showError(view(), u"暂无活动"_s);
        return;
    }
    openOptions(Fairs, options(list));
}

void OVNewCustomerVC::openValueList(SelectViewType type, void (OVNewCustomerVC::*again)()) {
    view()->endEditing(true);
    if (!valueConfig) {
        requestForActionValuesWithShowHud(true, [this, again] { (this->*again)(); });
        return;
    }
    switch (type) {
        case TicketTypes:
            openOptions(type, options(valueConfig->ticketSourceList));
            break;
        case AgeGroups:
            openOptions(type, options(valueConfig->ownerAgeList));
            break;
        case StarRatings:
            openOptions(type, options(valueConfig->ticketOwnerMarkList));
            break;
        default:
            openOptions(type, options(valueConfig->proStateList));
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
    openOptions(PayStates, options(payTypeArray));
}

void OVNewCustomerVC::didClickGiftSelectBtn() {
    view()->endEditing(true);
    if (!gifActivityList) {
        requestGiftAndChannelData(false, true);
        return;
    }
    if (gifActivityList->isEmpty()) {
        hl_showError(view(), u"暂无数据"_s);
        return;
    }
    openOptions(Gifts, options(*gifActivityList));
}

void OVNewCustomerVC::didClickSourceTypeBtn(const IndexPath &indexPath) {
    view()->endEditing(true);
    operateIndexPath = indexPath;
    if (!channelList) {
        requestGiftAndChannelData(false, false);
        return;
    }
    if (channelList->isEmpty()) {
        hl_showError(view(), u"暂无数据"_s);
        return;
    }
    openOptions(ChannelTypes, options(*channelList));
}

void OVNewCustomerVC::didClickSourceDataBtn(const IndexPath &indexPath) {
    view()->endEditing(true);
    operateIndexPath = indexPath;
    const Row model = rowAt(indexPath);
    if (!model || !model->channelTypeItem) {
        hl_showError(view(), u"请先选择渠道类型"_s);
        return;
    }
    if (model->channelTypeItem->channelDataList.isEmpty()) {
        hl_showError(view(), u"无渠道类型选择"_s);
        return;
    }
    openOptions(Channels, options(model->channelTypeItem->channelDataList));
}

void OVNewCustomerVC::didClickSannerBtn() {
    view()->endEditing(true);
    platform::NavigationController *stack = navigationController();
    if (!stack) return;
    auto *scanner = new HLBarScanController;
    scanner->codeScanFromType = scanTypeCode(ScanType::HandBack);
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
            ovLocItem->text = name;
            ovLocItem->pt = QGeoCoordinate(latitude, longitude);
            mTableView->reloadData();
        });
    stack->pushViewController(chooser, true);
}

void OVNewCustomerVC::openOptions(SelectViewType type, const QList<Option> &list) {
    selectViewType = type;
    animateCellWithNormal(false);
    optionDataSource = list;
    if (!optionSelectView) {
        optionSelectView = new platform::PopoverList(this);
        platform::TableView *table = optionSelectView->tableView();
        table->setRowHeight(kOptionRowHeight);
        table->setSeparatorStyle(platform::TableView::SeparatorStyle::SingleLine);
        table->setSeparatorColor(QColor(222, 223, 225));
        table->setSeparatorInset({});
        optionSelectView->numberOfRows = [this] { return int(optionDataSource.size()); };
        optionSelectView->titleForRow = [this](int row) {
            return row < optionDataSource.size() ? optionTitle(optionDataSource.at(row)) : QString();
        };
        optionSelectView->didSelectRow = [this](int row) { didSelectOption(row); };
        optionSelectView->didDismiss = [this] { animateCellWithNormal(true); };
    }
    const bool above = type == Gifts || type == ChannelTypes || type == Channels;
    optionSelectView->setPreferredDirection(above ? platform::PopoverList::Direction::Above
                                                  : platform::PopoverList::Direction::Below);
    if (platform::TableViewCell *anchor = mTableView->cellForRow(operateIndexPath))
        optionSelectView->showFromView(anchor, platform::DeviceInfo::screenSize().width() - 30, 0.5);
}

void OVNewCustomerVC::didSelectOption(int index) {
    animateCellWithNormal(true);
    const Row model = rowAt(operateIndexPath);
    if (!model || index < 0 || index >= optionDataSource.size()) return;
    const Option &option = optionDataSource.at(index);
    switch (selectViewType) {
        case Fairs:
            model->activityItem = std::get<OVActivityListModel>(option);
            model->text = model->activityItem.fair_name;
            break;
        case PayStates:
            model->payTypeItem = std::get<OVPayTypeModel>(option);
            model->text = model->payTypeItem->name;
            break;
        case ChannelTypes: {
            const auto &type = std::get<OVChannelTypeModel>(option);
            model->channelTypeItem = type;
            model->text.clear();
            model->channelDataItem =
                type.channelDataList.isEmpty() ? std::nullopt : std::optional(type.channelDataList.first());
            break;
        }
        case Channels:
            model->channelDataItem = std::get<OVChannelDataModel>(option);
            break;
        case Gifts:
            model->giftItem = std::get<OVGiftActivityModel>(option);
            model->text = model->giftItem->activity_name;
            break;
        default:
            model->valueItem = std::get<HLCreateRecordConfigItem>(option);
            model->text = model->valueItem->value;
            break;
    }
    mTableView->reloadData();
}

void OVNewCustomerVC::animateCellWithNormal(bool normal) {
    platform::TableViewCell *cell = mTableView->cellForRow(operateIndexPath);
    if (auto *source = qobject_cast<OVSourceSelectCell *>(cell))
        source->animateActBtnWithNormal(normal, selectViewType == ChannelTypes);
    else if (auto *input = qobject_cast<OVCustomerInputCell *>(cell))
        input->animateActBtnWithNormal(normal);
}

void OVNewCustomerVC::switchAction(bool on) {
    isGiftOn_ = on;
    if (on && gifActivityList && !gifActivityList->isEmpty()) {
        ovGiftItem->giftItem = gifActivityList->first();
        ovGiftItem->text = gifActivityList->first().activity_name;
    }
    mTableView->reloadData();
    mTableView->scrollToRow({GiftSection, 0}, platform::TableView::ScrollPosition::None, false);
}

void OVNewCustomerVC::didSelectSourceChannelHandle(const QVariant &object) {
    if (!object.canConvert<HLChannelItem>()) return;
    selectedChannelItem = object.value<HLChannelItem>();
    mTableView->reloadData();
}
