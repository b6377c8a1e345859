/*
 * Collects, as compile-time C strings grouped by feature, the method names that the client puts in
 * a request's "method" parameter. Each one is an inline constexpr char array, so this header can
 * be included in many translation units and still has one definition and no start-up cost. The
 * groups only order the file for reading; no code here links one constant to another.
 */
#pragma once

// The server's method names: "harlo.erp." + module + "." + call, and the on-site sale's own
// "overp.member.ticket." + call.
namespace OVReqMethod {

// Gate checks
inline constexpr char kTicketsReview[] = "harlo.erp.scene.tickets_review";
// Each constant's text is used exactly as written, so spelling, underscores and case must stay as
// they are even where neighbours differ.
inline constexpr char kBlacklistType[] = "harlo.erp.scene.blacklist_type";
inline constexpr char kTicketsReviewCategorize[] = "harlo.erp.scene.tickets_review_categorize";
// The appticket module starts here: the gate-check group mixes scene and appticket calls.
inline constexpr char kTicketEntranceList[] = "harlo.erp.appticket.ticket_entrance_list";
// The call part of this name is camelCase, unlike the snake_case names around it. Do not normalise
// it.
inline constexpr char kCheckSellerExhibitorCode[] = "harlo.erp.appticket.checkSellerExhibitorCode";

// Gifts and refunds
inline constexpr char kAppGiftCode[] = "harlo.erp.appgift.app_gift_code";
// Each appgift call has an appsellergift counterpart, but the call parts differ as well
// (app_gift_code against app_seller_gift_code), so one name cannot be built from the other by
// swapping the module.
inline constexpr char kAppSellerGiftCode[] = "harlo.erp.appsellergift.app_seller_gift_code";
inline constexpr char kGetUserGifts[] = "harlo.erp.appgift.getUserGifts";
inline constexpr char kGetSellerUserGifts[] = "harlo.erp.appsellergift.getSellerUserGifts";
inline constexpr char kGrantGifts[] = "harlo.erp.appgift.grant_gifts";
inline constexpr char kGrantSellerGifts[] = "harlo.erp.appsellergift.grant_seller_gifts";
inline constexpr char kGiftChangeIou[] = "harlo.erp.appgift.gift_change_iou";
// The refund calls belong to the scene module, not to appgift.
inline constexpr char kTicketRefund[] = "harlo.erp.scene.ticket_refund";
inline constexpr char kTicketRefundList[] = "harlo.erp.scene.ticket_refund_list";

// Prize redemption
inline constexpr char kRedeemFairList[] = "harlo.erp.apporderprize.getFairSelectList";
inline constexpr char kRedeemFindTicket[] = "harlo.erp.apporderprize.find_ticket";
inline constexpr char kRedeemPhoneToTicket[] = "harlo.erp.apporderprize.exchange_phone_to_ticket";
inline constexpr char kRedeemIOUGifts[] = "harlo.erp.apporderprize.get_ious_gifts";
inline constexpr char kRedeemOrderInfo[] = "harlo.erp.apporderprize.get_order_brand_info";
inline constexpr char kRedeemGiftInfo[] = "harlo.erp.apporderprize.get_gifts_info";
inline constexpr char kRedeemAnnounceList[] = "harlo.erp.apporderprize.order_announce_award_list";
inline constexpr char kRedeemSetOrderPrice[] = "harlo.erp.apporderprize.set_order_price";
// Here the constant's name and its call part do not match. When tracing a call to the server,
// search by the string, not by the identifier.
inline constexpr char kRedeemBrandSearch[] = "harlo.erp.apporderprize.jp_brandname";
inline constexpr char kRedeemBindBrand[] = "harlo.erp.apporderprize.set_unofficial_order";
// The call part carries a word that is not English; keep it exactly as written.
inline constexpr char kRedeemNote[] = "harlo.erp.apporderprize.set_tickets_duijiang_note";
inline constexpr char kRedeemExchange[] = "harlo.erp.apporderprize.order_gifts_exchange";
inline constexpr char kRedeemRefund[] = "harlo.erp.apporderprize.order_gifts_refund";
inline constexpr char kRedeemAnnounce[] = "harlo.erp.apporderprize.set_order_announce_award";

// Fairs, homeowners, tickets and prepayment
inline constexpr char kGetFair[] = "harlo.erp.appticket.get_fair";
inline constexpr char kGetMember[] = "harlo.erp.appticket.get_member";
inline constexpr char kTicketFairInfo[] = "harlo.erp.appticket.ticket_fair_info";
// This group mixes the appticket, super and xiaoqu modules.
inline constexpr char kAddSuperTicket[] = "harlo.erp.super.add_super_ticket";
inline constexpr char kSuperCancelPay[] = "harlo.erp.super.super_cancel_pay";
inline constexpr char kOwnerPrepay[] = "harlo.erp.appticket.owner_prepay";
inline constexpr char kRefreshQrcode[] = "harlo.erp.appticket.refresh_qrcode";
inline constexpr char kSuperSettlement[] = "harlo.erp.super.super_settlement";
inline constexpr char kMyTicketList[] = "harlo.erp.appticket.my_ticket_list";
inline constexpr char kGetOrderPayState[] = "harlo.erp.appticket.get_order_pay_state";
inline constexpr char kGetOwnerMainInfo[] = "harlo.erp.xiaoqu.get_owner_main_info";
inline constexpr char kSetOwnerInfo[] = "harlo.erp.xiaoqu.set_owner_info";
inline constexpr char kGetPubData[] = "harlo.erp.xiaoqu.get_pub_data";
inline constexpr char kGetConfigData[] = "harlo.erp.super.getConfigData";

// Channels and compounds
inline constexpr char kGetChannel[] = "harlo.erp.super.get_channel";
inline constexpr char kSelChannelType[] = "harlo.erp.channel.sel_channel_type";
inline constexpr char kSelChannelList[] = "harlo.erp.channel.sel_channel_list";
inline constexpr char kXiaoquGetSelList[] = "harlo.erp.xiaoqu.get_sel_list";
inline constexpr char kXiaoquAdd[] = "harlo.erp.xiaoqu.add";

// Return visits, winners, shuttle buses and virtual numbers
inline constexpr char kGetLocker[] = "harlo.erp.appvisit.get_locker";
// A separate method from kGetLocker. Both names exist side by side and each sends its own text.
inline constexpr char kGetLockerNew[] = "harlo.erp.appvisit.get_locker_new";
inline constexpr char kVisitAdd[] = "harlo.erp.appvisit.add";
inline constexpr char kGetMsgContent[] = "harlo.erp.appvisit.get_msg_content";
inline constexpr char kGetAllPickCar[] = "harlo.erp.appvisit.get_all_pick_car";
inline constexpr char kGetlistOther[] = "harlo.erp.appvisit.getlist_other";
inline constexpr char kGetlistVisitUserid[] = "harlo.erp.appvisit.getlist_visit_userid";
inline constexpr char kAddVisitUserid[] = "harlo.erp.appvisit.add_visit_userid";
inline constexpr char kDelVisitUserid[] = "harlo.erp.appvisit.del_visit_userid";
inline constexpr char kGetlistNoCome[] = "harlo.erp.appvisit.getlist_no_come";
// The "_new" suffix is part of the method text itself, not a version added by the client.
inline constexpr char kFairOrderWinUserRandomNew[] = "harlo.erp.appvisit.get_fair_order_win_user_random_new";
inline constexpr char kSetFairOrderWinUserNew[] = "harlo.erp.appvisit.set_fair_order_win_user_new";
// The appmypickcar calls use camelCase call parts, like kCheckSellerExhibitorCode above.
inline constexpr char kPickCarFairList[] = "harlo.erp.appmypickcar.fairList";
inline constexpr char kMypickCarOwnerList[] = "harlo.erp.appmypickcar.mypickCarOwnerList";
inline constexpr char kGetPhoneVirtualNum[] = "harlo.erp.appmypickcar.getPhoneVirtualNum";
inline constexpr char kGetVirtualNum[] = "harlo.erp.super.getVirtualNum";
inline constexpr char kDelVirtualNum[] = "harlo.erp.super.delVirtualNum";

// Welfare vouchers
inline constexpr char kGetUserWelfare[] = "harlo.erp.vrk.getUserWelfare";
inline constexpr char kWelfareVerification[] = "harlo.erp.vrk.verification";
inline constexpr char kGetVerificationList[] = "harlo.erp.vrk.getVerificationList";
inline constexpr char kGetSellerBrandlist[] = "harlo.erp.vrk.getSellerBrandlist";
// Holds the same text as kRedeemFairList, so both constants send one and the same method name.
inline constexpr char kGetFairSelectList[] = "harlo.erp.apporderprize.getFairSelectList";

// Sign-in
inline constexpr char kLastestVersion[] = "harlo.erp.appticket.lastest_version";
// The call part is all lower case with no separator; keep it as written.
inline constexpr char kSetregid[] = "harlo.erp.appticket.setregid";
inline constexpr char kResetPwd[] = "harlo.erp.appticket.reset_pwd";

// The home screen's switches and current fair
inline constexpr char kSceneIsOpen[] = "harlo.erp.scene.is_open";
// The call part has no underscore, unlike kSceneIsOpen in the same module.
inline constexpr char kSceneGetSelectList[] = "harlo.erp.scene.getselectlist";

// On-site ticket sales
inline constexpr char kSellDetail[] = "overp.member.ticket.sellDetail";
// Every constant in this group starts with overp.member.ticket, and no constant outside it does.
inline constexpr char kGetPaymentCode[] = "overp.member.ticket.getPaymentCode";
inline constexpr char kGetFairTime[] = "overp.member.ticket.getFairTime";
inline constexpr char kSellRecord[] = "overp.member.ticket.sellRecord";

}  // namespace OVReqMethod
