#pragma once

#include "platform/foundation/Records.h"

#include <QString>

// One option chip of the sale screen: a price, a pay type or a remark mark.
struct OVTicketSaleTicketItem {
    Q_GADGET
    Q_PROPERTY(QString ticketId MEMBER ticketId)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(bool isSelected MEMBER isSelected)
public:
    QString ticketId;
    QString title;
    bool isSelected = false;

    bool operator==(const OVTicketSaleTicketItem &) const = default;
    static const platform::KeyMap &keyMap();
};
