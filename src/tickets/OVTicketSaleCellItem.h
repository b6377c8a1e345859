#pragma once

#include "tickets/OVTicketSaleTicketItem.h"

#include <QList>
#include <QString>

// One option group of the sale screen, in the server's order of its options.
struct OVTicketSaleCellItem {
    QString name;
    uint type = 0;  // 0 price, 1 pay type, 2 remark mark
    QList<OVTicketSaleTicketItem> subList;

    // The id of the first chosen option; a null text when none is chosen.
    QString getKey() const;
    void clearSelectedListItem();
};
