#pragma once

#include "customers/OVCustomerModel.h"
#include "platform/ui/TableViewCell.h"

#include <QPointer>
#include <functional>

namespace platform {
class Button;
class Label;
}  // namespace platform

// One homeowner who will not attend: name, full number and ticket number on one line, the ticket's
// address below, and a round call button on the right.
class OVUnAttendCell : public platform::TableViewCell {
    Q_OBJECT
public:
    OVUnAttendCell(Style style, const QString &reuseIdentifier);

    void configForCustomer(const OVCustomerModel &customer);

    QPointer<platform::Label> nameLabel;
    QPointer<platform::Label> phoneLabel;
    QPointer<platform::Label> ticketLabel;
    QPointer<platform::Label> addressLabel;
    QPointer<platform::Button> callButton;
    std::function<void()> phonecallHandle;
};
