#pragma once

#include "customers/OVCustomerInputModel.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <variant>

namespace platform {
class PopoverList;
class TableViewCell;
}  // namespace platform

// The one popover list through which the new-customer form's list rows are filled. It opens at the
// row the form last operated, turns that row's button while it shows, and writes the option chosen
// into the row. Lives as long as the form that holds it.
class OVNewCustomerOptionList : public QObject {
public:
    // Which list shows.
    enum Type : quint64 {
        Fairs = 0,
        PayStates = 1,
        ChannelTypes = 2,
        Channels = 3,
        Gifts = 4,
        TicketTypes = 5,
        AgeGroups = 6,
        StarRatings = 7,
        DecorationSteps = 8,
    };
    using Option = std::variant<OVActivityListModel, OVPayTypeModel, OVChannelTypeModel, OVChannelDataModel,
                                OVGiftActivityModel, HLCreateRecordConfigItem>;

    // The operated row of the form, its cell, and the form's reload after a choice.
    struct Form {
        std::function<std::shared_ptr<OVCustomerInputModel>()> operatedRow;
        std::function<platform::TableViewCell *()> operatedCell;
        std::function<void()> reload;
    };

    explicit OVNewCustomerOptionList(Form form);

    template <typename T>
    void open(Type type, const QList<T> &list) {
        open(type, QList<Option>(list.cbegin(), list.cend()));
    }
    void open(Type type, const QList<Option> &list);
    // The operated row's button turned half a turn (false) or back (true).
    void animateCellWithNormal(bool normal);

    // Made on first opening.
    platform::PopoverList *popover() const;
    const QList<Option> &options() const { return options_; }
    Type type() const { return type_; }

private:
    void makePopover();
    void didSelectOption(int row);

    Form form_;
    QPointer<platform::PopoverList> popover_;
    QList<Option> options_;
    Type type_ = Fairs;
};
