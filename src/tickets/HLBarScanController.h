#pragma once

#include "platform/media/SystemSound.h"
#include "tickets/HLBaseBarScanController.h"
#include "tickets/OVCheckTicketResultModel.h"
#include "tickets/OVTicketEntrance.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class OVCarmenTipView;
class OVCheckTicketResultVC;
class OVGiftInputPhoneView;
class OVRefundDepositTipView;

// The one code scanner of the app. Its opener sets a scan type that decides what a read code does: hand it
// back, open the new-customer form, check it at a gate, or look up gifts, balances and welfare vouchers.
// After each code the scanner stays blocked until the route is done with it, then waits 0.5 s more.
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
    // The result screen of the last successful homeowner check, while it lives.
    QPointer<OVCheckTicketResultVC> checkTicketCtl;

    platform::Button *blueScanButton = nullptr;  // card gate only
    platform::Button *torchButton = nullptr;
    platform::Button *inputPhoneButton = nullptr;  // gift types only
    platform::View *bottomView = nullptr;

    // The router: every code that passed the gate arrives here.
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

    // Gift, balance and welfare routes; until they are built each only re-arms the scanner.
    void loadGiftsForCode(const QString &code, const QString &verifyCode);
    void tickRefund(const QString &ticketNumber, bool turn);
    void welfareCheck(const QString &code);

    static void playSystemSoundWithID(platform::media::SoundId soundId);
    static platform::media::SoundId getBeepSoundID();
    static platform::media::SoundId getMismatchSoundID();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void baseBarCreateNavView() override;
    void baseBarCreateBottomView() override;
    void baseBarCodeScanFinish(const QString &text) override;

private:
    OVCarmenTipView *carmenTip();
    OVRefundDepositTipView *refundTip();
    void showCarmenTip(const QString &message, const QString &ticketNumber);
    void pushResult(const std::shared_ptr<OVCheckTicketResultModel> &ticket, bool keep);
};
