#pragma once

#include "platform/ui/AttributedString.h"
#include "platform/ui/CustomAlertController.h"
#include "welfare/HLWelfareItem.h"

#include <QObject>
#include <functional>

// The custom alerts of the feature screens. Each returns an alert for the caller to present; a tap
// on a button only runs its action (bound to the target's life), and the alert stays up until the
// target dismisses it. Taps on the dimmed background do nothing.
class OVAlertFactory {
public:
    using Action = std::function<void()>;

    // Which gift a scanned gift code stands for, with a close button below the card.
    static platform::CustomAlertController *giftChooseStyleWithTitle(const platform::AttributedString &title,
                                                                     const QString &leftTitle,
                                                                     const QString &rightTitle,
                                                                     QObject *target, Action leftAction,
                                                                     Action rightAction, Action cancelAction);
    // A finished redemption, with the success picture.
    static platform::CustomAlertController *redeemDoneStyleWithTitle(const QString &title,
                                                                     const QString &leftTitle,
                                                                     const QString &rightTitle,
                                                                     QObject *target, Action leftAction,
                                                                     Action rightAction);
    // The reminder to announce awards.
    static platform::CustomAlertController *redeemRemindStyleWithTitle(const QString &title,
                                                                       const QString &leftTitle,
                                                                       const QString &rightTitle,
                                                                       QObject *target, Action leftAction,
                                                                       Action rightAction);
    // The confirmations of a welfare voucher's verification: the left action cancels, the right confirms.
    static platform::CustomAlertController *factoryWelfareGiftConfirmAlert(const HLWelfareItem &item,
                                                                           QObject *target, Action leftAction,
                                                                           Action rightAction);
    static platform::CustomAlertController *factoryWelfareCouponConfirmAlert(const HLWelfareItem &item,
                                                                             QObject *target,
                                                                             Action leftAction,
                                                                             Action rightAction);

    // "¥" and the whole-number value of the amount (0 for a text that is not a number).
    static platform::AttributedString couponAmountText(const QString &couponMoney);
    // "满%@可用" with the threshold as it stands, or "无门槛" when its value is not above 0.
    static QString thresholdText(const QString &fullMoney);
};
