#pragma once

#include "platform/foundation/Records.h"

#include <QString>

// One ticket sold on site, as the sale records list it.
struct OVTicketSaleRecordItem {
    Q_GADGET
    Q_PROPERTY(QString price MEMBER price)
    Q_PROPERTY(qint64 pay_type MEMBER pay_type)
    Q_PROPERTY(QString contacts_name MEMBER contacts_name)
    Q_PROPERTY(QString phone MEMBER phone)
public:
    QString price;        // yuan
    qint64 pay_type = 0;  // 1 cash, anything else online
    QString contacts_name;
    QString phone;
};
