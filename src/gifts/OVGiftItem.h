#pragma once

#include "platform/foundation/Records.h"

#include <QString>

// One gift the organiser owes a homeowner, fair or exhibitor gift alike.
struct OVGiftItem {
    Q_GADGET
    Q_PROPERTY(QString prizeId MEMBER prizeId)
    Q_PROPERTY(QString fairId MEMBER fairId)
    Q_PROPERTY(QString giftId MEMBER giftId)
    Q_PROPERTY(QString erpGiftId MEMBER erpGiftId)
    Q_PROPERTY(QString giftName MEMBER giftName)
    Q_PROPERTY(QString giftNum MEMBER giftNum)
    Q_PROPERTY(QString giftImg MEMBER giftImg)
    Q_PROPERTY(QString sourceTitle MEMBER sourceTitle)
    Q_PROPERTY(qint64 status MEMBER status)
    Q_PROPERTY(QString statusName MEMBER statusName)
    Q_PROPERTY(QString startTime MEMBER startTime)
    Q_PROPERTY(QString endTime MEMBER endTime)
    Q_PROPERTY(QString getTime MEMBER getTime)
public:
    QString prizeId;  // the identity a hand-out sends as "prizes_id_str"
    QString fairId;
    QString giftId;
    QString erpGiftId;
    QString giftName;
    QString giftNum;
    QString giftImg;
    QString sourceTitle;
    qint64 status = 0;  // 0 to hand out, 1 handed out, 2 IOU, 3 expired, 4 mailed
    QString statusName;
    QString startTime;
    QString endTime;
    QString getTime;

    static const platform::KeyMap &keyMap();
};
