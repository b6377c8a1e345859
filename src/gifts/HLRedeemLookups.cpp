/*
 * Runs the network look-ups behind the redemption screen and feeds their results into whichever
 * list is shown. The fair list supplies fairIds_, which ticket look-ups need; a ticket becomes
 * currentTicketItem_, whose fairId goes with order look-ups. Each look-up shows the wait HUD, and
 * its reply either hides it and calls screen_.rearm, or hands on to a follow-up step that does so
 * later. Those steps are the IOU-gift fetch after a ticket on ChangeIOU, the brand pick for
 * unbranded orders, the gift-kind prompt on Change and Chargeback, and the duplicate-gift prompt.
 * The reply re-reads the shown tab, not the tab at request time.
 */
#include "gifts/HLRedeemLookups.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Redeem.h"
#include "gifts/HLRedeemAlertSlot.h"
#include "gifts/HLRedeemBrandListController.h"
#include "gifts/HLRedeemListController.h"
#include "gifts/HLRedeemTab.h"
#include "platform/foundation/Guard.h"
#include "platform/foundation/Json.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Font.h"
#include "uikit/OVAlertFactory.h"
#include "uikit/OVAlertView.h"
#include "uikit/UIView+HLProgressHUD.h"
#include "uikit/UIViewController+HLOnTop.h"

using namespace Qt::StringLiterals;
using namespace HLRedeemTab;

// The screen's controller is the QObject parent, so this object lives exactly as long as the
// controller does. Every reply is wrapped in platform::guard(this).
HLRedeemLookups::HLRedeemLookups(Screen screen, const QVariantMap &announceParams)
    : QObject(screen.controller), screen_(std::move(screen)), announceParams_(announceParams) {}

// The type of the list on show, 兑奖 before any exists.
quint64 HLRedeemLookups::shownListType() const {
    const HLRedeemListController *list = screen_.shownList();
    return list ? list->listType() : quint64(Redeem);
}

void HLRedeemLookups::showNotice(const QString &text) {
    hl_showMessageWithGestureEnable(screen_.view(), text);
}

// A quiet refresh (no code) shows no wait of its own, so it ends none.
void HLRedeemLookups::listFailed(const QString &code, const QString &why) {
    // When a code is present, the HUD is hidden and the scanner re-armed, so scanning can resume
    // after the notice.
    if (!code.isEmpty()) hl_hideHUD(screen_.view());
    showNotice(why);
    if (!code.isEmpty()) screen_.rearm();
}

void HLRedeemLookups::reqForFairListWithScanResult(const QString &text) {
    if (!text.isEmpty()) hl_showActivity(screen_.view());
    // A newer request takes this one's place and speaks for both.
    if (fireReq_) fireReq_->cancel();
    fireReq_ = listOwner(text).own(OVBaseReq::redeemFairListReq(platform::guard(
        this,
        [this, text](bool success, const QList<HLRedeemActivityItem> &fairs, const QString &message) {
            if (!success) {
                listFailed(text, message);
                return;
            }
            QStringList ids;
            for (const HLRedeemActivityItem &fair : fairs) ids.append(fair.activityId);
            // The fair ids are joined with commas, so ids 3 and 7 give "3,7". An empty result
            // counts as a failure, even when the request succeeded.
            fairIds_ = ids.join(u',');
            if (fairIds_.isEmpty()) {
                listFailed(text, u"所在城市无活动信息"_s);
                return;
            }
            // The wait stays up into the code's own look-up, or comes down with this call.
            if (!text.isEmpty()) screen_.dispatch(text);
        })));
}

void HLRedeemLookups::lookUpFailed(const QString &message) {
    hl_hideHUD(screen_.view());
    showNotice(message);
    screen_.rearm();
}

void HLRedeemLookups::reqForTicketInfoWithNum(const QString &num, bool isPhone) {
    hl_showActivity(screen_.view());
    // The tab at send time only picks the request flag. The reply reads shownListType again,
    // because the user may have switched tabs in between.
    const quint64 asked = shownListType();
    lookUps_.own(OVBaseReq::redeemTicketReqForNum(
        fairIds_, num, asked == Refuse || asked == Chargeback,
        platform::guard(this, [this, num, isPhone](bool success, int code,
                                                   const std::optional<HLRedeemTicketItem> &ticket,
                                                   const QString &message) {
            const quint64 type = shownListType();
            if (success) {
                // On ChangeIOU the ticket is applied only after its IOU gifts arrive. Other tabs
                // apply it at once.
                if (type == ChangeIOU)
                    reqForIOUGifts(*ticket);
                else
                    updateTicketInfo(*ticket);
                return;
            }
            // Code 2 offers to create a ticket only for a phone number on Redeem or IOU. Any other
            // case falls through to the plain failure.
            if (code == 2 && isPhone && (type == Redeem || type == IOU)) {
                askBeforeCreatingTicket(num);
                return;
            }
            lookUpFailed(message);
        })));
}

// The server knows no ticket for the number: one is made only when the staff member says so.
void HLRedeemLookups::askBeforeCreatingTicket(const QString &phone) {
    hl_hideHUD(screen_.view());
    auto *alert = new OVAlertView(u"提示"_s, u"未找到该手机号的门票，是否为该手机号创建门票？"_s,
                                  platform::guard(this,
                                                  [this, phone](OVAlertView *, bool, qint64 index) {
                                                      // Index 1 creates the ticket. Any other button
                                                      // re-arms the scanner, since no request follows.
                                                      if (index == 1)
                                                          reqForAutoCreateTicketByPhone(phone);
                                                      else
                                                          screen_.rearm();
                                                  }),
                                  u"取消"_s, {u"创建"_s});
    alert->show();
}

void HLRedeemLookups::reqForAutoCreateTicketByPhone(const QString &phone) {
    hl_showActivity(screen_.view());
    lookUps_.own(OVBaseReq::redeemTicketReqForPhone(
        fairIds_, phone,
        platform::guard(this, [this](bool success, int, const std::optional<HLRedeemTicketItem> &ticket,
                                     const QString &message) {
            if (!success) {
                lookUpFailed(message);
                return;
            }
            updateTicketInfo(*ticket);
            // The screen is told only after updateTicketInfo has applied the new ticket to the
            // shown list.
            screen_.ticketMadeFromPhone();
        })));
}

void HLRedeemLookups::reqForIOUGifts(const HLRedeemTicketItem &ticket) {
    // The ticket look-up's spinner stays up for this one.
    lookUps_.own(OVBaseReq::redeemIOUGiftsReqForTicket(
        fairIds_, ticket.ticketNum,
        platform::guard(
            this, [this, ticket](bool success, const QList<HLRedeemGiftItem> &gifts, const QString &message) {
                // A successful reply with no gifts counts as a failure and shows 暂无欠条信息. The
                // ticket is then not applied.
                if (!success || gifts.isEmpty()) {
                    lookUpFailed(success ? u"暂无欠条信息"_s : message);
                    return;
                }
                // The ticket must be applied before the gifts go in, because configTicketItem
                // empties every group.
                updateTicketInfo(ticket);
                HLRedeemListController *list = screen_.shownList();
                if (!list) return;
                for (const HLRedeemGiftItem &gift : gifts)
                    list->insertGiftItem(std::make_shared<HLRedeemGiftItem>(gift), 8);
            })));
}

void HLRedeemLookups::updateTicketInfo(const HLRedeemTicketItem &ticket) {
    // Stored even if no list is shown. reqForOrderInfoWithTicket reads its fairId later.
    currentTicketItem_ = ticket;
    hl_hideHUD(screen_.view());
    screen_.rearm();
    if (HLRedeemListController *list = screen_.shownList()) list->configTicketItem(ticket);
}

void HLRedeemLookups::reqForOrderInfoWithTicket(const QString &num) {
    hl_showActivity(screen_.view());
    lookUps_.own(OVBaseReq::redeemOrderReqForNum(
        num, currentTicketItem_ ? currentTicketItem_->fairId : QString(),
        platform::guard(this, [this](bool success, int, const std::optional<HLRedeemOrderItem> &found,
                                     const QString &message) {
            if (!success) {
                lookUpFailed(message);
                return;
            }
            auto order = std::make_shared<HLRedeemOrderItem>(*found);
            hl_hideHUD(screen_.view());
            screen_.rearm();
            // An order of type 1 whose brand id reads as 0 goes to the brand pick first. The HUD
            // is already down and the scanner re-armed.
            if (order->orderType == 1 && platform::integerValue(order->brandId) == 0) {
                pushBrandList(order);
                return;
            }
            insertLookedUpOrder(order);
        })));
}

void HLRedeemLookups::insertLookedUpOrder(const HLRedeemOrderRef &order) {
    if (HLRedeemListController *list = screen_.shownList()) list->insertOrderItem(order);
    // Also for an order the list already had: its amounts are asked again.
    if (order->shouldDisplayAlert) screen_.askAmounts(order);
}

void HLRedeemLookups::pushBrandList(const HLRedeemOrderRef &order) {
    const HLRedeemListController *list = screen_.shownList();
    auto *brands = new HLRedeemBrandListController;
    // The brand page gets the shown list's ticket number, or an empty one if there is no list or
    // no ticket.
    brands->ticketNum = list && list->ticketItem ? list->ticketItem->ticketNum : QString();
    brands->orderNum = order->orderNum;
    brands->didBindBrandCallbackBlock =
        platform::guard(this, [this, order](bool bound, const HLRedeemBrandListItem &brand) {
            // Backing out of the brand pick drops the order entirely. It is never inserted.
            if (!bound) return;
            order->brandId = brand.brandId;
            order->brandName = brand.brandName;
            insertLookedUpOrder(order);
        });
    hl_pushIfOnTop(screen_.controller, brands);
}

void HLRedeemLookups::reqForGiftInfoWithGift(const QString &code) {
    hl_showActivity(screen_.view());
    lookUps_.own(OVBaseReq::redeemGiftReqForBarCode(
        code, platform::guard(this, [this](bool success, int, const std::optional<HLRedeemGiftItem> &found,
                                           const QString &message) {
            if (!success) {
                lookUpFailed(message);
                return;
            }
            auto gift = std::make_shared<HLRedeemGiftItem>(*found);
            const quint64 type = shownListType();
            // On Change and Chargeback the staff member must say which side the gift is on first.
            // The HUD comes down, and re-arming waits for the prompt's answer.
            if (type == Change || type == Chargeback) {
                displayChooseTypeAlertCtl(gift);
                hl_hideHUD(screen_.view());
                return;
            }
            // Type 2 is only the default. The list maps it for its tab, so Refuse files it under 4
            // and ChangeIOU under 8.
            insertGiftAskingIfListed(gift, 2);
        })));
}

// A gift the list already has may be a second piece or a second read of the same one: the staff
// member says which.
void HLRedeemLookups::insertGiftAskingIfListed(const HLRedeemGiftRef &gift, quint64 groupType) {
    HLRedeemListController *list = screen_.shownList();
    if (!list) {
        hl_hideHUD(screen_.view());
        screen_.rearm();
        return;
    }
    // On Change, existGift is always false, so a repeat there is inserted without asking.
    if (!list->existGift(gift, groupType)) {
        list->insertGiftItem(gift, groupType);
        hl_hideHUD(screen_.view());
        screen_.rearm();
        return;
    }
    auto *alert = new OVAlertView(
        u"该礼品已有，您是继续录入还是误扫？"_s, QString(),
        platform::guard(this,
                        [this, gift, groupType, list = QPointer(list)](OVAlertView *, bool, qint64 index) {
                            if (index == 1 && list) list->insertGiftItem(gift, groupType);
                            hl_hideHUD(screen_.view());
                            screen_.rearm();
                        }),
        u"取消"_s, {u"继续录入"_s});
    alert->show();
}

void HLRedeemLookups::reqForJieJiangDataWithScanResult(const QString &text) {
    if (!text.isEmpty()) hl_showActivity(screen_.view());
    if (fireReq_) fireReq_->cancel();
    fireReq_ = listOwner(text).own(OVBaseReq::redeemAnnounceListReqWithParamer(
        announceParams_,
        platform::guard(
            this, [this, text](bool success, const QList<HLRedeemOrderItem> &orders, const QString &message) {
                if (!success) {
                    listFailed(text, message);
                    return;
                }
                // The announce list has no ticket look-up. The ticket carries only the number from
                // announceParams_, and setting it empties the shown list before the orders go in.
                HLRedeemTicketItem ticket;
                ticket.ticketNum = announceParams_.value(u"num"_s).toString();
                if (HLRedeemListController *list = screen_.shownList()) {
                    list->configTicketItem(ticket);
                    for (const HLRedeemOrderItem &order : orders)
                        list->insertOrderItem(std::make_shared<HLRedeemOrderItem>(order));
                }
                // The scanned text is handed to dispatch only after the list is filled. A quiet
                // refresh with no text stops at the list.
                if (!text.isEmpty()) screen_.dispatch(text);
            })));
}

// ---- Prompts

void HLRedeemLookups::displayChooseTypeAlertCtl(const HLRedeemGiftRef &gift) {
    if (!gift) return;
    // Stored because the prompt's buttons answer later, through giftKindChosen.
    currentGiftItem_ = gift;
    const bool change = shownListType() == Change;
    // The gift's name is the server's text, shown as it is.
    const platform::AttributedString question(u"当前扫描的是"_s + gift->giftName + u"\n请选择礼品类别"_s,
                                              {.font = platform::Font::system(17), .lineSpacing = 5});
    // The prompt's two labels depend on the tab: Change uses one pair of labels and Chargeback
    // another. The left and right buttons map to the old and new sides.
    screen_.alerts->show(OVAlertFactory::giftChooseStyleWithTitle(
        question, change ? u"需更换的礼品"_s : u"原礼品"_s, change ? u"更换后的礼品"_s : u"新礼品"_s, this,
        [this] { alertLeftClick(); }, [this] { alertRightClick(); }, [this] { alertCancelClick(); }));
}

void HLRedeemLookups::alertLeftClick() {
    giftKindChosen(false);
}

void HLRedeemLookups::alertRightClick() {
    giftKindChosen(true);
}

void HLRedeemLookups::alertCancelClick() {
    screen_.alerts->close();
    screen_.rearm();
}

// Left is the gift as it was, right the one in its place; each tab files the two under groups of its own.
void HLRedeemLookups::giftKindChosen(bool isNewGift) {
    screen_.alerts->close();
    const quint64 type = shownListType();
    // Change files left as 6 and right as 7. Chargeback files left as 10 and right as 11. Any
    // other tab gets no group.
    const std::optional<quint64> groupType = type == Change       ? std::optional<quint64>(isNewGift ? 7 : 6)
                                             : type == Chargeback ? std::optional<quint64>(isNewGift ? 11 : 10)
                                                                  : std::nullopt;
    if (!groupType || !currentGiftItem_) {
        // No group for this tab: the scanner must not stay shut.
        screen_.rearm();
        return;
    }
    insertGiftAskingIfListed(currentGiftItem_, *groupType);
}
