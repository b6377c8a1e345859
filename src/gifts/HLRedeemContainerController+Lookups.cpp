// The redemption screen's look-ups of a code, and the prompts around them: a ticket to replace or to
// make, the kind of a gift, a gift scanned twice, the traffic-source note, an order's brand.
#include "gifts/HLRedeemContainerController.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Redeem.h"
#include "gifts/HLInputAlertController.h"
#include "gifts/HLRedeemBrandListController.h"
#include "gifts/HLRedeemListController.h"
#include "gifts/HLRedeemTab.h"
#include "platform/foundation/Guard.h"
#include "platform/foundation/Json.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationController.h"
#include "uikit/OVAlertFactory.h"
#include "uikit/OVAlertView.h"
#include "uikit/UIView+HLProgressHUD.h"
#include "uikit/UIViewController+InterfaceOrientationsConfig.h"

using namespace Qt::StringLiterals;
using namespace HLRedeemTab;

// The shared failure path: it hides the spinner, shows the message and reopens the scanner after
// its delay.
void HLRedeemContainerController::lookUpFailed(const QString &message) {
    hl_hideHUD(view());
    showNotice(message);
    delayRestartScanner();
}

void HLRedeemContainerController::reqForTicketInfoWithNum(const QString &num, bool isPhone) {
    hl_showActivity(view());
    const quint64 asked = shownListType();
    // The third argument is true on the Refuse and Chargeback tabs, read when the request is made.
    // The reply reads the shown tab again, because it may have changed meanwhile.
    lookUps_.own(OVBaseReq::redeemTicketReqForNum(
        fairIds_, num, asked == Refuse || asked == Chargeback,
        platform::guard(this, [this, num, isPhone](bool success, int code,
                                                   const std::optional<HLRedeemTicketItem> &ticket,
                                                   const QString &message) {
            const quint64 type = shownListType();
            if (success) {
                // On ChangeIOU the ticket is applied only once its IOU gifts arrive. Every other
                // tab applies it at once.
                if (type == ChangeIOU)
                    reqForIOUGifts(*ticket);
                else
                    updateTicketInfo(*ticket);
                return;
            }
            // Only a phone number with reply code 2, on the Redeem or IOU tab, offers to create a
            // ticket. Every other failure takes the shared path.
            if (code == 2 && isPhone && (type == Redeem || type == IOU)) {
                askBeforeCreatingTicket(num);
                return;
            }
            lookUpFailed(message);
        })));
}

// The server knows no ticket for the number: one is made only when the staff member says so.
void HLRedeemContainerController::askBeforeCreatingTicket(const QString &phone) {
    hl_hideHUD(view());
    auto *alert = new OVAlertView(u"提示"_s, u"未找到该手机号的门票，是否为该手机号创建门票？"_s,
                                  platform::guard(this,
                                                  [this, phone](OVAlertView *, bool, qint64 index) {
                                                      // Index 1 is the 创建 button. Cancelling only reopens
                                                      // the scanner.
                                                      if (index == 1)
                                                          reqForAutoCreateTicketByPhone(phone);
                                                      else
                                                          delayRestartScanner();
                                                  }),
                                  u"取消"_s, {u"创建"_s});
    alert->show();
}

void HLRedeemContainerController::reqForAutoCreateTicketByPhone(const QString &phone) {
    hl_showActivity(view());
    lookUps_.own(OVBaseReq::redeemTicketReqForPhone(
        fairIds_, phone,
        platform::guard(this, [this](bool success, int, const std::optional<HLRedeemTicketItem> &ticket,
                                     const QString &message) {
            if (!success) {
                lookUpFailed(message);
                return;
            }
            updateTicketInfo(*ticket);
            // After a ticket is made, the traffic-source note is asked for, but only when
            // duijiangNoteState is 1 and there are notes to offer.
            if (duijiangNoteState == 1 && !duijiangNoteList.isEmpty()) displayUpdateInfoAlert();
        })));
}

void HLRedeemContainerController::reqForIOUGifts(const HLRedeemTicketItem &ticket) {
    // The ticket look-up's spinner stays up for this one.
    lookUps_.own(OVBaseReq::redeemIOUGiftsReqForTicket(
        fairIds_, ticket.ticketNum,
        platform::guard(
            this, [this, ticket](bool success, const QList<HLRedeemGiftItem> &gifts, const QString &message) {
                // A successful reply with no gifts is treated as a failure, with its own message.
                if (!success || gifts.isEmpty()) {
                    lookUpFailed(success ? u"暂无欠条信息"_s : message);
                    return;
                }
                updateTicketInfo(ticket);
                HLRedeemListController *list = currentDisplayCtl();
                if (!list) return;
                // Each gift goes into group 8, which commitParams sends under the in_bar keys for
                // list type 4.
                for (const HLRedeemGiftItem &gift : gifts)
                    list->insertGiftItem(std::make_shared<HLRedeemGiftItem>(gift), 8);
            })));
}

void HLRedeemContainerController::updateTicketInfo(const HLRedeemTicketItem &ticket) {
    // The ticket is kept for later use: order look-ups and the order-price request read its
    // fairId.
    currentTicketItem_ = ticket;
    hl_hideHUD(view());
    delayRestartScanner();
    if (HLRedeemListController *list = currentDisplayCtl()) list->configTicketItem(ticket);
}

void HLRedeemContainerController::reqForOrderInfoWithTicket(const QString &num) {
    hl_showActivity(view());
    lookUps_.own(OVBaseReq::redeemOrderReqForNum(
        num, currentTicketItem_ ? currentTicketItem_->fairId : QString(),
        platform::guard(this, [this](bool success, int, const std::optional<HLRedeemOrderItem> &found,
                                     const QString &message) {
            if (!success) {
                lookUpFailed(message);
                return;
            }
            auto order = std::make_shared<HLRedeemOrderItem>(*found);
            hl_hideHUD(view());
            delayRestartScanner();
            // An order of type 1 whose brandId reads as integer 0 needs a brand first. It is
            // inserted only after the brand list binds one.
            if (order->orderType == 1 && platform::integerValue(order->brandId) == 0) {
                pushBrandList(order);
                return;
            }
            insertLookedUpOrder(order);
        })));
}

void HLRedeemContainerController::insertLookedUpOrder(const HLRedeemOrderRef &order) {
    if (HLRedeemListController *list = currentDisplayCtl()) list->insertOrderItem(order);
    // Also for an order the list already had: its amounts are asked again.
    if (order->shouldDisplayAlert) displayInputMoneyAlertCtlWithOrder(order);
}

void HLRedeemContainerController::pushBrandList(const HLRedeemOrderRef &order) {
    const HLRedeemListController *list = currentDisplayCtl();
    auto *brands = new HLRedeemBrandListController;
    // The brand list gets the shown list's ticket number, or an empty string when the list has no
    // ticket.
    brands->ticketNum = list && list->ticketItem ? list->ticketItem->ticketNum : QString();
    brands->orderNum = order->orderNum;
    brands->didBindBrandCallbackBlock =
        platform::guard(this, [this, order](bool bound, const HLRedeemBrandListItem &brand) {
            // An unbound order is dropped. The scanner has already been restarted before the brand
            // list opened.
            if (!bound) return;
            order->brandId = brand.brandId;
            order->brandName = brand.brandName;
            insertLookedUpOrder(order);
        });
    // The brand list is deleted when there is no navigation controller to push it onto.
    if (platform::NavigationController *navigation = navigationController())
        navigation->pushViewController(brands, true);
    else
        delete brands;
}

void HLRedeemContainerController::reqForGiftInfoWithGift(const QString &code) {
    hl_showActivity(view());
    lookUps_.own(OVBaseReq::redeemGiftReqForBarCode(
        code, platform::guard(this, [this](bool success, int, const std::optional<HLRedeemGiftItem> &found,
                                           const QString &message) {
            if (!success) {
                lookUpFailed(message);
                return;
            }
            auto gift = std::make_shared<HLRedeemGiftItem>(*found);
            const quint64 type = shownListType();
            // On Change and Chargeback the staff member picks which side the gift belongs to. The
            // spinner is hidden after that alert is shown. Every other tab puts the gift into
            // group 2.
            if (type == Change || type == Chargeback) {
                displayChooseTypeAlertCtl(gift);
                hl_hideHUD(view());
                return;
            }
            insertGiftAskingIfListed(gift, 2);
        })));
}

// A gift the list already has may be a second piece or a second read of the same one: the staff
// member says which.
void HLRedeemContainerController::insertGiftAskingIfListed(const HLRedeemGiftRef &gift, quint64 groupType) {
    HLRedeemListController *list = currentDisplayCtl();
    // With no shown list the gift is dropped, and only the spinner and scanner are reset.
    if (!list) {
        hl_hideHUD(view());
        delayRestartScanner();
        return;
    }
    if (!list->existGift(gift, groupType)) {
        list->insertGiftItem(gift, groupType);
        hl_hideHUD(view());
        delayRestartScanner();
        return;
    }
    auto *alert = new OVAlertView(
        u"该礼品已有，您是继续录入还是误扫？"_s, QString(),
        platform::guard(this,
                        [this, gift, groupType, list = QPointer(list)](OVAlertView *, bool, qint64 index) {
                            if (index == 1 && list) list->insertGiftItem(gift, groupType);
                            hl_hideHUD(view());
                            delayRestartScanner();
                        }),
        u"取消"_s, {u"继续录入"_s});
    alert->show();
}

void HLRedeemContainerController::reqForJieJiangDataWithScanResult(const QString &text) {
    // Empty text means a refresh with no scan behind it. It shows no spinner, restarts no scanner
    // and dispatches nothing afterwards.
    if (!text.isEmpty()) hl_showActivity(view());
    // A pending announce-list request is cancelled, so only the latest reply fills the list.
    if (fireReq_) fireReq_->cancel();
    fireReq_ = listOwner(text).own(OVBaseReq::redeemAnnounceListReqWithParamer(
        jieJiangParamer_,
        platform::guard(
            this, [this, text](bool success, const QList<HLRedeemOrderItem> &orders, const QString &message) {
                if (!success) {
                    if (!text.isEmpty()) hl_hideHUD(view());
                    showNotice(message);
                    if (!text.isEmpty()) delayRestartScanner();
                    return;
                }
                HLRedeemTicketItem ticket;
                // The ticket shown is built from the num parameter only. The reply gives no
                // ticket.
                ticket.ticketNum = jieJiangParamer_.value(u"num"_s).toString();
                if (HLRedeemListController *list = listCtl(JieJiang)) {
                    list->configTicketItem(ticket);
                    for (const HLRedeemOrderItem &order : orders)
                        list->insertOrderItem(std::make_shared<HLRedeemOrderItem>(order));
                }
                // With the list filled, the scanned code then goes through the normal dispatch
                // against it.
                if (!text.isEmpty()) checkScanResult(text);
            })));
}

// ---- Prompts

void HLRedeemContainerController::showAlert(platform::CustomAlertController *alert) {
    // Only one alert is up at a time. The previous one is dismissed without animation before the
    // new one is presented.
    if (commonAlertCtl_) commonAlertCtl_->dismissViewController(false);
    setHl_automaticallySetModalPresentationStyle(alert, false);
    alert->setModalPresentationStyle(platform::ModalPresentationStyle::Custom);
    presentViewController(alert, true);
    commonAlertCtl_ = alert;
    // The scan gate stays closed while an alert is up. closeAlert reopens it.
    enalbeScanRusultForAlert_ = false;
}

void HLRedeemContainerController::closeAlert() {
    if (commonAlertCtl_) commonAlertCtl_->dismissViewController(true);
    // The gate reopens even when no alert was up.
    enalbeScanRusultForAlert_ = true;
}

void HLRedeemContainerController::displayChooseTypeAlertCtl(const HLRedeemGiftRef &gift) {
    if (!gift) return;
    currentGiftItem_ = gift;
    const bool change = shownListType() == Change;
    // The gift's name is the server's text, shown as it is.
    const platform::AttributedString question(u"当前扫描的是"_s + gift->giftName + u"\n请选择礼品类别"_s,
                                              {.font = platform::Font::system(17), .lineSpacing = 5});
    showAlert(OVAlertFactory::giftChooseStyleWithTitle(
        question, change ? u"需更换的礼品"_s : u"原礼品"_s, change ? u"更换后的礼品"_s : u"新礼品"_s, this,
        [this] { alertLeftClick(); }, [this] { alertRightClick(); }, [this] { alertCancelClick(); }));
}

void HLRedeemContainerController::alertLeftClick() {
    closeAlert();
    const quint64 type = shownListType();
    // Change maps to group 6 and Chargeback to group 10. The right button maps to 7 and 11. These
    // are the group pairs commitParams sends for list types 2 and 5. Any other tab gets no group.
    giftKindChosen(type == Change       ? std::optional<quint64>(6)
                   : type == Chargeback ? std::optional<quint64>(10)
                                        : std::nullopt);
}

void HLRedeemContainerController::alertRightClick() {
    closeAlert();
    const quint64 type = shownListType();
    giftKindChosen(type == Change       ? std::optional<quint64>(7)
                   : type == Chargeback ? std::optional<quint64>(11)
                                        : std::nullopt);
}

void HLRedeemContainerController::alertCancelClick() {
    closeAlert();
    delayRestartScanner();
}

void HLRedeemContainerController::giftKindChosen(std::optional<quint64> groupType) {
    if (!groupType || !currentGiftItem_) {
        // No group for this tab: the scanner must not stay shut.
        delayRestartScanner();
        return;
    }
    insertGiftAskingIfListed(currentGiftItem_, *groupType);
}

void HLRedeemContainerController::displayUpdateInfoAlert() {
    auto *note = new HLInputAlertController;
    // Each stored note is converted to text before it is handed over.
    for (const QJsonValue &text : duijiangNoteList) note->duijiangNoteList.append(platform::textValue(text));
    note->fairIds = fairIds_;
    note->ticketNum = currentTicketItem_ ? currentTicketItem_->ticketNum : QString();
    // The note screen is presented over this one without animation.
    presentViewController(note, false);
}
