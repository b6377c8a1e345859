/*
 * Describes one prize winner as a plain value record. Q_GADGET and the Q_PROPERTY list give the
 * struct meta-object properties without making it a QObject, so fields can be read and written by
 * name while copies stay cheap values. keyMap() supplies the server key for each field name, and
 * displayTime() renders time for the screen. The integer flags default to 0 and the strings to
 * null, so a record the server leaves partly empty still reads as "no".
 */
#pragma once

#include "platform/foundation/Records.h"

#include <QString>

// One prize winner to call back; a record without winId means that no winner is left.
struct OVWinInfo {
    // Each MEMBER property reads and writes the field of the same name directly, so the property
    // name must stay equal to the field name, and to the name keyMap() lists.
    Q_GADGET
    Q_PROPERTY(QString contactName MEMBER contactName)
    Q_PROPERTY(QString contactId MEMBER contactId)
    Q_PROPERTY(QString contactMobile MEMBER contactMobile)
    Q_PROPERTY(int checkState MEMBER checkState)
    Q_PROPERTY(double time MEMBER time)
    Q_PROPERTY(int orderCount MEMBER orderCount)
    Q_PROPERTY(int prizeLevel MEMBER prizeLevel)
    Q_PROPERTY(int totalVisitCount MEMBER totalVisitCount)
    Q_PROPERTY(int visitedCound MEMBER visitedCound)
    Q_PROPERTY(int lostedCount MEMBER lostedCount)
    Q_PROPERTY(QString giftName MEMBER giftName)
    Q_PROPERTY(int useableNum MEMBER useableNum)
    Q_PROPERTY(QString infoId MEMBER infoId)
    Q_PROPERTY(QString winId MEMBER winId)
    Q_PROPERTY(QString fairId MEMBER fairId)
    Q_PROPERTY(QString giftId MEMBER giftId)
    Q_PROPERTY(QString issue MEMBER issue)
    Q_PROPERTY(QString issueTime MEMBER issueTime)
    Q_PROPERTY(QString visitTime MEMBER visitTime)
    Q_PROPERTY(QString visitUid MEMBER visitUid)
    Q_PROPERTY(QString visitState MEMBER visitState)
    Q_PROPERTY(QString visitNote MEMBER visitNote)
    Q_PROPERTY(QString visitTrick MEMBER visitTrick)
    Q_PROPERTY(int isSms MEMBER isSms)
    Q_PROPERTY(QString smsTime MEMBER smsTime)
    Q_PROPERTY(QString smsTxt MEMBER smsTxt)
public:
    QString contactName;
    QString contactId;
    QString contactMobile;
    int checkState = 0;  // above 0: arrived at the fair
    double time = 0;     // seconds since 1970
    int orderCount = 0;  // above 0: ordered
    int prizeLevel = 0;
    int totalVisitCount = 0;
    int visitedCound = 0;
    int lostedCount = 0;
    QString giftName;
    int useableNum = 0;
    QString infoId;
    QString winId;
    QString fairId;
    QString giftId;
    QString issue;
    QString issueTime;
    QString visitTime;
    QString visitUid;
    QString visitState;  // "1", "2" or "3"
    QString visitNote;
    QString visitTrick;
    int isSms = 0;
    QString smsTime;
    QString smsTxt;

    // time as "yyyy-MM-dd" in the device's time zone; null while time is not above 0.
    QString displayTime() const;

    // Static: one table serves every record.
    static const platform::KeyMap &keyMap();
};
