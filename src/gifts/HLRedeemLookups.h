#pragma once

#include "gifts/HLRedeemGroupItem.h"
#include "gifts/HLRedeemScreenSide.h"
#include "gifts/HLRedeemTicketItem.h"
#include "platform/net/RequestOwner.h"

#include <QObject>
#include <QVariantMap>
#include <optional>

// The redemption screen's calls for a code and the prompts around them: the fairs and the announce list
// a code may need first, a ticket by number or phone (made when the staff member says so), the IOU gifts,
// an order (with its brand when it has none), a gift (with its kind on the change and cancelled-order
// tabs, and a question when it is listed already).
class HLRedeemLookups : public QObject {
public:
    struct Screen : HLRedeemScreenSide {
        // Looks a code up once the fairs or the announce list it needed have come.
        std::function<void(const QString &code)> dispatch;
        // Takes codes again 2 s later.
        std::function<void()> rearm;
        // Asks the amounts of an order the server flags as open.
        std::function<void(const HLRedeemOrderRef &)> askAmounts;
        // A ticket was made from a phone number and is on show.
        std::function<void()> ticketMadeFromPhone;
    };

    // announceParams: the "num" and "order_num" of the announce list (announce mode only).
    HLRedeemLookups(Screen screen, const QVariantMap &announceParams);

    // A call for a code is out: its answer goes to the list on show and belongs in that list's commit.
    bool lookUpOut() const { return lookUps_.runningCount() > 0; }
    // That call is for this very code.
    bool isLookingUp(const QString &code) const { return lookUpOut() && code == code_; }
    // The code taken now: while its calls are out, the same code read or typed again is the same piece.
    void take(const QString &code) { code_ = code; }

    const QString &fairIds() const { return fairIds_; }
    const std::optional<HLRedeemTicketItem> &currentTicketItem() const { return currentTicketItem_; }

    void reqForFairListWithScanResult(const QString &text);
    void reqForJieJiangDataWithScanResult(const QString &text);
    void reqForTicketInfoWithNum(const QString &num, bool isPhone);
    void reqForAutoCreateTicketByPhone(const QString &phone);
    void reqForIOUGifts(const HLRedeemTicketItem &ticket);
    void updateTicketInfo(const HLRedeemTicketItem &ticket);
    void reqForOrderInfoWithTicket(const QString &num);
    void reqForGiftInfoWithGift(const QString &code);

    void displayChooseTypeAlertCtl(const HLRedeemGiftRef &gift);
    void alertLeftClick();
    void alertRightClick();
    void alertCancelClick();

private:
    quint64 shownListType() const;
    void showNotice(const QString &text);
    void lookUpFailed(const QString &message);
    void listFailed(const QString &code, const QString &why);
    // A fair or announce list asked for a code is the first step of that code's look-up.
    platform::net::RequestOwner &listOwner(const QString &code) { return code.isEmpty() ? requests_ : lookUps_; }
    void askBeforeCreatingTicket(const QString &phone);
    void insertLookedUpOrder(const HLRedeemOrderRef &order);
    void pushBrandList(const HLRedeemOrderRef &order);
    void insertGiftAskingIfListed(const HLRedeemGiftRef &gift, quint64 groupType);
    void giftKindChosen(bool isNewGift);

    Screen screen_;
    QVariantMap announceParams_;
    QString fairIds_;
    QString code_;
    // The fair or announce list out: a newer one takes its place.
    platform::net::TaskPtr fireReq_;
    std::optional<HLRedeemTicketItem> currentTicketItem_;
    HLRedeemGiftRef currentGiftItem_;

    // Last, so the calls still out are cancelled before anything they would touch goes. The calls for a
    // code are held apart: the screen is busy exactly while one of them runs, whichever way it ends.
    platform::net::RequestOwner requests_{this};
    platform::net::RequestOwner lookUps_{this};
};
