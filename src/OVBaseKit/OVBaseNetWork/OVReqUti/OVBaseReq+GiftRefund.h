#pragma once

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq.h"
#include "gifts/OVGiftItem.h"

#include <QVariantMap>

// Gifts and balance to cash
namespace OVBaseReq {

// The text is the SMS code the server sent to the phone (data.code).
Task appGiftSmsCodeReqFor(const QString &phone, TextFinish finishRequest);
Task appSaleGiftSmsCodeReqFor(const QString &phone, TextFinish finishRequest);
// code: a scanned gift code or a typed phone; smsCode only with a phone.
Task userGiftsReqForCode(const QString &code, const QString &smsCode, ListFinish<OVGiftItem> finishRequest);
Task userSaleGiftsReqForCode(const QString &code, const QString &smsCode,
                             ListFinish<OVGiftItem> finishRequest);
Task grantGiftsReqPrizeIds(const QString &prizeIds, const QString &code, FinishBlock finishRequest);
Task grantSaleGiftsReqPrizeIds(const QString &prizeIds, const QString &code, FinishBlock finishRequest);
Task grantGiftsChangedIOUReqPrizeIds(const QString &prizeIds, const QString &code, FinishBlock finishRequest);
// ticket_num and get ("1" asks for the balance, "0" pays it out); the whole reply on success.
Task ticketRefundWithParamer(const QVariantMap &paramer, ReplyFinish finishRequest);
Task ticketRefundListWithParamer(const QVariantMap &paramer, ReplyFinish finishRequest);

}  // namespace OVBaseReq
