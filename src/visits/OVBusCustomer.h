#pragma once

#include "platform/foundation/Records.h"

#include <QString>

// A homeowner on the staff member's shuttle bus.
struct OVBusCustomer {
    Q_GADGET
    Q_PROPERTY(QString fairId MEMBER fairId)
    Q_PROPERTY(QString ticketId MEMBER ticketId)
    Q_PROPERTY(QString way MEMBER way)
    Q_PROPERTY(QString pickCarId MEMBER pickCarId)
    Q_PROPERTY(QString renNum MEMBER renNum)
    Q_PROPERTY(qint64 isArrive MEMBER isArrive)
    Q_PROPERTY(QString pickName MEMBER pickName)
    Q_PROPERTY(QString contactsId MEMBER contactsId)
    Q_PROPERTY(QString ticketNum MEMBER ticketNum)
    Q_PROPERTY(double sendTime MEMBER sendTime)
    Q_PROPERTY(QString contactsName MEMBER contactsName)
    Q_PROPERTY(QString contactsMobile MEMBER contactsMobile)
public:
    QString fairId;
    QString ticketId;
    QString way;
    QString pickCarId;
    QString renNum;
    qint64 isArrive = 0;  // 2: arrived
    QString pickName;
    QString contactsId;
    QString ticketNum;
    double sendTime = 0;  // seconds since 1970
    QString contactsName;
    QString contactsMobile;

    // sendTime as "yyyy-MM-dd HH:mm:ss" in the device's time zone; empty while sendTime is not above 0.
    QString displayTime() const;

    static const platform::KeyMap &keyMap();
};
