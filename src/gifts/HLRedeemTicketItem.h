#pragma once

#include "gifts/HLRedeemGiftItem.h"
#include "platform/foundation/Records.h"

#include <QList>
#include <QString>

// The homeowner's fair ticket a redemption list works on.
struct HLRedeemTicketItem {
    Q_GADGET
    Q_PROPERTY(QString fairId MEMBER fairId)
    Q_PROPERTY(QString fairName MEMBER fairName)
    Q_PROPERTY(QString ticketType MEMBER ticketType)
    Q_PROPERTY(QString ticketName MEMBER ticketName)
    Q_PROPERTY(QString ticketNum MEMBER ticketNum)
    Q_PROPERTY(QString contactId MEMBER contactId)
    Q_PROPERTY(QString contactName MEMBER contactName)
    Q_PROPERTY(QString contactMobile MEMBER contactMobile)
    Q_PROPERTY(QList<HLRedeemGiftItem> giftsDelivery MEMBER giftsDelivery)
public:
    QString fairId;
    QString fairName;
    QString ticketType;
    QString ticketName;
    QString ticketNum;  // sent as "num" or "ticket_num" by every call about the ticket
    QString contactId;
    QString contactName;
    QString contactMobile;
    QList<HLRedeemGiftItem> giftsDelivery;  // gifts already redeemed on the ticket

    static const platform::KeyMap &keyMap();
};
