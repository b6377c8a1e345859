#pragma once

#include "platform/media/SystemSound.h"
#include "tickets/HLBarScanRouter.h"
#include "tickets/HLBaseBarScanController.h"
#include "tickets/OVTicketEntrance.h"
#include "tickets/ScanHubGates.h"
#include "tickets/ScanHubGifts.h"
#include "tickets/ScanHubTurnCash.h"
#include "tickets/ScanHubWelfare.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

// The one code scanner of the app. Its opener sets a scan type that decides what a read code does: hand it
// back, open the new-customer form, check it at a gate, or look up gifts, balances and welfare vouchers.
// After each code the scanner stays blocked until the route is done with it, then waits 0.5 s more. The
// hub keeps the routes that leave it (+HandBack); the gates, the gift panels, the balance to cash and the
// welfare route are parts of their own that reach the hub through a ScanHubLink.
class HLBarScanController : public HLBaseBarScanController {
    Q_OBJECT
public:
    explicit HLBarScanController(QObject *parent = nullptr);
    ~HLBarScanController() override;

    // The scan type's number (ScanType); any number without a route of its own hands the text back.
    qint64 codeScanFromType = scanTypeCode(ScanType::HandBack);
    // Called with a read text for scan types without a route of their own, before the scanner closes.
    std::function<void(const QString &text)> scanFinishBlock;
    // The gate chosen for a gate check; absent when the fair has no gate.
    std::optional<OVTicketEntrance> ticketEntrance;

    OVCarmenTipView *carmenTipView() const { return gates_.carmenTipView(); }
    OVRefundDepositTipView *refundTipView() const { return gates_.refundTipView(); }
    OVGiftInputPhoneView *giftInputView() const { return gifts_.giftInputView(); }
    OVGiftMultiSelectView *multiSelectView() const { return gifts_.multiSelectView(); }
    OVTurnCashTipView *turnCashTipView() const { return turnCash_.turnCashTipView(); }
    const HLWelfareItem &welfareItem() const { return welfare_.welfareItem(); }
    OVCheckTicketResultVC *checkTicketCtl() const { return gates_.checkTicketCtl(); }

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
    void inputPhoneClicked() { gifts_.showPhonePanel(); }

    // Gate routes.
    void checkTicketReq(const QString &ticketNumber, const QString &barCode, bool refund) {
        gates_.checkTicketReq(ticketNumber, barCode, refund);
    }
    void refundDeposit(const std::shared_ptr<OVCheckTicketResultModel> &ticket, const QString &barCode,
                       bool refund) {
        gates_.refundDeposit(ticket, barCode, refund);
    }
    void carmenChectStatusForBarcode(const QString &barcode) { gates_.carmenChectStatusForBarcode(barcode); }
    void checkSellerExhibitorCode(const QString &code) { gates_.checkSellerExhibitorCode(code); }
    void didReceiveDepositBackNoti(const QVariant &object) { gates_.didReceiveDepositBackNoti(object); }

    // Gift routes: a scanned gift code, or the phone panel's phone number with the SMS code typed in.
    void loadGiftsForCode(const QString &code, const QString &verifyCode) {
        gifts_.loadGiftsForCode(code, verifyCode);
    }
    void sendCodeForPhone(const QString &phone) { gifts_.sendCodeForPhone(phone); }
    void distributeGift(const std::shared_ptr<OVGiftItem> &gift, const QString &sourceBarCode) {
        gifts_.distributeGift(gift, sourceBarCode);
    }
    void closeGiftDistribution() { gifts_.closeGiftDistribution(); }
    // Balance to cash: turn NO looks the balance up, YES pays it out.
    void tickRefund(const QString &ticketNumber, bool turn) { turnCash_.tickRefund(ticketNumber, turn); }
    // Welfare vouchers: a coupon or gift voucher is verified here, a cash-back voucher on its form.
    void welfareCheck(const QString &code) { welfare_.welfareCheck(code); }
    void clickWelfareCancelBtn() { welfare_.clickWelfareCancelBtn(); }
    void clickWelfareConfirmBtn() { welfare_.clickWelfareConfirmBtn(); }
    // Drops the balance panel when there is one, and re-arms the scanner in any case.
    void removeTurnCashTipView() { turnCash_.removeTurnCashTipView(); }

    static void playSystemSoundWithID(platform::media::SoundId soundId);
    static platform::media::SoundId getBeepSoundID();
    static platform::media::SoundId getMismatchSoundID();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void baseBarCreateNavView() override;
    void baseBarCreateBottomView() override;
    void baseBarCodeScanFinish(const QString &text) override;
    bool takesCodes() const override { return !gifts_.phonePanelUp(); }

private:
    class Link;

    ScanType scanType() const { return scanTypeFromCode(codeScanFromType); }
    HLBarScanRouter::Routes routes();
    void openWebPage(const QString &address);
    void openNewCustomerForm(const QString &text);
    void handBack(const QString &text);

    // What the parts may ask of the hub; made before them and gone after them.
    std::unique_ptr<Link> link_;
    // Each part cancels its own calls as it goes, before the hub's view does.
    ScanHubGates gates_;
    ScanHubGifts gifts_;
    ScanHubTurnCash turnCash_;
    ScanHubWelfare welfare_;
};
