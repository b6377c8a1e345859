#pragma once

#include "platform/foundation/Records.h"

#include <QString>

// One ticket balance paid out as cash, as the refund list gives it.
struct OVTurnCashRecordItem {
    Q_GADGET
    Q_PROPERTY(QString ticketRefundId MEMBER ticketRefundId)
    Q_PROPERTY(QString contactsId MEMBER contactsId)
    Q_PROPERTY(QString fairId MEMBER fairId)
    Q_PROPERTY(QString ticketNum MEMBER ticketNum)
    Q_PROPERTY(QString ticketPrice MEMBER ticketPrice)
    Q_PROPERTY(QString createTime MEMBER createTime)
    Q_PROPERTY(QString fairName MEMBER fairName)
    Q_PROPERTY(QString mobile MEMBER mobile)
public:
    QString ticketRefundId;
    QString contactsId;
    QString fairId;
    QString ticketNum;
    QString ticketPrice;  // yuan
    QString createTime;   // seconds since 1970 as text
    QString fairName;
    QString mobile;

    static const platform::KeyMap &keyMap();
};
