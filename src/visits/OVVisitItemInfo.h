#pragma once

#include "platform/foundation/Records.h"

#include <QJsonArray>
#include <QString>
#include <QStringList>

// One homeowner registered for a fair who is to be called back; the server hands out one at a time.
struct OVVisitItemInfo {
    Q_GADGET
    Q_PROPERTY(QString infoId MEMBER infoId)
    Q_PROPERTY(QString fairId MEMBER fairId)
    Q_PROPERTY(QString contactId MEMBER contactId)
    Q_PROPERTY(QString contactName MEMBER contactName)
    Q_PROPERTY(QString contactMobile MEMBER contactMobile)
    Q_PROPERTY(qint64 visitNum MEMBER visitNum)
    Q_PROPERTY(double sendTime MEMBER sendTime)
    Q_PROPERTY(QString ticketNum MEMBER ticketNum)
    Q_PROPERTY(qint64 ticketType MEMBER ticketType)
    Q_PROPERTY(QString ticketTypeName MEMBER ticketTypeName)
    Q_PROPERTY(QJsonArray fairTimeData MEMBER fairTimeData)
    Q_PROPERTY(QJsonArray countInfo MEMBER countInfo)
public:
    QString infoId;
    QString fairId;
    QString contactId;
    QString contactName;
    QString contactMobile;
    qint64 visitNum = 0;
    double sendTime = 0;  // seconds since 1970
    QString ticketNum;
    qint64 ticketType = 0;
    QString ticketTypeName;
    QJsonArray fairTimeData;  // objects whose "value" is one attendance-time option
    QJsonArray countInfo;     // the reply's pool counters

    // The "value" of every entry of fairTimeData, in order.
    QStringList fairTimes() const;
    // sendTime as "yyyy-MM-dd" in the device's time zone.
    QString displayTime() const;

    static const platform::KeyMap &keyMap();
};
