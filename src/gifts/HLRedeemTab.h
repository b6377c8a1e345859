#pragma once

#include <QString>
#include <QtGlobal>

// The operations of the redemption screen, one tab and one list type each.
namespace HLRedeemTab {

enum Type : quint64 { Redeem, Refuse, Change, IOU, ChangeIOU, Chargeback, JieJiang };

// "兑奖", "退奖", "换奖", "欠条", "换欠条", "退单", "揭奖".
const QString &title(quint64 listType);

}  // namespace HLRedeemTab
