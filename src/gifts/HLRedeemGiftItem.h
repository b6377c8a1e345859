#pragma once

#include "platform/foundation/Records.h"

#include <QString>
#include <optional>

// One gift (prize) of a redemption list, with the pieces of it in its group.
struct HLRedeemGiftItem {
    Q_GADGET
    Q_PROPERTY(QString giftCode MEMBER giftCode)
    Q_PROPERTY(QString giftName MEMBER giftName)
    Q_PROPERTY(QString giftDesc MEMBER giftDesc)
    Q_PROPERTY(QString giftIcon MEMBER giftIcon)
    Q_PROPERTY(QString giftRemark MEMBER giftRemark)
    Q_PROPERTY(QString total MEMBER total)
    Q_PROPERTY(QString useableNum MEMBER useableNum)
    Q_PROPERTY(QString getCount MEMBER getCount)
    Q_PROPERTY(QString refundCount MEMBER refundCount)
    Q_PROPERTY(QString giftsCount MEMBER giftsCount)
public:
    QString giftCode;  // the identity inside a group
    QString giftName;
    QString giftDesc;
    QString giftIcon;
    QString giftRemark;
    QString total;
    QString useableNum;   // stock at hand
    QString getCount;     // pieces redeemed on the ticket
    QString refundCount;  // pieces returned
    QString giftsCount;   // pieces owed on an IOU
    // Local, never read from a reply: every gift starts as one piece, however it was made.
    int currentCount = 1;

    static const platform::KeyMap &keyMap();

    // The pieces owed on an IOU, when giftsCount is a whole decimal count from 1 up; nothing for a
    // missing, zero, negative, fractional, non-numeric or out-of-range count.
    std::optional<int> owedCount() const;

    // Lists of these are properties of the ticket, which compares them.
    bool operator==(const HLRedeemGiftItem &) const = default;
};
