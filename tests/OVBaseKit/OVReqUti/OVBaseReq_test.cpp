/*
 * Runs every call of the request catalogue from one table. Each CatalogueCase names a call, the
 * server method or map path it reaches, the parameters it must send, a scripted success and the
 * finish values it must give, plus the form of its failure values. CatalogueTest runs each case
 * three ways: a success whose sent parameters are checked, a server failure and a dropped
 * connection. ServerCatalogueTest takes only the cases that reach the organiser server and adds an
 * ended sign-in, a cancel while the server holds the answer and every demo reply of the method.
 * Both fixtures script their own fake server and map service, and run() starts the call and waits
 * for its finish block.
 */
#include "FinishRecorder.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Channel.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Customer.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+GateCheck.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+GiftRefund.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Login.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Map.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Redeem.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+TicketSale.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Visit.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Welfare.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVMapInterface.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVReqMethods.h"
#include "platform/net/Session.h"
#include "support/ClockFixture.h"
#include "support/EventLoop.h"
#include "support/FakeMapService.h"
#include "support/FakeOrganiserServer.h"
#include "support/SourceTree.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <functional>

using namespace Qt::StringLiterals;
using orvotest::FakeMapService;
using orvotest::FakeReply;
using orvotest::FinishRecorder;

namespace {

// The message of every scripted success, which each expected success carries, last in most calls
// and before the data in those that put the message first.
const QString kServerMessage = u"请求成功"_s;
// What a server call reports when its connection is dropped.
const QString kTimeout = u"请求超时，请稍后重试"_s;
// The one message every map-service failure gives, whatever the service itself said.
const QString kMapFailure = u"获取周边信息失败，请稍后重试"_s;

// A success as the server writes it: the code as text.
QJsonObject success(const QJsonValue &data) {
    // Unlike the rules tests, the code is the text "0"; both forms must read as success.
    return {{u"code"_s, u"0"_s}, {u"msg"_s, kServerMessage}, {u"data"_s, data}};
}

// Only entranceId reaches the request, as entrance_id; the name is not sent.
OVTicketEntrance gate(const QString &id) {
    OVTicketEntrance entrance;
    entrance.entranceId = id;
    entrance.name = u"南登录厅"_s;
    return entrance;
}

// One catalogue call: what it sends, a scripted success and the finish values it must give. `failed`
// is the form of its failure values, with "<code>" and "<msg>" standing for the reply code and the message.
struct CatalogueCase {
    // Shown in failure traces and, through caseName, turned into the gtest parameter name.
    const char *name;
    std::function<void(FinishRecorder &)> call;
    QString method;  // the server method, or the map service's path
    // The parameters besides method for a server call, or besides ak and mcode for a map call;
    // compared as a whole map, so any extra or missing parameter fails.
    QMap<QString, QString> sent;
    // The reply scripted for the success test.
    QJsonObject reply;
    // The finish values in the order the block receives them.
    QJsonArray expected;
    // Turned into real values by failureValues.
    QJsonArray failed;
    // Chooses which fake the case scripts and which query it checks.
    bool mapService = false;
};

// Placeholders that count only where a form value is exactly this text.
const QString kCode = u"<code>"_s;
const QString kMsg = u"<msg>"_s;

// Builds the failure values from a form: {false, "<code>", null, "<msg>"} with 500 and the
// server's message becomes {false, 500, null, that message}; every other value is copied as it is.
QJsonArray failureValues(const QJsonArray &form, int code, const QString &message) {
    QJsonArray values;
    for (const QJsonValue &value : form) {
        if (value == QJsonValue(kCode))
            values.append(code);
        else if (value == QJsonValue(kMsg))
            values.append(message);
        else
            values.append(value);
    }
    return values;
}

// A shared null for expected and failure values.
const QJsonValue null(QJsonValue::Null);

// Built fresh at each call; both suites are instantiated from it, the server suite after dropping
// the map cases.
QList<CatalogueCase> catalogue() {
    namespace R = OVBaseReq;
    namespace M = OVReqMethod;
    // Its numbers 30 and 2 come back as the texts "30" and "2" in the gate check result.
    const QJsonObject ticketInfo{{u"ticket_num"_s, u"T2024001"_s},
                                 {u"contacts_name"_s, u"张伟"_s},
                                 {u"ticket_price"_s, 30},
                                 {u"gift_num"_s, 2},
                                 {u"fair_name"_s, u"2024上海秋季家博会"_s}};
    // Turns into a history row with mId "11" and source "10", numbers read as texts.
    const QJsonArray history{QJsonObject{{u"id"_s, 11}, {u"c_time"_s, u"1700000000"_s}, {u"source"_s, 10}}};
    // Used by both gift-list cases, a fair gift and an exhibitor gift.
    const QJsonArray giftRows{QJsonObject{{u"prizes_id"_s, 501},
                                          {u"gifts_name"_s, u"空气炸锅"_s},
                                          {u"gifts_num"_s, 1},
                                          {u"status"_s, 2},
                                          {u"end_time"_s, u"2024-10-20"_s}}};
    // prizes_id and gifts_num become the texts prizeId "501" and giftNum "1", while status stays
    // the number 2.
    const QJsonArray expectedGifts{QJsonObject{
        {u"prizeId"_s, u"501"_s}, {u"giftName"_s, u"空气炸锅"_s}, {u"giftNum"_s, u"1"_s}, {u"status"_s, 2}}};
    // The balance query hands this back whole, wrapped under a "data" key.
    const QJsonObject refundData{{u"fair_name"_s, u"2024上海秋季家博会"_s},
                                 {u"contacts_mobile"_s, u"13812345678"_s},
                                 {u"ticket_price"_s, u"20.00"_s},
                                 {u"ticket_num"_s, u"T2024001"_s}};
    // Passed back unchanged by both colleague lists; sharing a pool hands back its first row.
    const QJsonArray memberRows{QJsonObject{{u"id"_s, 4},
                                            {u"fair_id"_s, 88},
                                            {u"my_userid"_s, 1203},
                                            {u"employee_name"_s, u"赵磊"_s},
                                            {u"idno"_s, u"HL0456"_s}}};
    // Both call-back pool cases hand this back whole as their result object.
    const QJsonObject visitData{
        {u"data"_s, QJsonArray{QJsonObject{{u"id"_s, 1}, {u"contacts_name"_s, u"孙丽"_s}}}},
        {u"count"_s, QJsonArray{3, 1}}};
    // Failure forms shared by many cases: a flag, an empty or null result, and the message;
    // recordFailed also carries the reply code.
    const QJsonArray listFailed{false, QJsonArray(), kMsg};
    const QJsonArray flagFailed{false, kMsg};
    const QJsonArray textFailed{false, null, kMsg};
    const QJsonArray objectFailed{false, QJsonObject(), kMsg};
    const QJsonArray recordFailed{false, kCode, null, kMsg};
    using RedeemKind = OVBaseReq::RedeemCommit::Kind;

    // Cases are grouped by area of the app; a call may have several cases for replies of odd
    // shape.
    return {
        // Gate checks
        {"ticket check at a gate",
         [](FinishRecorder &f) { R::ticketsReviewReqForTicketNumber(u"T2024001"_s, gate(u"3"_s), {}, {}, false, f.block()); },
         M::kTicketsReview,
         {{u"ticket_num"_s, u"T2024001"_s}, {u"entrance_id"_s, u"3"_s}},
         success(QJsonObject{{u"ticket_info"_s, ticketInfo}, {u"history_list"_s, history}}),
         {true, 0,
          QJsonObject{{u"ticket_num"_s, u"T2024001"_s},
                      {u"ticket_price"_s, u"30"_s},
                      {u"gift_num"_s, u"2"_s},
                      {u"history_list"_s, QJsonArray{QJsonObject{{u"mId"_s, u"11"_s}, {u"source"_s, u"10"_s}}}}},
          kServerMessage},
         {false, kCode, null, kMsg}},
        {"card-gate refund check",
         [](FinishRecorder &f) {
             // No entrance, so no entrance_id is sent; source and unique code go as given and the
             // refund flag as "1". A reply without history_list gives an empty history.
             R::ticketsReviewReqForTicketNumber(u"T2024001"_s, std::nullopt, u"10"_s, u"QR-8812"_s, true, f.block());
         },
         M::kTicketsReview,
         {{u"ticket_num"_s, u"T2024001"_s},
          {u"source"_s, u"10"_s},
          {u"refund_deposit"_s, u"1"_s},
          {u"unique_code"_s, u"QR-8812"_s}},
         success(QJsonObject{{u"ticket_info"_s, ticketInfo}}),
         {true, 0, QJsonObject{{u"ticket_num"_s, u"T2024001"_s}, {u"history_list"_s, QJsonArray()}}, kServerMessage},
         {false, kCode, null, kMsg}},
        {"ticket categories",
         [](FinishRecorder &f) { R::checkTicketReqForBlackListFinishRequest(f.block()); },
         M::kBlacklistType,
         {},
         success(QJsonObject{{u"rows"_s, QJsonObject{{u"2"_s, u"黄牛票"_s}, {u"0"_s, u"X"_s}, {u"1"_s, u"工作票"_s}}}}),
         {true,
          QJsonArray{QJsonObject{{u"mCode"_s, u"0"_s}, {u"mName"_s, u"正常票"_s}},
                     QJsonObject{{u"mCode"_s, u"1"_s}, {u"mName"_s, u"工作票"_s}},
                     QJsonObject{{u"mCode"_s, u"2"_s}, {u"mName"_s, u"黄牛票"_s}}},
          kServerMessage},
         listFailed},
        {"ticket categorisation",
         [](FinishRecorder &f) {
             // The four arguments go out as ticket_num, ticket_count, state and note, in that
             // order; empty data still means success.
             R::checkTicketReqForCategorizeWithTicket_num(u"T2024001"_s, u"2"_s, u"1"_s, u"同行两人"_s, f.block());
         },
         M::kTicketsReviewCategorize,
         {{u"ticket_num"_s, u"T2024001"_s}, {u"ticket_count"_s, u"2"_s}, {u"state"_s, u"1"_s}, {u"note"_s, u"同行两人"_s}},
         success(QJsonObject()),
         {true, kServerMessage},
         flagFailed},
        {"gate list",
         [](FinishRecorder &f) { R::ticketEntranceListRequest(f.block()); },
         M::kTicketEntranceList,
         {},
         success(QJsonObject{{u"rows"_s, QJsonArray{QJsonObject{{u"entrance_id"_s, 3},
                                                                {u"fair_id"_s, 88},
                                                                {u"entrance_name"_s, u"南登录厅"_s},
                                                                {u"create_time"_s, 1700000000}}}}}),
         {true,
          QJsonArray{QJsonObject{{u"entranceId"_s, u"3"_s},
                                 {u"fairId"_s, u"88"_s},
                                 {u"name"_s, u"南登录厅"_s},
                                 {u"createTime"_s, 1700000000}}},
          kServerMessage},
         listFailed},
        {"exhibitor check",
         [](FinishRecorder &f) { R::checkSellerExhibitorCode(u"SX-1002"_s, gate(u"3"_s), f.block()); },
         M::kCheckSellerExhibitorCode,
         {{u"unique_code"_s, u"SX-1002"_s}, {u"entrance_id"_s, u"3"_s}},
         success(QJsonObject{{u"seller_name"_s, u"欧派橱柜"_s}}),
         {true, 0, null, kServerMessage},
         {false, kCode, null, kMsg}},

        // Gifts and balance to cash
        {"fair-gift SMS code",
         [](FinishRecorder &f) { R::appGiftSmsCodeReqFor(u"13812345678"_s, f.block()); },
         M::kAppGiftCode,
         {{u"send_phone"_s, u"13812345678"_s}},
         success(QJsonObject{{u"code"_s, 4821}}),
         {true, u"4821"_s, kServerMessage},
         textFailed},
        {"exhibitor-gift SMS code",
         [](FinishRecorder &f) { R::appSaleGiftSmsCodeReqFor(u"13812345678"_s, f.block()); },
         M::kAppSellerGiftCode,
         {{u"send_phone"_s, u"13812345678"_s}},
         success(QJsonObject{{u"code"_s, u"0937"_s}}),
         {true, u"0937"_s, kServerMessage},
         textFailed},
        {"fair gifts of a scanned code",
         [](FinishRecorder &f) { R::userGiftsReqForCode(u"GC-7731"_s, {}, f.block()); },
         M::kGetUserGifts,
         {{u"gift_code"_s, u"GC-7731"_s}, {u"current"_s, u"1"_s}, {u"rowCount"_s, u"100"_s}},
         success(giftRows),
         {true, expectedGifts, kServerMessage},
         listFailed},
        {"exhibitor gifts of a phone",
         [](FinishRecorder &f) { R::userSaleGiftsReqForCode(u"13812345678"_s, u"4821"_s, f.block()); },
         M::kGetSellerUserGifts,
         {{u"gift_code"_s, u"13812345678"_s},
          {u"sms_code"_s, u"4821"_s},
          {u"current"_s, u"1"_s},
          {u"rowCount"_s, u"100"_s}},
         success(giftRows),
         {true, expectedGifts, kServerMessage},
         listFailed},
        {"fair-gift hand-out",
         [](FinishRecorder &f) { R::grantGiftsReqPrizeIds(u"501"_s, u"GC-7731"_s, f.block()); },
         M::kGrantGifts,
         {{u"prizes_id_str"_s, u"501"_s}, {u"gift_code"_s, u"GC-7731"_s}},
         success(QJsonObject()),
         {true, kServerMessage},
         flagFailed},
        {"exhibitor-gift hand-out",
         [](FinishRecorder &f) { R::grantSaleGiftsReqPrizeIds(u"502"_s, u"13812345678"_s, f.block()); },
         M::kGrantSellerGifts,
         {{u"prizes_id_str"_s, u"502"_s}, {u"gift_code"_s, u"13812345678"_s}},
         success(QJsonObject()),
         {true, kServerMessage},
         flagFailed},
        {"fair gift into an IOU",
         [](FinishRecorder &f) { R::grantGiftsChangedIOUReqPrizeIds(u"501"_s, u"GC-7731"_s, f.block()); },
         M::kGiftChangeIou,
         {{u"prizes_id_str"_s, u"501"_s}, {u"gift_code"_s, u"GC-7731"_s}},
         success(QJsonObject()),
         {true, kServerMessage},
         flagFailed},
        {"balance query",
         [](FinishRecorder &f) {
             // The map goes out as given; the result puts the message before an object that wraps
             // the reply data under "data", and a failure gives an empty object.
             R::ticketRefundWithParamer({{u"ticket_num"_s, u"T2024001"_s}, {u"get"_s, u"1"_s}}, f.block());
         },
         M::kTicketRefund,
         {{u"ticket_num"_s, u"T2024001"_s}, {u"get"_s, u"1"_s}},
         success(refundData),
         {true, kServerMessage, QJsonObject{{u"data"_s, refundData}}},
         {false, kMsg, QJsonObject()}},
        {"refund list with a numeric page",
         [](FinishRecorder &f) {
             // A numeric page 2 goes out as the text "2"; the result object keeps refund_total
             // from the data.
             R::ticketRefundListWithParamer({{u"fair_id"_s, u"88"_s}, {u"current"_s, 2}, {u"rowCount"_s, u"30"_s}},
                                            f.block());
         },
         M::kTicketRefundList,
         {{u"fair_id"_s, u"88"_s}, {u"current"_s, u"2"_s}, {u"rowCount"_s, u"30"_s}},
         success(QJsonObject{{u"rows"_s, QJsonArray()}, {u"refund_total"_s, u"160.00"_s}}),
         {true, kServerMessage, QJsonObject{{u"data"_s, QJsonObject{{u"refund_total"_s, u"160.00"_s}}}}},
         {false, kMsg, QJsonObject()}},

        // Prize redemption
        {"fairs open for redemption",
         [](FinishRecorder &f) { R::redeemFairListReq(f.block()); },
         M::kRedeemFairList,
         {{u"all"_s, u"0"_s}, {u"nooutdate"_s, u"1"_s}, {u"front_par"_s, u"1"_s}, {u"status"_s, u"1"_s}},
         success(QJsonArray{QJsonObject{{u"id"_s, 12}}, QJsonObject{{u"id"_s, u"15"_s}}}),
         {true, QJsonArray{QJsonObject{{u"activityId"_s, u"12"_s}}, QJsonObject{{u"activityId"_s, u"15"_s}}},
          kServerMessage},
         listFailed},
        {"fairs where data is no list",
         [](FinishRecorder &f) { R::redeemFairListReq(f.block()); },
         M::kRedeemFairList,
         {{u"all"_s, u"0"_s}, {u"nooutdate"_s, u"1"_s}, {u"front_par"_s, u"1"_s}, {u"status"_s, u"1"_s}},
         success(QJsonObject{{u"id"_s, 12}}),
         {true, QJsonArray(), kServerMessage},
         listFailed},
        {"ticket to redeem on",
         [](FinishRecorder &f) { R::redeemTicketReqForNum(u"12,15"_s, u"202410120001"_s, false, f.block()); },
         M::kRedeemFindTicket,
         {{u"fair_id"_s, u"12,15"_s}, {u"num"_s, u"202410120001"_s}, {u"gifts_delivery"_s, u"0"_s}},
         success(QJsonObject{{u"fair_id"_s, 12},
                             {u"ticket_num"_s, qint64(202410120001)},
                             {u"contact_name"_s, u"王先生"_s},
                             {u"gifts_delivery"_s, QJsonArray{QJsonObject{{u"bar_code"_s, u"6901234501"_s}}}}}),
         {true, 0,
          QJsonObject{{u"fairId"_s, u"12"_s},
                      {u"ticketNum"_s, u"202410120001"_s},
                      {u"contactName"_s, u"王先生"_s},
                      {u"giftsDelivery"_s, QJsonArray{QJsonObject{{u"giftCode"_s, u"6901234501"_s}}}}},
          kServerMessage},
         recordFailed},
        {"ticket with its gifts handed out, before the fairs are known",
         [](FinishRecorder &f) { R::redeemTicketReqForNum(QString(), u"13912345678"_s, true, f.block()); },
         M::kRedeemFindTicket,
         {{u"num"_s, u"13912345678"_s}, {u"gifts_delivery"_s, u"1"_s}},
         success(QJsonObject{{u"ticket_num"_s, u"T1"_s}, {u"gifts_delivery"_s, u"none"_s}}),
         {true, 0, QJsonObject{{u"ticketNum"_s, u"T1"_s}, {u"giftsDelivery"_s, QJsonArray()}}, kServerMessage},
         recordFailed},
        {"ticket made for a phone",
         [](FinishRecorder &f) { R::redeemTicketReqForPhone(u"12"_s, u"13912345678"_s, f.block()); },
         M::kRedeemPhoneToTicket,
         {{u"fair_id"_s, u"12"_s}, {u"mobile"_s, u"13912345678"_s}},
         success(QJsonObject{{u"ticket_num"_s, u"T2"_s}, {u"contact_mobile"_s, qint64(13912345678)}}),
         {true, 0, QJsonObject{{u"ticketNum"_s, u"T2"_s}, {u"contactMobile"_s, u"13912345678"_s}}, kServerMessage},
         recordFailed},
        {"gifts owed on a ticket, the unreadable counts left out",
         [](FinishRecorder &f) { R::redeemIOUGiftsReqForTicket(u"12"_s, u"T1"_s, f.block()); },
         M::kRedeemIOUGifts,
         {{u"fair_id"_s, u"12"_s}, {u"num"_s, u"T1"_s}},
         success(QJsonArray{QJsonObject{{u"bar_code"_s, u"A"_s}, {u"gifts_count"_s, u"abc"_s}},
                            QJsonObject{{u"bar_code"_s, u"B"_s}, {u"gifts_count"_s, 2}},
                            QJsonObject{{u"bar_code"_s, u"C"_s}, {u"gifts_count"_s, u"0"_s}},
                            QJsonObject{{u"bar_code"_s, u"D"_s}}, u"E"_s}),
         {true, QJsonArray{QJsonObject{{u"giftCode"_s, u"B"_s}, {u"giftsCount"_s, u"2"_s}}}, kServerMessage},
         listFailed},
        {"order to redeem on",
         [](FinishRecorder &f) { R::redeemOrderReqForNum(u"10241012001"_s, u"12"_s, f.block()); },
         M::kRedeemOrderInfo,
         {{u"num"_s, u"10241012001"_s}, {u"fair_id"_s, u"12"_s}},
         success(QJsonObject{{u"order_num"_s, u"10241012001"_s},
                             {u"brand_id"_s, 0},
                             {u"order_type"_s, u"1"_s},
                             {u"order_open"_s, 1},
                             {u"is_exchange"_s, u"x"_s}}),
         {true, 0,
          QJsonObject{{u"orderNum"_s, u"10241012001"_s},
                      {u"brandId"_s, u"0"_s},
                      {u"orderType"_s, 1},
                      {u"shouldDisplayAlert"_s, true},
                      {u"orderStatus"_s, 0}},
          kServerMessage},
         recordFailed},
        {"gift by its bar code",
         [](FinishRecorder &f) { R::redeemGiftReqForBarCode(u"6901234501"_s, f.block()); },
         M::kRedeemGiftInfo,
         {{u"bar_code"_s, u"6901234501"_s}},
         success(QJsonObject{{u"bar_code"_s, qint64(6901234501)}, {u"gift_name"_s, u"不粘锅套装"_s}, {u"useable_num"_s, 8}}),
         {true, 0,
          QJsonObject{{u"giftCode"_s, u"6901234501"_s}, {u"giftName"_s, u"不粘锅套装"_s}, {u"useableNum"_s, u"8"_s}},
          kServerMessage},
         recordFailed},
        {"gift where data is no object",
         [](FinishRecorder &f) { R::redeemGiftReqForBarCode(u"6901234501"_s, f.block()); },
         M::kRedeemGiftInfo,
         {{u"bar_code"_s, u"6901234501"_s}},
         success(QJsonArray{QJsonObject{{u"bar_code"_s, u"6901234501"_s}}}),
         {true, 0, QJsonObject{{u"giftCode"_s, u""_s}, {u"giftName"_s, u""_s}}, kServerMessage},
         recordFailed},
        {"orders to announce, a row that is no object left out",
         [](FinishRecorder &f) {
             // The row 7 is no object and is left out; state true becomes isJieJiangDone true.
             R::redeemAnnounceListReqWithParamer({{u"num"_s, u"T1"_s}, {u"order_num"_s, u"A,B"_s}}, f.block());
         },
         M::kRedeemAnnounceList,
         {{u"num"_s, u"T1"_s}, {u"order_num"_s, u"A,B"_s}},
         success(QJsonArray{QJsonObject{{u"order_num"_s, u"A"_s}, {u"state"_s, true}}, 7}),
         {true, QJsonArray{QJsonObject{{u"orderNum"_s, u"A"_s}, {u"isJieJiangDone"_s, true}}}, kServerMessage},
         listFailed},
        {"amounts of an open order",
         [](FinishRecorder &f) { R::redeemSetOrderPrice(u"DD1"_s, u"12"_s, u"0"_s, u"1999.50"_s, f.block()); },
         M::kRedeemSetOrderPrice,
         {{u"num"_s, u"DD1"_s}, {u"fair_id"_s, u"12"_s}, {u"order_price"_s, u"0"_s}, {u"order_paid_in_price"_s, u"1999.50"_s}},
         success(QJsonObject()),
         {true, kServerMessage},
         flagFailed},
        {"brands of a second page, any initials",
         [](FinishRecorder &f) { R::redeemBrandsReqForInitials(QString(), 2, 20, f.block()); },
         M::kRedeemBrandSearch,
         {{u"rowCount"_s, u"20"_s}, {u"jp"_s, QString()}, {u"current"_s, u"2"_s}},
         success(QJsonArray{QJsonObject{{u"id"_s, 31}, {u"brand_name"_s, u"欧派橱柜"_s}, {u"name"_s, u"橱柜"_s}}}),
         {true, QJsonArray{QJsonObject{{u"brandId"_s, u"31"_s}, {u"brandName"_s, u"欧派橱柜"_s}, {u"name"_s, u"橱柜"_s}}},
          kServerMessage},
         listFailed},
        {"order bound to a brand",
         [](FinishRecorder &f) { R::redeemBindBrand(u"T1"_s, u"DD1"_s, u"31"_s, f.block()); },
         M::kRedeemBindBrand,
         {{u"ticket_num"_s, u"T1"_s}, {u"order_num"_s, u"DD1"_s}, {u"brand_id"_s, u"31"_s}},
         success(QJsonObject()),
         {true, kServerMessage},
         flagFailed},
        {"traffic-source note",
         [](FinishRecorder &f) { R::redeemSaveNote(u"12"_s, u"T1"_s, u"朋友介绍"_s, f.block()); },
         M::kRedeemNote,
         {{u"fair_id"_s, u"12"_s}, {u"ticket_num"_s, u"T1"_s}, {u"note"_s, u"朋友介绍"_s}},
         success(QJsonObject()),
         {true, kServerMessage},
         flagFailed},
        {"redemption asking for an announcement",
         [](FinishRecorder &f) {
             // The kind picks the method: Exchange goes to the exchange method, and the two cases
             // after it send Refund and Announce to their own methods. announce_state "1" reads as
             // true, while an array or a missing value reads as false; failures give false too.
             R::redeemCommit({RedeemKind::Exchange, {{u"num"_s, u"T1"_s}, {u"type"_s, u"1"_s}, {u"order_num"_s, u""_s}}},
                             f.block());
         },
         M::kRedeemExchange,
         {{u"num"_s, u"T1"_s}, {u"type"_s, u"1"_s}, {u"order_num"_s, u""_s}},
         success(QJsonObject{{u"announce_state"_s, u"1"_s}}),
         {true, 0, true, kServerMessage},
         {false, kCode, false, kMsg}},
        {"refund with an unreadable announce state",
         [](FinishRecorder &f) { R::redeemCommit({RedeemKind::Refund, {{u"num"_s, u"T1"_s}, {u"type"_s, u"3"_s}}}, f.block()); },
         M::kRedeemRefund,
         {{u"num"_s, u"T1"_s}, {u"type"_s, u"3"_s}},
         success(QJsonObject{{u"announce_state"_s, QJsonArray{1}}}),
         {true, 0, false, kServerMessage},
         {false, kCode, false, kMsg}},
        {"announcement",
         [](FinishRecorder &f) { R::redeemCommit({RedeemKind::Announce, {{u"num"_s, u"T1"_s}, {u"order_num"_s, u"A"_s}}}, f.block()); },
         M::kRedeemAnnounce,
         {{u"num"_s, u"T1"_s}, {u"order_num"_s, u"A"_s}},
         success(QJsonArray()),
         {true, 0, false, kServerMessage},
         {false, kCode, false, kMsg}},

        // Fairs, homeowners, tickets and prepayment
        {"limited fair list",
         [](FinishRecorder &f) { R::cutomerReqForActivity(true, f.block()); },
         M::kGetFair,
         {{u"get_all"_s, u"1"_s}, {u"limit_num"_s, u"2"_s}},
         success(QJsonArray{QJsonObject{{u"id"_s, 88},
                                        {u"fair_name"_s, u"2024上海秋季家博会"_s},
                                        {u"fairtype_id"_s, 1},
                                        {u"adcodes"_s, 310000},
                                        {u"start_time"_s, 1728662400}}}),
         {true,
          QJsonArray{QJsonObject{{u"mId"_s, u"88"_s},
                                 {u"fair_name"_s, u"2024上海秋季家博会"_s},
                                 {u"fairtype_id"_s, u"1"_s},
                                 {u"adcodes"_s, u"310000"_s}}},
          kServerMessage},
         listFailed},
        {"full fair list whose data is no array",
         [](FinishRecorder &f) { R::cutomerReqForActivity(false, f.block()); },
         M::kGetFair,
         {},
         success(QJsonObject{{u"id"_s, 88}}),
         {true, QJsonArray(), kServerMessage},
         listFailed},
        {"member check",
         [](FinishRecorder &f) { R::getMemberForPhoneNumber(u"13812345678"_s, f.block()); },
         M::kGetMember,
         {{u"phone"_s, u"13812345678"_s}},
         success(QJsonObject{{u"state"_s, u"1002"_s}}),
         {true, 0, 1002, kServerMessage},
         {false, kCode, -1, kMsg}},
        {"ticket look-up",
         [](FinishRecorder &f) { R::customerReqForTicket_fair_infoWithTicketNum(u"T2024001"_s, f.block()); },
         M::kTicketFairInfo,
         {{u"ticket_no"_s, u"T2024001"_s}},
         success(QJsonObject{{u"fairtype_name"_s, u"购物票"_s}, {u"ico_url"_s, u"https://img.harlo.example/t1.png"_s}}),
         {true, u"购物票"_s, u"https://img.harlo.example/t1.png"_s, kServerMessage},
         {false, null, null, kMsg}},
        {"new outreach ticket",
         [](FinishRecorder &f) {
             // The numeric pay_state goes out as "0", and the empty channel_activity_id is not
             // sent for this call; ticket_price and super_id stay numbers, 30 and 9001.
             R::customerReqForTicketAddWithParamer({{u"fair_id"_s, u"88"_s},
                                                    {u"owner_name"_s, u"王芳"_s},
                                                    {u"pay_state"_s, 0},
                                                    {u"paper"_s, u"2"_s},
                                                    {u"channel_activity_id"_s, QString()}},
                                                   f.block());
         },
         M::kAddSuperTicket,
         {{u"fair_id"_s, u"88"_s}, {u"owner_name"_s, u"王芳"_s}, {u"pay_state"_s, u"0"_s}, {u"paper"_s, u"2"_s}},
         success(QJsonObject{{u"ticket_price"_s, 30}, {u"super_id"_s, 9001}, {u"ticket_num"_s, u"T2024001"_s}}),
         {true, QJsonObject{{u"ticket_price"_s, 30}, {u"super_id"_s, 9001}}, kServerMessage},
         objectFailed},
        {"new customer under the caller's method",
         [](FinishRecorder &f) {
             // The method inside the parameters is the one the request goes to and is not sent
             // again as a parameter; ticket_id and fair_id come back as the texts "9001" and "88".
             R::customerReqForNewCustomerWithParamer(
                 {{u"method"_s, M::kAddSuperTicket}, {u"owner_phone"_s, u"13812345678"_s}}, f.block());
         },
         M::kAddSuperTicket,
         {{u"owner_phone"_s, u"13812345678"_s}},
         success(QJsonObject{{u"ticket_id"_s, 9001}, {u"fair_id"_s, 88}}),
         {true, u"9001"_s, u"88"_s, kServerMessage},
         {false, null, null, kMsg}},
        {"cancel a new ticket",
         [](FinishRecorder &f) { R::customerReqForCancelTicketWithTicket_no(u"T2024001"_s, f.block()); },
         M::kSuperCancelPay,
         {{u"ticket_no"_s, u"T2024001"_s}},
         success(QJsonObject()),
         {true, kServerMessage},
         flagFailed},
        {"deposit payment code",
         [](FinishRecorder &f) {
             // pay_party 2 goes out as "2"; the result is the QR text and order_id 700123 as the
             // text "700123".
             R::customerReqForTicketPrepayCodeWithParamer({{u"fair_id"_s, u"88"_s},
                                                           {u"ticket_id"_s, u"9001"_s},
                                                           {u"pay_party"_s, 2},
                                                           {u"channel"_s, u"1"_s}},
                                                          f.block());
         },
         M::kOwnerPrepay,
         {{u"fair_id"_s, u"88"_s}, {u"ticket_id"_s, u"9001"_s}, {u"pay_party"_s, u"2"_s}, {u"channel"_s, u"1"_s}},
         success(QJsonObject{{u"qr_code"_s, u"https://pay.harlo.example/q/7001"_s}, {u"order_id"_s, 700123}}),
         {true, u"https://pay.harlo.example/q/7001"_s, u"700123"_s, kServerMessage},
         {false, null, null, kMsg}},
        {"deposit payment code refresh",
         [](FinishRecorder &f) {
             // Both parameters go out as texts; the new QR text and order id come back as texts.
             R::customerReqForTicketPrepayCodeRefreshWithParamer(
                 {{u"order_id"_s, u"700123"_s}, {u"pay_party"_s, 2}}, f.block());
         },
         M::kRefreshQrcode,
         {{u"order_id"_s, u"700123"_s}, {u"pay_party"_s, u"2"_s}},
         success(QJsonObject{{u"qr_code"_s, u"https://pay.harlo.example/q/7002"_s}, {u"order_id"_s, u"700124"_s}}),
         {true, u"https://pay.harlo.example/q/7002"_s, u"700124"_s, kServerMessage},
         {false, null, null, kMsg}},
        {"settlement",
         [](FinishRecorder &f) { R::customerReqForTicketSettlementWithFair_id(u"88"_s, u"9001"_s, f.block()); },
         M::kSuperSettlement,
         {{u"fair_id"_s, u"88"_s}, {u"super_ids"_s, u"9001"_s}},
         success(QJsonObject{{u"ali_param"_s, u"app_id=2021&biz=%7B%7D&sign=abc"_s},
                             {u"order_id"_s, 700125},
                             {u"ali_my_no"_s, u"AM20241012001"_s}}),
         {true, u"app_id=2021&biz=%7B%7D&sign=abc"_s, u"700125"_s, u"AM20241012001"_s, kServerMessage},
         {false, null, null, null, kMsg}},
        {"my homeowners, page 3, no search text",
         [](FinishRecorder &f) { R::customerReqForMyTicketListWithFair_id(u"88"_s, u""_s, 3, f.block()); },
         M::kMyTicketList,
         {{u"fair_id"_s, u"88"_s}, {u"page"_s, u"3"_s}},
         success(QJsonObject{{u"page_total"_s, 5},
                             {u"page_size"_s, u"20"_s},
                             {u"list"_s, QJsonArray{QJsonObject{{u"id"_s, 3071},
                                                                {u"contacts_mobile"_s, u"13812345678"_s},
                                                                {u"pmbapp_restart_time"_s, u"1700000000"_s},
                                                                {u"fair_name"_s, u"忽略"_s}}}}}),
         {true, 5, 20,
          QJsonArray{QJsonObject{{u"mId"_s, u"3071"_s},
                                 {u"contacts_mobile"_s, u"13812345678"_s},
                                 {u"contacts_mobile_secret"_s, u"138****5678"_s},
                                 {u"pmbappRestartTime"_s, 1700000000}}},
          kServerMessage},
         {false, 0, 0, QJsonArray(), kMsg}},
        {"my homeowners searched by ticket",
         [](FinishRecorder &f) { R::customerReqForMyTicketListWithFair_id(u"88"_s, u"T2024"_s, 1, f.block()); },
         M::kMyTicketList,
         {{u"fair_id"_s, u"88"_s}, {u"ticket_no"_s, u"T2024"_s}, {u"page"_s, u"1"_s}},
         success(QJsonObject{{u"list"_s, QJsonObject()}}),
         {true, 0, 0, QJsonArray(), kServerMessage},
         {false, 0, 0, QJsonArray(), kMsg}},
        {"pay state of two orders",
         [](FinishRecorder &f) {
             // The ids go out as "700123,700124"; the second order has pay_state 1 and is taken,
             // giving its oid and state as texts and its pay_time 1700000300 as a number.
             R::customerReqForOrderPayStateWithOrder_ids({u"700123"_s, u"700124"_s}, f.block());
         },
         M::kGetOrderPayState,
         {{u"order_id"_s, u"700123,700124"_s}},
         success(QJsonArray{QJsonObject{{u"oid"_s, 700123}, {u"pay_state"_s, 0}, {u"pay_time"_s, 0}},
                            QJsonObject{{u"oid"_s, 700124}, {u"pay_state"_s, 1}, {u"pay_time"_s, 1700000300}}}),
         {true, u"700124"_s, u"1"_s, 1700000300, kServerMessage},
         {false, null, null, null, kMsg}},
        {"homeowner details",
         [](FinishRecorder &f) { R::customerReqForGetUserInfo(u"5521"_s, f.block()); },
         M::kGetOwnerMainInfo,
         {{u"contacts_id"_s, u"5521"_s}},
         success(QJsonObject{{u"contacts_name"_s, u"李娜"_s}, {u"sex"_s, 2}, {u"xiaoqu_id"_s, 77}, {u"vip"_s, true}}),
         {true, QJsonObject{{u"contacts_name"_s, u"李娜"_s}, {u"sex"_s, u"2"_s}, {u"xiaoqu_id"_s, u"77"_s}},
          kServerMessage},
         {false, null, kMsg}},
        {"homeowner update replaces the caller's method",
         [](FinishRecorder &f) {
             // The caller's method is replaced by the owner-info method and is not sent; the
             // QStringList goes out as "1,3".
             R::customerReqForUpdateUserInfo({{u"method"_s, u"harlo.erp.super.delete_all"_s},
                                              {u"contacts_id"_s, u"5521"_s},
                                              {u"progress_str"_s, QStringList{u"1"_s, u"3"_s}}},
                                             f.block());
         },
         M::kSetOwnerInfo,
         {{u"contacts_id"_s, u"5521"_s}, {u"progress_str"_s, u"1,3"_s}},
         success(QJsonObject()),
         {true, kServerMessage},
         flagFailed},
        {"option lists with the progress sorted by code",
         [](FinishRecorder &f) { R::customerReqForUserInfoPublicConfigWithFinishBlock(f.block()); },
         M::kGetPubData,
         {},
         success(QJsonObject{
             {u"age_group"_s, QJsonArray{u"10-20"_s, u"21-30"_s}},
             {u"house_term"_s, QJsonArray{u"一期"_s}},
             {u"progress"_s, QJsonObject{{u"10"_s, u"竣工"_s}, {u"9"_s, u"软装"_s}, {u"1"_s, u"设计"_s}}},
             {u"urgent"_s, QJsonArray{u"不急"_s, u"紧急"_s}},
             {u"sex"_s, QJsonArray{u"男"_s, u"女"_s}}}),
         {true, kServerMessage, QJsonArray{u"10-20"_s, u"21-30"_s}, QJsonArray{u"一期"_s},
          QJsonArray{QJsonObject{{u"1"_s, u"设计"_s}}, QJsonObject{{u"9"_s, u"软装"_s}},
                     QJsonObject{{u"10"_s, u"竣工"_s}}},
          QJsonArray{u"不急"_s, u"紧急"_s}, QJsonArray{u"男"_s, u"女"_s}},
         {false, kMsg, null, null, null, null, null}},
        {"option lists the reply lacks or sends as no list stay absent",
         [](FinishRecorder &f) { R::customerReqForUserInfoPublicConfigWithFinishBlock(f.block()); },
         M::kGetPubData,
         {},
         success(QJsonObject{{u"age_group"_s, QJsonArray()},
                             {u"house_term"_s, u"一期"_s},
                             {u"progress"_s, QJsonArray{u"设计"_s}},
                             {u"sex"_s, null}}),
         {true, kServerMessage, QJsonArray(), null, null, null, null},
         {false, kMsg, null, null, null, null, null}},
        {"new-customer form options",
         [](FinishRecorder &f) { R::customerReqForCreateRecordConfig(f.block()); },
         M::kGetConfigData,
         {},
         success(QJsonObject{{u"ticket_source"_s, QJsonArray{QJsonObject{{u"k"_s, 1}, {u"v"_s, u"外联票"_s}}}},
                             {u"owner_age"_s, QJsonArray{QJsonObject{{u"k"_s, u"2"_s}, {u"v"_s, u"21-30"_s}}}},
                             {u"pro_state"_s, u"未装修"_s}}),
         {true,
          QJsonObject{{u"ticketSourceList"_s, QJsonArray{QJsonObject{{u"key"_s, u"1"_s}, {u"value"_s, u"外联票"_s}}}},
                      {u"ownerAgeList"_s, QJsonArray{QJsonObject{{u"key"_s, u"2"_s}, {u"value"_s, u"21-30"_s}}}},
                      {u"proStateList"_s, QJsonArray()}},
          kServerMessage},
         {false, null, kMsg}},
        {"new-customer form options whose data is no object",
         [](FinishRecorder &f) { R::customerReqForCreateRecordConfig(f.block()); },
         M::kGetConfigData,
         {},
         success(QJsonArray{QJsonObject{{u"k"_s, 1}, {u"v"_s, u"外联票"_s}}}),
         {true, null, kServerMessage},
         {false, null, kMsg}},

        // On-site ticket sales
        {"sale options",
         [](FinishRecorder &f) { R::ticketSaleReqForOptionsWithFair_id(u"88"_s, f.block()); },
         M::kSellDetail,
         {{u"fair_id"_s, u"88"_s}},
         success(QJsonObject{
             {u"price"_s, QJsonArray{QJsonObject{{u"id"_s, 301}, {u"title"_s, u"单人票 ¥20"_s}, {u"is_default"_s, 1}}}},
             {u"pay_type"_s, QJsonArray{QJsonObject{{u"id"_s, u"2"_s}, {u"title"_s, u"现金"_s}, {u"is_default"_s, u"0"_s}}}},
             {u"user_class"_s, QJsonArray()},
             {u"code"_s, u"https://pay.harlo.example/sale/301"_s}}),
         {true,
          QJsonObject{{u"price"_s, QJsonArray{QJsonObject{
                                       {u"ticketId"_s, u"301"_s}, {u"title"_s, u"单人票 ¥20"_s}, {u"isSelected"_s, true}}}},
                      {u"pay_type"_s, QJsonArray{QJsonObject{
                                          {u"ticketId"_s, u"2"_s}, {u"title"_s, u"现金"_s}, {u"isSelected"_s, false}}}},
                      {u"user_class"_s, QJsonArray()},
                      {u"code"_s, u"https://pay.harlo.example/sale/301"_s}},
          kServerMessage},
         {false, QJsonObject{{u"price"_s, QJsonArray()}, {u"pay_type"_s, QJsonArray()}, {u"user_class"_s, QJsonArray()}},
          kMsg}},
        {"sale options of odd types",
         [](FinishRecorder &f) { R::ticketSaleReqForOptionsWithFair_id(u"88"_s, f.block()); },
         M::kSellDetail,
         {{u"fair_id"_s, u"88"_s}},
         success(QJsonObject{{u"price"_s, u"301"_s},
                             {u"pay_type"_s, QJsonObject{{u"id"_s, 1}}},
                             {u"user_class"_s, QJsonArray{u"会员"_s, QJsonObject{{u"id"_s, 7}}}},
                             {u"code"_s, 88120}}),
         {true,
          QJsonObject{{u"price"_s, QJsonArray()},
                      {u"pay_type"_s, QJsonArray()},
                      {u"user_class"_s, QJsonArray{QJsonObject{{u"ticketId"_s, u"7"_s}}}},
                      {u"code"_s, u"88120"_s}},
          kServerMessage},
         {false, QJsonObject{{u"price"_s, QJsonArray()}, {u"pay_type"_s, QJsonArray()}, {u"user_class"_s, QJsonArray()}},
          kMsg}},
        {"sale options whose data is no object",
         [](FinishRecorder &f) { R::ticketSaleReqForOptionsWithFair_id(u"88"_s, f.block()); },
         M::kSellDetail,
         {{u"fair_id"_s, u"88"_s}},
         success(u"https://pay.harlo.example/sale/301"_s),
         {true, QJsonObject{{u"price"_s, QJsonArray()}, {u"pay_type"_s, QJsonArray()}, {u"user_class"_s, QJsonArray()}},
          kServerMessage},
         {false, QJsonObject{{u"price"_s, QJsonArray()}, {u"pay_type"_s, QJsonArray()}, {u"user_class"_s, QJsonArray()}},
          kMsg}},
        {"payment code without a remark mark",
         [](FinishRecorder &f) { R::ticketSaleReqForPaymentCode(u"301"_s, u"1"_s, QString(), f.block()); },
         M::kGetPaymentCode,
         {{u"price_id"_s, u"301"_s}, {u"pay_type"_s, u"1"_s}},
         success(QJsonObject{{u"code"_s, 77001}}),
         {true, u"77001"_s, kServerMessage},
         textFailed},
        {"sale days",
         [](FinishRecorder &f) { R::ticketSaleReqForDaysWithFair_id(u"88"_s, f.block()); },
         M::kGetFairTime,
         {{u"fair_id"_s, u"88"_s}},
         success(QJsonObject{{u"time_list"_s, QJsonArray{1797004800, u"1797091200"_s}}}),
         {true, QJsonArray{1797004800, u"1797091200"_s}, kServerMessage},
         listFailed},
        {"sale days that are no list",
         [](FinishRecorder &f) { R::ticketSaleReqForDaysWithFair_id(u"88"_s, f.block()); },
         M::kGetFairTime,
         {{u"fair_id"_s, u"88"_s}},
         success(QJsonObject{{u"time_list"_s, 1797004800}}),
         {true, QJsonArray(), kServerMessage},
         listFailed},
        {"sale records of one day, page 2",
         [](FinishRecorder &f) { R::ticketSaleReqForRecordsWithTime(u"1797004800"_s, 2, 20, f.block()); },
         M::kSellRecord,
         {{u"page_limit"_s, u"20"_s}, {u"time"_s, u"1797004800"_s}, {u"page"_s, u"2"_s}},
         success(QJsonObject{{u"list"_s, QJsonArray{QJsonObject{{u"price"_s, 20},
                                                                {u"pay_type"_s, u"1"_s},
                                                                {u"contacts_name"_s, u"王芳"_s},
                                                                {u"phone"_s, u"13812345678"_s}}}},
                             {u"online_amount"_s, 620},
                             {u"cash_amount"_s, u"135.00"_s}}),
         {true,
          QJsonArray{QJsonObject{{u"price"_s, u"20"_s},
                                 {u"pay_type"_s, 1},
                                 {u"contacts_name"_s, u"王芳"_s},
                                 {u"phone"_s, u"13812345678"_s}}},
          u"620"_s, u"135.00"_s, kServerMessage},
         {false, QJsonArray(), null, null, kMsg}},
        {"sale records of odd types",
         [](FinishRecorder &f) { R::ticketSaleReqForRecordsWithTime(u"0"_s, 1, 20, f.block()); },
         M::kSellRecord,
         {{u"page_limit"_s, u"20"_s}, {u"time"_s, u"0"_s}, {u"page"_s, u"1"_s}},
         success(QJsonObject{{u"list"_s, QJsonObject{{u"price"_s, 20}}}, {u"online_amount"_s, null}}),
         {true, QJsonArray(), null, null, kServerMessage},
         {false, QJsonArray(), null, null, kMsg}},

        // Channels, compounds and the map service
        {"gift activities and channels",
         [](FinishRecorder &f) { R::customerReqForChannelFinishRequest(f.block()); },
         M::kGetChannel,
         {},
         success(QJsonObject{
             {u"activity"_s, QJsonArray{QJsonObject{{u"id"_s, 5}, {u"activity_name"_s, u"到场送抱枕"_s}}}},
             {u"channel"_s,
              QJsonArray{QJsonObject{{u"id"_s, 1},
                                     {u"name"_s, u"线上"_s},
                                     {u"channels"_s, QJsonArray{QJsonObject{
                                                         {u"id"_s, 11}, {u"name"_s, u"公众号"_s}, {u"channel_code"_s, u"WX01"_s}}}}},
                         QJsonObject{{u"id"_s, 2}, {u"name"_s, u"地推"_s}}}}}),
         {true, QJsonArray{QJsonObject{{u"mId"_s, u"5"_s}, {u"activity_name"_s, u"到场送抱枕"_s}}},
          QJsonArray{QJsonObject{{u"mId"_s, u"1"_s},
                                 {u"name"_s, u"线上"_s},
                                 {u"channelDataList"_s,
                                  QJsonArray{QJsonObject{{u"mId"_s, u"11"_s}, {u"channel_code"_s, u"WX01"_s}}}}},
                     QJsonObject{{u"mId"_s, u"2"_s}, {u"channelDataList"_s, QJsonArray()}}},
          kServerMessage},
         {false, QJsonArray(), QJsonArray(), kMsg}},
        {"customer sources",
         [](FinishRecorder &f) {
             // The numeric page goes out as "1"; each row's id becomes sourceId as text.
             R::getChannelTypesWithParamer({{u"current"_s, 1}, {u"rowCount"_s, u"30"_s}}, f.block());
         },
         M::kSelChannelType,
         {{u"current"_s, u"1"_s}, {u"rowCount"_s, u"30"_s}},
         success(QJsonObject{{u"rows"_s, QJsonArray{QJsonObject{{u"id"_s, 1}, {u"name"_s, u"线上推广"_s}}}}}),
         {true, QJsonArray{QJsonObject{{u"sourceId"_s, u"1"_s}, {u"name"_s, u"线上推广"_s}}}, kServerMessage},
         listFailed},
        {"channels of a source",
         [](FinishRecorder &f) {
             // id, type_id and channel_code become channelId, typeId and channelCode, all as
             // texts.
             R::getChannelItemsWithParamer(
                 {{u"current"_s, u"1"_s}, {u"type_id"_s, u"1"_s}, {u"rowCount"_s, u"30"_s}}, f.block());
         },
         M::kSelChannelList,
         {{u"current"_s, u"1"_s}, {u"type_id"_s, u"1"_s}, {u"rowCount"_s, u"30"_s}},
         success(QJsonObject{{u"rows"_s, QJsonArray{QJsonObject{{u"id"_s, 11},
                                                                {u"type_id"_s, 1},
                                                                {u"channel_code"_s, u"WX01"_s},
                                                                {u"name"_s, u"公众号"_s}}}}}),
         {true,
          QJsonArray{QJsonObject{{u"channelId"_s, u"11"_s},
                                 {u"typeId"_s, u"1"_s},
                                 {u"channelCode"_s, u"WX01"_s},
                                 {u"name"_s, u"公众号"_s}}},
          kServerMessage},
         listFailed},
        {"compound search, page 2",
         [](FinishRecorder &f) { R::customerReqForGardenSearch(u"rhhb"_s, 2, f.block()); },
         M::kXiaoquGetSelList,
         {{u"jp"_s, u"rhhb"_s}, {u"current"_s, u"2"_s}, {u"rowCount"_s, u"20"_s}},
         success(QJsonObject{{u"rows"_s, QJsonArray{QJsonObject{{u"id"_s, 77},
                                                                {u"name"_s, u"仁恒河滨花园"_s},
                                                                {u"addr"_s, u"潍坊西路2弄"_s},
                                                                {u"area_code_name"_s, u"浦东新区"_s},
                                                                {u"jp"_s, u"rhhb"_s}}}}}),
         {true, kServerMessage,
          QJsonArray{QJsonObject{{u"mId"_s, u"77"_s}, {u"name"_s, u"仁恒河滨花园"_s}, {u"area_code_name"_s, u"浦东新区"_s}}}},
         {false, kMsg, QJsonArray()}},
        {"new compound",
         [](FinishRecorder &f) {
             // The three arguments go out as name, addr and map_point; the new id 78 comes back as
             // "78" after the message, as in the compound search before it, whose page 2 goes out
             // with a fixed rowCount of "20".
             R::customerReqForGardenAdd(u"滨江一号"_s, u"浦东新区滨江大道1号"_s, u"121.520127,31.228411"_s, f.block());
         },
         M::kXiaoquAdd,
         {{u"name"_s, u"滨江一号"_s}, {u"addr"_s, u"浦东新区滨江大道1号"_s}, {u"map_point"_s, u"121.520127,31.228411"_s}},
         success(QJsonObject{{u"id"_s, 78}}),
         {true, kServerMessage, u"78"_s},
         {false, kMsg, null}},
        {"reverse geocoding",
         [](FinishRecorder &f) {
             // The coordinate goes out as "31.228400,121.520100" with output json and pois 1; ak
             // and mcode are checked apart. The fourth value is the city, the fifth null; failures
             // give an empty list. In the place search after it, a keyword with space, &, =, # and
             // + reaches the service unchanged.
             R::other_requestForPoiSearchWithLocationCoorDinate(QGeoCoordinate(31.2284, 121.5201), f.block());
         },
         FakeMapService::reverseGeocodingPath(),
         {{u"location"_s, u"31.228400,121.520100"_s}, {u"output"_s, u"json"_s}, {u"pois"_s, u"1"_s}},
         FakeMapService::defaultReverseGeocoding(),
         {true,
          QJsonArray{QJsonObject{{u"name"_s, u"世博展览馆"_s}, {u"address"_s, u"浦东新区国展路1099号"_s}},
                     QJsonObject{{u"name"_s, u"中华艺术宫"_s}}},
          QJsonObject{{u"name"_s, u"上海市浦东新区世博馆路70号"_s},
                      {u"address"_s, u"上海市浦东新区世博馆路70号"_s},
                      {u"latitude"_s, 31.2284},
                      {u"longitude"_s, 121.5201}},
          u"上海市"_s, null},
         {false, QJsonArray(), null, null, kMsg},
         true},
        {"place search with delimiters in the keyword",
         [](FinishRecorder &f) { R::other_requestforSearchWithCity(u"上海市"_s, u"河滨 & 花园=#1+2"_s, 15, f.block()); },
         FakeMapService::placeSearchPath(),
         {{u"q"_s, u"河滨 & 花园=#1+2"_s},
          {u"region"_s, u"上海市"_s},
          {u"page_size"_s, u"15"_s},
          {u"scope"_s, u"1"_s},
          {u"output"_s, u"json"_s}},
         FakeMapService::defaultPlaceSearch(),
         {true,
          QJsonArray{QJsonObject{{u"name"_s, u"仁恒河滨花园"_s}, {u"address"_s, u"浦东新区潍坊西路2弄"_s}},
                     QJsonObject{{u"name"_s, u"世茂滨江花园"_s}}},
          null},
         {false, QJsonArray(), kMsg},
         true},

        // Return visits, winners, shuttle buses and virtual numbers
        {"own call-back pool",
         [](FinishRecorder &f) { R::getVisitInfoWithWithParamer({{u"fair_id"_s, u"88"_s}}, true, f.block()); },
         M::kGetLocker,
         {{u"fair_id"_s, u"88"_s}},
         success(visitData),
         {true, visitData, kServerMessage},
         objectFailed},
        {"colleague's call-back pool",
         [](FinishRecorder &f) {
             // false picks the new locker method, where the own-pool case with true picks the
             // plain one; the parameters go as given and the data comes back whole.
             R::getVisitInfoWithWithParamer(
                 {{u"fair_id"_s, u"88"_s}, {u"visit_other"_s, u"1"_s}, {u"other_user_id"_s, u"1203"_s}}, false,
                 f.block());
         },
         M::kGetLockerNew,
         {{u"fair_id"_s, u"88"_s}, {u"visit_other"_s, u"1"_s}, {u"other_user_id"_s, u"1203"_s}},
         success(visitData),
         {true, visitData, kServerMessage},
         objectFailed},
        {"call-back answer",
         [](FinishRecorder &f) {
             // qint64 3 goes out as "3", false as "0", and the null QVariant reason is not sent at
             // all; the result is the data object.
             R::addVisitResultWithParamer({{u"fair_id"_s, u"88"_s},
                                           {u"id"_s, u"1"_s},
                                           {u"visit_num"_s, qint64(3)},
                                           {u"state"_s, u"2"_s},
                                           {u"is_sms"_s, false},
                                           {u"come_time"_s, u"10月12日上午"_s},
                                           {u"ren_num"_s, u"2"_s},
                                           {u"way"_s, u"5"_s},
                                           {u"pick_car_id"_s, u"12"_s},
                                           {u"reason"_s, QVariant()}},
                                          f.block());
         },
         M::kVisitAdd,
         {{u"fair_id"_s, u"88"_s},
          {u"id"_s, u"1"_s},
          {u"visit_num"_s, u"3"_s},
          {u"state"_s, u"2"_s},
          {u"is_sms"_s, u"0"_s},
          {u"come_time"_s, u"10月12日上午"_s},
          {u"ren_num"_s, u"2"_s},
          {u"way"_s, u"5"_s},
          {u"pick_car_id"_s, u"12"_s}},
         success(QJsonObject{{u"visit_id"_s, 4410}}),
         {true, QJsonObject{{u"visit_id"_s, 4410}}, kServerMessage},
         objectFailed},
        {"call-back SMS text",
         [](FinishRecorder &f) {
             // Of a list of texts only the first comes back.
             R::getVisitSMSWithParamer({{u"fair_id"_s, u"88"_s}, {u"state"_s, u"3"_s}}, f.block());
         },
         M::kGetMsgContent,
         {{u"fair_id"_s, u"88"_s}, {u"state"_s, u"3"_s}},
         success(QJsonArray{u"尊敬的业主，家博会10月12日开幕，欢迎光临。"_s, u"第二条"_s}),
         {true, u"尊敬的业主，家博会10月12日开幕，欢迎光临。"_s, kServerMessage},
         textFailed},
        {"bus lines",
         [](FinishRecorder &f) { R::getBusLinesWithFairId(u"88"_s, f.block()); },
         M::kGetAllPickCar,
         {{u"fair_id"_s, u"88"_s}},
         success(QJsonArray{QJsonObject{{u"id"_s, 12}, {u"pick_name"_s, u"1号线 人民广场"_s}}}),
         {true, QJsonArray{QJsonObject{{u"id"_s, 12}, {u"pick_name"_s, u"1号线 人民广场"_s}}}, kServerMessage},
         listFailed},
        {"colleagues whose pools one may call",
         [](FinishRecorder &f) { R::getOtherVisitMembersWithFairId(u"88"_s, f.block()); },
         M::kGetlistOther,
         {{u"fair_id"_s, u"88"_s}},
         success(QJsonObject{{u"rows"_s, memberRows}}),
         {true, memberRows, kServerMessage},
         listFailed},
        {"colleagues allowed into one's pool",
         [](FinishRecorder &f) { R::getOwnPatchedMembersWithFairId(u"88"_s, f.block()); },
         M::kGetlistVisitUserid,
         {{u"fair_id"_s, u"88"_s}},
         success(QJsonObject{{u"rows"_s, memberRows}}),
         {true, memberRows, kServerMessage},
         listFailed},
        {"share one's pool",
         [](FinishRecorder &f) {
             // The result is the data's one_visit_data object; the bus lines before it come back
             // as their rows with the numbers untouched.
             R::addPatchMemberWithParamer({{u"fair_id"_s, u"88"_s}, {u"idno"_s, u"HL0456"_s}}, f.block());
         },
         M::kAddVisitUserid,
         {{u"fair_id"_s, u"88"_s}, {u"idno"_s, u"HL0456"_s}},
         success(QJsonObject{{u"one_visit_data"_s, memberRows.first()}}),
         {true, memberRows.first(), kServerMessage},
         objectFailed},
        {"unshare one's pool",
         [](FinishRecorder &f) { R::deletePatchedMemberWithMemberId(u"4"_s, f.block()); },
         M::kDelVisitUserid,
         {{u"id"_s, u"4"_s}},
         success(QJsonObject{{u"ret"_s, 1}}),
         {true, true, kServerMessage},
         {false, false, kMsg}},
        {"homeowners who will not come",
         [](FinishRecorder &f) {
             // The numeric page goes out as "1"; rows come back as they are.
             R::getUnAttendCustomersWithParamer(
                 {{u"current"_s, 1}, {u"rowCount"_s, u"30"_s}, {u"fair_id"_s, u"88"_s}}, f.block());
         },
         M::kGetlistNoCome,
         {{u"current"_s, u"1"_s}, {u"rowCount"_s, u"30"_s}, {u"fair_id"_s, u"88"_s}},
         success(QJsonObject{{u"rows"_s, QJsonArray{QJsonObject{{u"contacts_name"_s, u"吴强"_s}}}}}),
         {true, QJsonArray{QJsonObject{{u"contacts_name"_s, u"吴强"_s}}}, kServerMessage},
         listFailed},
        {"next prize winner",
         [](FinishRecorder &f) { R::randomWinUserInfoWithFairId(u"88"_s, f.block()); },
         M::kFairOrderWinUserRandomNew,
         {{u"fair_id"_s, u"88"_s}},
         success(QJsonObject{{u"id"_s, 31}, {u"win_id"_s, 701}, {u"contacts_name"_s, u"周杰"_s}}),
         {true, QJsonObject{{u"id"_s, 31}, {u"win_id"_s, 701}}, kServerMessage},
         objectFailed},
        {"prize-winner answer",
         [](FinishRecorder &f) {
             // true goes out as "1"; empty data means success. The winner case before it hands
             // back the data object.
             R::setFairWinWithParamer({{u"fair_id"_s, u"88"_s},
                                       {u"id"_s, u"31"_s},
                                       {u"win_id"_s, u"701"_s},
                                       {u"visit_note"_s, u"周六来领"_s},
                                       {u"is_sms"_s, true},
                                       {u"visit_state"_s, u"2"_s}},
                                      f.block());
         },
         M::kSetFairOrderWinUserNew,
         {{u"fair_id"_s, u"88"_s},
          {u"id"_s, u"31"_s},
          {u"win_id"_s, u"701"_s},
          {u"visit_note"_s, u"周六来领"_s},
          {u"is_sms"_s, u"1"_s},
          {u"visit_state"_s, u"2"_s}},
         success(QJsonObject()),
         {true, kServerMessage},
         flagFailed},
        {"bus fair list sends the method alone",
         [](FinishRecorder &f) { R::getPickCarFairListWithParamer({}, f.block()); },
         M::kPickCarFairList,
         {},
         success(QJsonArray{QJsonObject{
             {u"id"_s, 88},
             {u"fair_name"_s, u"2024上海秋季家博会"_s},
             {u"start_time"_s, 1728662400},
             {u"fair_date"_s, QJsonArray{QJsonObject{{u"key"_s, u"10月12日"_s}, {u"value"_s, u"2024-10-12"_s}}}}}}),
         {true,
          QJsonArray{QJsonObject{{u"fairId"_s, u"88"_s},
                                 {u"startTime"_s, 1728662400},
                                 {u"dateItems"_s, QJsonArray{QJsonObject{{u"key"_s, u"10月12日"_s},
                                                                         {u"value"_s, u"2024-10-12"_s}}}}}},
          kServerMessage},
         listFailed},
        {"homeowners on one's bus",
         [](FinishRecorder &f) {
             // Rows come back with the bus name from the data as a third value. In the cases after
             // it, bindId comes back as the text "88123" and unbinding sends only the bind id, not
             // the second argument.
             R::getBusCustomersWithParamer({{u"current"_s, u"1"_s},
                                            {u"rowCount"_s, u"30"_s},
                                            {u"fair_id"_s, u"88"_s},
                                            {u"time"_s, u"2024-10-12"_s}},
                                           f.block());
         },
         M::kMypickCarOwnerList,
         {{u"current"_s, u"1"_s}, {u"rowCount"_s, u"30"_s}, {u"fair_id"_s, u"88"_s}, {u"time"_s, u"2024-10-12"_s}},
         success(QJsonObject{{u"rows"_s, QJsonArray{QJsonObject{{u"contacts_id"_s, 5521}}}},
                             {u"pick_name"_s, u"1号线 人民广场"_s}}),
         {true, QJsonArray{QJsonObject{{u"contacts_id"_s, 5521}}}, u"1号线 人民广场"_s, kServerMessage},
         {false, QJsonArray(), null, kMsg}},
        {"virtual number of a bus passenger",
         [](FinishRecorder &f) { R::getCustomerVirtualNumWithParamer({{u"contacts_id"_s, u"5521"_s}}, f.block()); },
         M::kGetPhoneVirtualNum,
         {{u"contacts_id"_s, u"5521"_s}},
         success(QJsonObject{{u"virtualNum"_s, u"17012345678"_s}}),
         {true, u"17012345678"_s, kServerMessage},
         textFailed},
        {"virtual number of a phone",
         [](FinishRecorder &f) { R::getVirtualNumForPhone(u"13812345678"_s, f.block()); },
         M::kGetVirtualNum,
         {{u"phone"_s, u"13812345678"_s}},
         success(QJsonObject{{u"virtualNum"_s, u"17012345679"_s}, {u"bindId"_s, 88123}, {u"platform"_s, u"ali"_s}}),
         {true, u"17012345679"_s, u"88123"_s, u"ali"_s, kServerMessage},
         {false, null, null, null, kMsg}},
        {"unbinding sends the bind id only",
         [](FinishRecorder &f) { R::unBindVirtualNumForId(u"88123"_s, u"ali"_s, f.block()); },
         M::kDelVirtualNum,
         {{u"bindId"_s, u"88123"_s}},
         success(QJsonObject()),
         {true, true, kServerMessage},
         {false, false, kMsg}},
        // Welfare vouchers
        {"welfare voucher of a scanned code",
         [](FinishRecorder &f) { R::getUserWelfareReqForCode(u"welfare:20261214001"_s, f.block()); },
         M::kGetUserWelfare,
         {{u"code_info"_s, u"welfare:20261214001"_s}},
         // Numbers where texts belong and texts where numbers do, as the server sends them now and then.
         success(QJsonObject{{u"u_welfare_id"_s, 7001},
                             {u"type"_s, u"1"_s},
                             {u"title"_s, u"家博会满减券"_s},
                             {u"coupon_money"_s, 50},
                             {u"seller_id"_s, 12},
                             {u"limit_num"_s, u"3"_s},
                             {u"state"_s, null}}),
         {true,
          QJsonObject{{u"welfare_id"_s, u"7001"_s},
                      {u"type"_s, 1},
                      {u"title"_s, u"家博会满减券"_s},
                      {u"coupon_money"_s, u"50"_s},
                      {u"seller_id"_s, u"12"_s},
                      {u"limit_num"_s, 3},
                      {u"state"_s, 0}},
          kServerMessage},
         {false, null, kMsg}},
        {"welfare voucher whose data is no object",
         [](FinishRecorder &f) { R::getUserWelfareReqForCode(u"welfare:1"_s, f.block()); },
         M::kGetUserWelfare,
         {{u"code_info"_s, u"welfare:1"_s}},
         success(QJsonArray{QJsonObject{{u"type"_s, 1}}}),
         {true, QJsonObject{{u"type"_s, 0}}, kServerMessage},
         {false, null, kMsg}},
        {"welfare verification",
         [](FinishRecorder &f) {
             // A null data still means success. In the voucher cases before it, u_welfare_id
             // becomes welfare_id "7001", the text type "1" becomes 1, coupon_money 50 becomes
             // "50", limit_num "3" becomes 3 and a null state 0; a data array gives an object with
             // type 0.
             R::welfareVerificationWithParamer({{u"u_welfare_id"_s, u"7001"_s}, {u"seller_id"_s, u"12"_s}},
                                               f.block());
         },
         M::kWelfareVerification,
         {{u"u_welfare_id"_s, u"7001"_s}, {u"seller_id"_s, u"12"_s}},
         success(null),
         {true, kServerMessage},
         flagFailed},
        {"welfare verifications of the staff member",
         [](FinishRecorder &f) {
             // The text row is left out; order_id and back_money become "99001" and "30.5", type
             // "2" becomes 2. A list that is a text gives an empty list in the next case.
             R::welfareVerificationListWithParamer({{u"rowCount"_s, u"20"_s}, {u"current"_s, 2}}, f.block());
         },
         M::kGetVerificationList,
         {{u"rowCount"_s, u"20"_s}, {u"current"_s, u"2"_s}},
         success(QJsonObject{{u"list"_s, QJsonArray{QJsonObject{{u"order_id"_s, 99001},
                                                                {u"type"_s, u"2"_s},
                                                                {u"back_money"_s, 30.5},
                                                                {u"title"_s, u"返现券"_s}},
                                                    u"not a row"_s}}}),
         {true,
          QJsonArray{QJsonObject{
              {u"order_id"_s, u"99001"_s}, {u"type"_s, 2}, {u"back_money"_s, u"30.5"_s}, {u"title"_s, u"返现券"_s}}},
          kServerMessage},
         listFailed},
        {"welfare verifications without a list",
         [](FinishRecorder &f) { R::welfareVerificationListWithParamer({{u"current"_s, 1}}, f.block()); },
         M::kGetVerificationList,
         {{u"current"_s, u"1"_s}},
         success(QJsonObject{{u"list"_s, u"none"_s}}),
         {true, QJsonArray(), kServerMessage},
         listFailed},
        {"welfare fairs",
         [](FinishRecorder &f) {
             // id becomes activityId as text and fair_name becomes title.
             R::welfareFairListWithParamer({{u"all"_s, u"0"_s}, {u"current"_s, 1}}, f.block());
         },
         M::kGetFairSelectList,
         {{u"all"_s, u"0"_s}, {u"current"_s, u"1"_s}},
         success(QJsonArray{QJsonObject{{u"id"_s, 88}, {u"fair_name"_s, u"2026上海冬季家博会"_s}}}),
         {true, QJsonArray{QJsonObject{{u"activityId"_s, u"88"_s}, {u"title"_s, u"2026上海冬季家博会"_s}}},
          kServerMessage},
         listFailed},
        {"welfare exhibitors of a brand",
         [](FinishRecorder &f) {
             // seller_id 12 becomes "12"; the brand name and str texts come back unchanged, and
             // the list is read from data.list.
             R::welfareSellerListWithParamer({{u"brand_name"_s, u"沙发"_s}, {u"current"_s, u"1"_s}}, f.block());
         },
         M::kGetSellerBrandlist,
         {{u"brand_name"_s, u"沙发"_s}, {u"current"_s, u"1"_s}},
         success(QJsonObject{{u"list"_s, QJsonArray{QJsonObject{
                                             {u"seller_id"_s, 12}, {u"brand_name"_s, u"欧派"_s}, {u"str"_s, u"欧派沙发"_s}}}}}),
         {true, QJsonArray{QJsonObject{{u"seller_id"_s, u"12"_s}, {u"brand_name"_s, u"欧派"_s}, {u"str"_s, u"欧派沙发"_s}}},
          kServerMessage},
         listFailed},
    };
}

// Parameterised over CatalogueCase; each run of a case gets its own fake server and map service.
class CatalogueTest : public orvotest::ClockFixture, public ::testing::WithParamInterface<CatalogueCase> {
protected:
    // Calls and waits for the finish block, or for the request to end without one.
    FinishRecorder run(const CatalogueCase &c) {
        FinishRecorder finish;
        c.call(finish);
        // Stops at the finish block or once no task is left, whichever comes first; the wait's
        // result is not checked, so a call that never ends shows up as calls being 0 in the test.
        orvotest::waitUntil([&] { return finish.calls > 0 || PXNetWorking::allTasks().isEmpty(); });
        return finish;
    }

    // Scripts the reply on the fake the case reaches, under its method or path.
    void script(const CatalogueCase &c, const FakeReply &reply) {
        if (c.mapService)
            map.reply(c.method, reply);
        else
            server.reply(c.method, reply);
    }

    orvotest::FakeOrganiserServer server;
    FakeMapService map;
};

TEST_P(CatalogueTest, SendsItsParametersAndHandsOverTheResults) {
    const CatalogueCase &c = GetParam();
    // The case's success reply, sent at once.
    script(c, FakeReply::json(c.reply));
    const FinishRecorder finish = run(c);

    // Exactly one finish block for one call.
    ASSERT_EQ(finish.calls, 1);
    EXPECT_EQ(orvotest::mismatch(c.expected, finish.values), QString());
    if (c.mapService) {
        // ak and mcode are taken out and checked on their own, so what stays must equal the case's
        // parameters exactly.
        QMap<QString, QString> query = map.last(c.method).query;
        EXPECT_EQ(query.take(u"ak"_s), OVMapInterface::accessKey());
        EXPECT_EQ(query.take(u"mcode"_s), u"com.harlo.orvoApp"_s);
        EXPECT_EQ(query, c.sent);
    } else {
        // Server requests carry the method among their parameters, so it is added to the expected
        // map.
        QMap<QString, QString> sent = c.sent;
        sent.insert(u"method"_s, c.method);
        EXPECT_EQ(server.last(c.method).params, sent);
    }
}

TEST_P(CatalogueTest, AServerFailureGivesEmptyResultsAndTheServersMessage) {
    const CatalogueCase &c = GetParam();
    // Map failures use a numeric status with a message; server failures a code of 500 with its own
    // message.
    if (c.mapService) {
        script(c, FakeReply::json({{u"status"_s, 2}, {u"message"_s, u"参数错误"_s}}));
    } else {
        script(c, FakeReply::json(orvotest::failure(500, u"服务器繁忙"_s)));
    }
    const FinishRecorder finish = run(c);

    ASSERT_EQ(finish.calls, 1);
    // A map failure gives -1 and the fixed map message, never the service's message; a server
    // failure passes on its code 500 and its message.
    const QJsonArray expected = c.mapService ? failureValues(c.failed, -1, kMapFailure)
                                             : failureValues(c.failed, 500, u"服务器繁忙"_s);
    EXPECT_EQ(orvotest::mismatch(expected, finish.values), QString());
}

TEST_P(CatalogueTest, ATransportFailureSaysTheRequestTimedOut) {
    const CatalogueCase &c = GetParam();
    // The connection is dropped without any reply.
    script(c, FakeReply::dropped());
    const FinishRecorder finish = run(c);

    ASSERT_EQ(finish.calls, 1);
    // The code is -1 either way; the message is the fixed map message for map calls and the
    // time-out for server calls.
    const QJsonArray expected = failureValues(c.failed, -1, c.mapService ? kMapFailure : kTimeout);
    EXPECT_EQ(orvotest::mismatch(expected, finish.values), QString());
}

// Calls of the organiser's server, which has a sign-in to end and a demo reply for each method.
class ServerCatalogueTest : public CatalogueTest {};

// Code 1011 ends the sign-in: the request reached the server once, and the call gives no finish
// block.
TEST_P(ServerCatalogueTest, AnEndedSignInCallsNoFinishBlock) {
    const CatalogueCase &c = GetParam();
    script(c, FakeReply::json(orvotest::failure(1011, u"签名错误"_s)));
    const FinishRecorder finish = run(c);

    EXPECT_EQ(server.count(c.method), 1);
    EXPECT_EQ(finish.calls, 0);
}

TEST_P(ServerCatalogueTest, ACancelledCallCallsNoFinishBlock) {
    // The case's success reply, held until release().
    const CatalogueCase &c = GetParam();
    script(c, FakeReply::json(c.reply, FakeReply::Mode::Hold));
    FinishRecorder finish;
    c.call(finish);
    // The cancel must hit a request the server already holds.
    ASSERT_TRUE(orvotest::waitUntil([&] { return server.count(c.method) == 1; }));

    // The cancel comes first, so the released answer reaches a request that is already cancelled.
    PXNetWorking::cancelAllRequest();
    server.release();
    // The list empties at the cancel; the failure block runs at a later turn, and its runner goes after it.
    ASSERT_TRUE(orvotest::waitUntil([] { return platform::net::Session::runningCount() == 0; }));

    // On failure the recorded values are printed as compact JSON.
    EXPECT_EQ(finish.calls, 0) << QJsonDocument(finish.values).toJson(QJsonDocument::Compact).toStdString();
}

// The local demo answers every call from demo/replies, the method's own file or one chosen by the
// parameters; each of its successes must read as a success (a method may refuse what it does not know).
TEST_P(ServerCatalogueTest, TheDemoRepliesReadAsSuccesses) {
    // The demo files of a method are its own file and any named after it with "@" and a suffix.
    const CatalogueCase &c = GetParam();
    const QDir demoReplies(orvotest::sourceTree() + u"/demo/replies"_s);
    const QStringList files = demoReplies.entryList({c.method + u".json"_s, c.method + u"@*.json"_s}, QDir::Files);
    int successes = 0;
    for (const QString &name : files) {
        SCOPED_TRACE(name.toStdString());
        QFile file(demoReplies.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QJsonParseError error;
        const QJsonDocument reply = QJsonDocument::fromJson(file.readAll(), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
        // Only replies whose code is the text "0" count; the others are refusals the method may
        // give.
        if (reply.object().value(u"code"_s).toString() != u"0"_s) continue;
        ++successes;
        script(c, FakeReply::json(reply.object()));
        const FinishRecorder finish = run(c);
        ASSERT_EQ(finish.calls, 1);
        // The first finish value must be the ok flag set to true.
        EXPECT_TRUE(finish.values.first().toBool()) << QJsonDocument(finish.values).toJson().toStdString();
    }
    // At least one demo reply of the method must be a success.
    EXPECT_GT(successes, 0) << "the demo answers the call with a success somewhere";
}

// gtest parameter names accept only letters, digits and underscores, so every other character of
// the case name becomes '_': "ticket check at a gate" becomes "ticket_check_at_a_gate".
std::string caseName(const ::testing::TestParamInfo<CatalogueCase> &info) {
    QString name = QString::fromLatin1(info.param.name);
    for (QChar &c : name) {
        if (!c.isLetterOrNumber()) c = u'_';
    }
    return name.toStdString();
}

// Map cases have no sign-in or demo replies, so the server suite leaves them out.
QList<CatalogueCase> serverCalls() {
    QList<CatalogueCase> cases = catalogue();
    cases.removeIf([](const CatalogueCase &c) { return c.mapService; });
    return cases;
}

// Every case of the catalogue runs in the general suite; only the server cases run in the server
// suite.
INSTANTIATE_TEST_SUITE_P(EveryCall, CatalogueTest, ::testing::ValuesIn(catalogue()), caseName);
INSTANTIATE_TEST_SUITE_P(EveryServerCall, ServerCatalogueTest, ::testing::ValuesIn(serverCalls()), caseName);

}  // namespace
