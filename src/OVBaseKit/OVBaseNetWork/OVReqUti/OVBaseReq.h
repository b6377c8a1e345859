#pragma once

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVReqMethods.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/PXNetWorking.h"
#include "customers/HLChannelItem.h"
#include "customers/HLSourceItem.h"
#include "customers/OVActivityListModel.h"
#include "customers/OVChannelTypeModel.h"
#include "customers/OVCustomerEditModel.h"
#include "customers/OVCustomerModel.h"
#include "customers/OVGardenModel.h"
#include "customers/OVGiftActivityModel.h"
#include "gifts/OVGiftItem.h"
#include "platform/map/MapPlace.h"
#include "tickets/OVCheckTicketBlackListModel.h"
#include "tickets/OVCheckTicketResultModel.h"
#include "tickets/OVTicketEntrance.h"
#include "visits/OVFairItem.h"

#include <QGeoCoordinate>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

// The catalogue of server calls: one class method per server method. Each builds the call's parameters,
// posts them in the common envelope, and hands the parsed results to a finish block that starts with the
// success flag (true only for the reply code "0"). On failure the results are empty (null texts, empty
// lists, absent records) and the message is the server's, "请求失败，请稍后重试" for an empty or oversized
// reply or "请求超时，请稍后重试" for a transport failure. An ended sign-in calls no finish block. Finish
// blocks run on the main thread; calls may start on any thread.
class OVBaseReq {
public:
    // Finish blocks by shape; the parameter names say what each carries.
    using FinishBlock = std::function<void(bool success, const QString &message)>;
    template <typename Record>
    using ListFinish = std::function<void(bool success, const QList<Record> &list, const QString &message)>;
    using TextFinish = std::function<void(bool success, const QString &text, const QString &message)>;
    using ObjectFinish = std::function<void(bool success, const QJsonObject &data, const QString &message)>;
    using ArrayFinish = std::function<void(bool success, const QJsonArray &data, const QString &message)>;
    using FlagFinish = std::function<void(bool success, bool done, const QString &message)>;
    // The reply code follows the flag: 0 on success, the server's code on failure, -1 after a transport
    // failure.
    using TicketCheckFinish =
        std::function<void(bool success, int code, const std::shared_ptr<OVCheckTicketResultModel> &result,
                           const QString &message)>;
    using ReplyFinish = std::function<void(bool success, const QString &message, const QJsonObject &reply)>;
    using MemberFinish = std::function<void(bool success, int code, int state, const QString &message)>;
    using FairInfoFinish = std::function<void(bool success, const QString &fairtypeName,
                                              const QString &icoUrl, const QString &message)>;
    using NewCustomerFinish = std::function<void(bool success, const QString &ticketId, const QString &fairId,
                                                 const QString &message)>;
    using PrepayCodeFinish = std::function<void(bool success, const QString &qrCode, const QString &orderId,
                                                const QString &message)>;
    using SettlementFinish = std::function<void(bool success, const QString &aliParam, const QString &orderId,
                                                const QString &aliMyNo, const QString &message)>;
    using MyTicketListFinish =
        std::function<void(bool success, int pageTotal, int pageSize, const QList<OVCustomerModel> &list,
                           const QString &message)>;
    using PayStateFinish = std::function<void(bool success, const QString &orderId, const QString &payState,
                                              const QJsonValue &payTime, const QString &message)>;
    using UserInfoFinish = std::function<void(bool success, const std::optional<OVCustomerEditModel> &record,
                                              const QString &message)>;
    using PublicConfigFinish = std::function<void(
        bool success, const QString &message, const QJsonArray &ageGroup, const QJsonArray &houseTerm,
        const QJsonArray &progress, const QJsonArray &urgent, const QJsonArray &sex)>;
    using ChannelFinish =
        std::function<void(bool success, const QList<OVGiftActivityModel> &activities,
                           const QList<OVChannelTypeModel> &channelTypes, const QString &message)>;
    using GardenSearchFinish =
        std::function<void(bool success, const QString &message, const QList<OVGardenModel> &list)>;
    using GardenAddFinish =
        std::function<void(bool success, const QString &message, const QString &gardenId)>;
    using PoiSearchFinish = std::function<void(bool success, const QList<platform::MapPlace> &places,
                                               const std::optional<platform::MapPlace> &currentPlace,
                                               const QString &city, const QString &message)>;
    using PlaceSearchFinish =
        std::function<void(bool success, const QList<platform::MapPlace> &places, const QString &message)>;
    using BusCustomersFinish = std::function<void(bool success, const QJsonArray &rows,
                                                  const QString &busName, const QString &message)>;
    using VirtualNumFinish =
        std::function<void(bool success, const QString &virtualNum, const QString &bindId,
                           const QString &platform, const QString &message)>;

    // Sign-in (OVBaseReq+Login.cpp)

    static void loginReqForPhoneCodeWithAccount(
        const QString &account, const QString &password,
        std::function<void(bool success, const QString &message, const QString &life)> finishRequest);
    static void loginReqForLoginWithParamer(
        const QVariantMap &paramer,
        std::function<void(bool success, const QString &message, const QString &must_chpwd)> finishRequest);
    static void loginReqForResetPasswordWithParamer(const QVariantMap &paramer, FinishBlock finishRequest);
    static void loginReqForExistAcccountFinishRequest(FinishBlock finishRequest);
    static void loginReqForCheckNewVersionFinishRequest(
        std::function<void(bool success, const QString &client_version, const QString &client_download,
                           const QString &client_upremark, const QString &message)>
            finishRequest);
    static void loginReqForSetRegid(const QString &regid, FinishBlock finishRequest);
    static QString getIPAddress();

    // Gate checks

    // source and barCode are sent only when given; refund adds refund_deposit "1" and unique_code = barCode.
    // Code 97 (the server asks whether to refund the deposit) still hands over the result.
    static void ticketsReviewReqForTicketNumber(const QString &ticketNumber,
                                                const std::optional<OVTicketEntrance> &entrance,
                                                const QString &source, const QString &barCode, bool refund,
                                                TicketCheckFinish finishRequest);
    static void checkTicketReqForBlackListFinishRequest(
        ListFinish<OVCheckTicketBlackListModel> finishRequest);
    static void checkTicketReqForCategorizeWithTicket_num(const QString &ticket_num,
                                                          const QString &ticket_count, const QString &state,
                                                          const QString &note, FinishBlock finishRequest);
    static void ticketEntranceListRequest(ListFinish<OVTicketEntrance> finishRequest);
    // The result is always absent.
    static void checkSellerExhibitorCode(const QString &code, const std::optional<OVTicketEntrance> &entrance,
                                         TicketCheckFinish finishRequest);

    // Gifts and balance to cash

    // The text is the SMS code the server sent to the phone (data.code).
    static void appGiftSmsCodeReqFor(const QString &phone, TextFinish finishRequest);
    static void appSaleGiftSmsCodeReqFor(const QString &phone, TextFinish finishRequest);
    // code: a scanned gift code or a typed phone; smsCode only with a phone.
    static void userGiftsReqForCode(const QString &code, const QString &smsCode,
                                    ListFinish<OVGiftItem> finishRequest);
    static void userSaleGiftsReqForCode(const QString &code, const QString &smsCode,
                                        ListFinish<OVGiftItem> finishRequest);
    static void grantGiftsReqPrizeIds(const QString &prizeIds, const QString &code,
                                      FinishBlock finishRequest);
    static void grantSaleGiftsReqPrizeIds(const QString &prizeIds, const QString &code,
                                          FinishBlock finishRequest);
    static void grantGiftsChangedIOUReqPrizeIds(const QString &prizeIds, const QString &code,
                                                FinishBlock finishRequest);
    // ticket_num and get ("1" asks for the balance, "0" pays it out); the whole reply on success.
    static void ticketRefundWithParamer(const QVariantMap &paramer, ReplyFinish finishRequest);
    static void ticketRefundListWithParamer(const QVariantMap &paramer, ReplyFinish finishRequest);

    // Fairs, homeowners, tickets and prepayment

    // limited: the short list (get_all "1", limit_num "2").
    static void cutomerReqForActivity(bool limited, ListFinish<OVActivityListModel> listFinishRequest);
    // state: data.state (0 an ordinary homeowner), -1 on failure.
    static void getMemberForPhoneNumber(const QString &phone, MemberFinish finishRequest);
    // Returns the running task, so that a newer look-up can cancel this one.
    static PXNetWorking::Task customerReqForTicket_fair_infoWithTicketNum(const QString &ticketNum,
                                                                          FairInfoFinish finishRequest);
    // The caller's dictionary holds "method".
    static void customerReqForTicketAddWithParamer(const QVariantMap &paramer, ObjectFinish finishRequest);
    static void customerReqForNewCustomerWithParamer(const QVariantMap &paramer,
                                                     NewCustomerFinish finishRequest);
    static void customerReqForCancelTicketWithTicket_no(const QString &ticket_no, FinishBlock finishRequest);
    static void customerReqForTicketPrepayCodeWithParamer(const QVariantMap &paramer,
                                                          PrepayCodeFinish finishRequest);
    static void customerReqForTicketPrepayCodeRefreshWithParamer(const QVariantMap &paramer,
                                                                 PrepayCodeFinish finishRequest);
    static void customerReqForTicketSettlementWithFair_id(const QString &fair_id, const QString &super_ids,
                                                          SettlementFinish finishRequest);
    // ticket_no is sent only when not empty.
    static void customerReqForMyTicketListWithFair_id(const QString &fair_id, const QString &ticket_no,
                                                      int page, MyTicketListFinish finishRequest);
    // The first paid order (pay state "1"), else the last one listed.
    static void customerReqForOrderPayStateWithOrder_ids(const QStringList &order_ids,
                                                         PayStateFinish finishRequest);
    static void customerReqForGetUserInfo(const QString &contacts_id, UserInfoFinish finishRequest);
    static void customerReqForUpdateUserInfo(const QVariantMap &paramer, FinishBlock finishRequest);
    // progress: one-member objects (code to text) sorted by the code's integer value.
    static void customerReqForUserInfoPublicConfigWithFinishBlock(PublicConfigFinish finishBlock);

    // Channels, compounds and the map service

    static void customerReqForChannelFinishRequest(ChannelFinish finishRequest);
    static void getChannelTypesWithParamer(const QVariantMap &paramer,
                                           ListFinish<HLSourceItem> finishRequest);
    static void getChannelItemsWithParamer(const QVariantMap &paramer,
                                           ListFinish<HLChannelItem> finishRequest);
    static void customerReqForGardenSearch(const QString &jp, int page, GardenSearchFinish finishBlock);
    // map_point: "longitude,latitude", six decimals each.
    static void customerReqForGardenAdd(const QString &name, const QString &addr, const QString &map_point,
                                        GardenAddFinish finishBlock);
    // Reverse geocoding with the nearby places; the current place is the formatted address at the asked
    // coordinate, else the first nearby place. Failures read "获取周边信息失败，请稍后重试".
    static void other_requestForPoiSearchWithLocationCoorDinate(const QGeoCoordinate &coordinate,
                                                                PoiSearchFinish finishBlock);
    static void other_requestforSearchWithCity(const QString &city, const QString &keyS, int count,
                                               PlaceSearchFinish finishBlock);

    // Return visits, winners, shuttle buses and virtual numbers

    // isOwn: one's own pool ("get_locker"), else a colleague's ("get_locker_new").
    static void getVisitInfoWithWithParamer(const QVariantMap &paramer, bool isOwn,
                                            ObjectFinish finishRequest);
    static void addVisitResultWithParamer(const QVariantMap &paramer, ObjectFinish finishRequest);
    // The text is the first element of data.
    static void getVisitSMSWithParamer(const QVariantMap &paramer, TextFinish finishRequest);
    static void getBusLinesWithFairId(const QString &fairId, ArrayFinish finishRequest);
    // data.rows: the colleagues whose pools one may call.
    static void getOtherVisitMembersWithFairId(const QString &fairId, ArrayFinish finishRequest);
    // data.rows: the colleagues allowed to call one's own pool.
    static void getOwnPatchedMembersWithFairId(const QString &fairId, ArrayFinish finishRequest);
    // data.one_visit_data: the new entry.
    static void addPatchMemberWithParamer(const QVariantMap &paramer, ObjectFinish finishRequest);
    // done: data.ret as a truth value.
    static void deletePatchedMemberWithMemberId(const QString &memberId, FlagFinish finishRequest);
    // data.rows: the homeowners who will not come.
    static void getUnAttendCustomersWithParamer(const QVariantMap &paramer, ArrayFinish finishRequest);
    // data: the next prize winner; one without "win_id" means none is left.
    static void randomWinUserInfoWithFairId(const QString &fairId, ObjectFinish finishRequest);
    static void setFairWinWithParamer(const QVariantMap &paramer, FinishBlock finishRequest);
    static void getPickCarFairListWithParamer(const QVariantMap &paramer,
                                              ListFinish<OVFairItem> finishRequest);
    // data.rows and data.pick_name.
    static void getBusCustomersWithParamer(const QVariantMap &paramer, BusCustomersFinish finishRequest);
    // The text is data.virtualNum.
    static void getCustomerVirtualNumWithParamer(const QVariantMap &paramer, TextFinish finishRequest);
    static void getVirtualNumForPhone(const QString &phone, VirtualNumFinish finishRequest);
    // The platform is not sent; done equals the success flag.
    static void unBindVirtualNumForId(const QString &bindId, const QString &platform,
                                      FlagFinish finishRequest);
};
