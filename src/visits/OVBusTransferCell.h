#pragma once

#include "platform/ui/TableViewCell.h"
#include "visits/OVBusCustomer.h"

#include <QPointer>
#include <functional>

namespace platform {
class Button;
class Label;
}  // namespace platform

// One homeowner on the bus: a bordered box with the name, the arrival and a call button for one who has
// not arrived, then the ticket, the phone, the homeowner number and the sign-up time.
class OVBusTransferCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("OVBusTransferCell");

    OVBusTransferCell(Style style, const QString &reuseIdentifier);

    // Every row is as high as its content: the box and three lines of details.
    static double rowHeight();

    void configForCustomer(const OVBusCustomer &customer);

    QPointer<platform::View> boxView;
    QPointer<platform::Label> nameLabel;
    QPointer<platform::Label> statusLabel;
    QPointer<platform::Label> ticketLabel;
    QPointer<platform::Label> phoneLabel;
    QPointer<platform::Label> customerLabel;
    QPointer<platform::Label> timeLabel;
    QPointer<platform::Button> callBtn;
    std::function<void()> callHandle;
};
