/*
 * Fills the new-customer form's list rows through one popover list, made on first use. open stores
 * the list kind and its options, turns the operated cell's button, and shows the popover anchored
 * at the form's operated cell. The popover reads its row count and titles from options_ through
 * callbacks. A choice writes the matching variant alternative into the form's operated row and
 * asks the form to reload; a choice or a dismissal turns the button back. The Form callbacks are
 * the only link to the form, so the form decides which row and cell count as operated.
 */
#include "customers/OVNewCustomerOptionList.h"

#include "customers/OVSourceSelectCell.h"
#include "platform/device/DeviceInfo.h"
#include "platform/foundation/Guard.h"
#include "platform/ui/PopoverList.h"
#include "platform/ui/TableView.h"
#include "uikit/OVCustomerInputCell.h"

#include <type_traits>
#include <utility>

namespace {

constexpr double kOptionRowHeight = 50;

// The title depends on the type the variant holds: the fair name, the gift activity name, or the
// config item's value, and name for the pay state, channel type and channel data alternatives.
QString optionTitle(const OVNewCustomerOptionList::Option &option) {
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

}  // namespace

OVNewCustomerOptionList::OVNewCustomerOptionList(Form form) : form_(std::move(form)) {}

void OVNewCustomerOptionList::open(Type type, const QList<Option> &list) {
    // type_ is set before the animation because animateCellWithNormal passes type_ == ChannelTypes
    // on to source cells.
    type_ = type;
    animateCellWithNormal(false);
    options_ = list;
    if (!popover_) makePopover();
    // Gift and channel lists open above the anchor cell; every other kind opens below it.
    const bool above = type == Gifts || type == ChannelTypes || type == Channels;
    popover_->setPreferredDirection(above ? platform::PopoverList::Direction::Above
                                          : platform::PopoverList::Direction::Below);
    // With no operated cell the options are still stored, but nothing is shown.
    if (platform::TableViewCell *anchor = form_.operatedCell())
        popover_->showFromView(anchor, platform::DeviceInfo::screenSize().width() - 30, 0.5);
}

platform::PopoverList *OVNewCustomerOptionList::popover() const {
    return popover_;
}

void OVNewCustomerOptionList::makePopover() {
    popover_ = new platform::PopoverList(this);
    platform::TableView *table = popover_->tableView();
    table->setRowHeight(kOptionRowHeight);
    table->setSeparatorStyle(platform::TableView::SeparatorStyle::SingleLine);
    table->setSeparatorColor(QColor(222, 223, 225));
    table->setSeparatorInset({});
    // The popover asks for the count and the titles each time it draws, so replacing options_ in
    // open is enough to change its contents. A row past the end gets an empty title.
    popover_->numberOfRows = [this] { return int(options_.size()); };
    popover_->titleForRow = [this](int row) {
        return row < options_.size() ? optionTitle(options_.at(row)) : QString();
    };
    // The list outlives this object until its own deletion comes round: nothing reaches back after.
    popover_->didSelectRow = platform::guard(this, [this](int row) { didSelectOption(row); });
    popover_->didDismiss = platform::guard(this, [this] { animateCellWithNormal(true); });
}

void OVNewCustomerOptionList::didSelectOption(int index) {
    // The button turns back before the bounds check, so a choice that is ignored still restores
    // it.
    animateCellWithNormal(true);
    const std::shared_ptr<OVCustomerInputModel> model = form_.operatedRow();
    if (!model || index < 0 || index >= options_.size()) return;
    const Option &option = options_.at(index);
    switch (type_) {
        case Fairs:
            // Each case reads the alternative that type_ implies, so open must be given a list
            // whose element type matches the kind; otherwise std::get throws
            // std::bad_variant_access.
            model->activityItem = std::get<OVActivityListModel>(option);
            model->text = model->activityItem.fair_name;
            break;
        case PayStates:
            model->payTypeItem = std::get<OVPayTypeModel>(option);
            model->text = model->payTypeItem->name;
            break;
        case ChannelTypes: {
            const auto &type = std::get<OVChannelTypeModel>(option);
            // Choosing a channel type clears the row text and preselects that type's first channel
            // data, or none if it has no data. For example, a type with three channels leaves the
            // first of them chosen.
            model->channelTypeItem = type;
            model->text.clear();
            model->channelDataItem =
                type.channelDataList.isEmpty() ? std::nullopt : std::optional(type.channelDataList.first());
            break;
        }
        // Only the channel data changes here; the row text is left as it was.
        case Channels:
            model->channelDataItem = std::get<OVChannelDataModel>(option);
            break;
        case Gifts:
            model->giftItem = std::get<OVGiftActivityModel>(option);
            model->text = model->giftItem->activity_name;
            break;
        // TicketTypes, AgeGroups, StarRatings and DecorationSteps all carry config items, which go
        // into valueItem.
        default:
            model->valueItem = std::get<HLCreateRecordConfigItem>(option);
            model->text = model->valueItem->value;
            break;
    }
    form_.reload();
}

void OVNewCustomerOptionList::animateCellWithNormal(bool normal) {
    platform::TableViewCell *cell = form_.operatedCell();
    // Source-select cells also get the channel-type flag, other input cells animate plainly, and
    // any other kind of cell is left alone.
    if (auto *source = qobject_cast<OVSourceSelectCell *>(cell))
        source->animateActBtnWithNormal(normal, type_ == ChannelTypes);
    else if (auto *input = qobject_cast<OVCustomerInputCell *>(cell))
        input->animateActBtnWithNormal(normal);
}
