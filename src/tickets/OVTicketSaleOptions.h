#pragma once

#include "platform/foundation/Records.h"
#include "tickets/OVTicketSaleTicketItem.h"

#include <QList>
#include <QString>

// What the sale screen offers for one fair: the option chips of each group, in the server's order, and
// the payment code of the options the server marks as chosen.
struct OVTicketSaleOptions {
    Q_GADGET
    Q_PROPERTY(QList<OVTicketSaleTicketItem> price MEMBER price)
    Q_PROPERTY(QList<OVTicketSaleTicketItem> pay_type MEMBER pay_type)
    Q_PROPERTY(QList<OVTicketSaleTicketItem> user_class MEMBER user_class)
    Q_PROPERTY(QString code MEMBER code)
public:
    QList<OVTicketSaleTicketItem> price;
    QList<OVTicketSaleTicketItem> pay_type;
    QList<OVTicketSaleTicketItem> user_class;  // remark marks
    QString code;

    static const platform::KeyMap &keyMap();
};
