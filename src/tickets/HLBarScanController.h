#pragma once

#include "platform/foundation/SubmitGuard.h"
#include "platform/media/SystemSound.h"
#include "platform/net/RequestOwner.h"
#include "tickets/HLBarScanRouter.h"
#include "tickets/HLBaseBarScanController.h"
#include "tickets/OVCheckTicketResultModel.h"
#include "tickets/OVTicketEntrance.h"
#include "welfare/HLWelfareItem.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class OVCarmenTipView;
class OVCheckTicketResultVC;
class OVGiftInputPhoneView;
class OVGiftMultiSelectView;
class OVRefundDepositTipView;
class OVTurnCashTipView;
struct OVGiftItem;

// The one code scanner of the app. Its opener sets a scan type that decides what a read code does: hand it
// back, open the new-customer form, check it at a gate, or look up gifts, balances and welfare vouchers.
// After each code the scanner stays blocked until the route is done with it, then waits 0.5 s more. The
// routes live in a file per group: +HandBack (web page, new-customer form, hand-back), +Gates,
// +GiftsAndCash and +Welfare. The calls the hub starts end with it.
class HLBarScanController : public HLBaseBarScanController {
    Q_OBJECT
public:
    explicit HLBarScanController(QObject *parent = nullptr);

    qint64 codeScanFromType = 0;
    // Called with a read text for scan types without a route of their own, before the scanner closes.
    std::function<void(const QString &text)> scanFinishBlock;
    // The gate chosen for a gate check; absent when the fair has no gate.
    std::optional<OVTicketEntrance> ticketEntrance;

    QPointer<OVCarmenTipView> carmenTipView;
    QPointer<OVRefundDepositTipView> refundTipView;
    QPointer<OVGiftInputPhoneView> giftInputView;
    QPointer<OVGiftMultiSelectView> multiSelectView;
    // Made for each balance look-up and dropped when it is done with.
    QPointer<OVTurnCashTipView> turnCashTipView;
    // The voucher of the last welfare code looked up.
    HLWelfareItem welfareItem;
    // The result screen of the last successful homeowner check, while it lives.
    QPointer<OVCheckTicketResultVC> checkTicketCtl;

    platform::Button *blueScanButton = nullptr;  // card gate only
    platform::Button *torchButton = nullptr;
    platform::Button *inputPhoneButton = nullptr;  // gift types only
    platform::View *bottomView = nullptr;

    // The router: every code that passed the gate arrives here and takes one route.
    void didFinishScan(const QString &text);
    // The top bar's back button: closes the scanner and hands nothing back.
    void clickNavLeftBtn();
    // The card gate's "蓝牙扫码": a scanner gun types the codes instead of the camera reading them.
    void clickBlueScanBtn();
    void torchSwitch();
    void inputPhoneClicked();

    // Gate routes.
    void checkTicketReq(const QString &ticketNumber, const QString &barCode, bool refund);
    void refundDeposit(const std::shared_ptr<OVCheckTicketResultModel> &ticket, const QString &barCode,
                       bool refund);
    void carmenChectStatusForBarcode(const QString &barcode);
    void checkSellerExhibitorCode(const QString &code);
    void didReceiveDepositBackNoti(const QVariant &object);

    // Gift routes: a scanned gift code, or the phone panel's phone number with the SMS code typed in.
    void loadGiftsForCode(const QString &code, const QString &verifyCode);
    void sendCodeForPhone(const QString &phone);
    void distributeGift(const std::shared_ptr<OVGiftItem> &gift, const QString &sourceBarCode);
    void closeGiftDistribution();
    // Balance to cash: turn NO looks the balance up, YES pays it out.
    void tickRefund(const QString &ticketNumber, bool turn);
    // Welfare vouchers: a coupon or gift voucher is verified here, a cash-back voucher on its form.
    void welfareCheck(const QString &code);
    void clickWelfareCancelBtn();
    void clickWelfareConfirmBtn();
    // Drops the balance panel when there is one, and re-arms the scanner in any case.
    void removeTurnCashTipView();

    static void playSystemSoundWithID(platform::media::SoundId soundId);
    static platform::media::SoundId getBeepSoundID();
    static platform::media::SoundId getMismatchSoundID();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void baseBarCreateNavView() override;
    void baseBarCreateBottomView() override;
    void baseBarCodeScanFinish(const QString &text) override;
    bool takesCodes() const override;

private:
    HLBarScanRouter::Routes routes();
    void openWebPage(const QString &address);
    void openNewCustomerForm(const QString &text);
    void handBack(const QString &text);
    OVCarmenTipView *carmenTip();
    OVRefundDepositTipView *refundTip();
    OVGiftInputPhoneView *giftInput();
    OVGiftMultiSelectView *giftList();
    OVTurnCashTipView *turnCashTip();
    void hideGiftInput();
    void showWelfareConfirmation();
    void openWelfareForm();
    void showCarmenTip(const QString &message, const QString &ticketNumber);
    void pushResult(const std::shared_ptr<OVCheckTicketResultModel> &ticket, bool keep);

    // One request out per action that changes the server.
    platform::SubmitGuard smsSending_;
    platform::SubmitGuard verifying_;
    platform::net::RequestOwner requests_;
};
