#pragma once

#include "OVBaseKit/OVBaseNetWork/OVReqUti/PXNetWorking.h"
#include "gifts/HLRedeemCodeDispatch.h"
#include "gifts/HLRedeemGroupItem.h"
#include "gifts/HLRedeemListCtlDelegate.h"
#include "gifts/HLRedeemTicketItem.h"
#include "platform/foundation/SubmitGuard.h"
#include "platform/media/HapticImpact.h"
#include "platform/scan/HeldCodeFilter.h"
#include "platform/ui/CustomAlertController.h"
#include "platform/ui/ViewController.h"
#include "uikit/HLTextField.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

namespace platform {
class Button;
class Label;
class View;
}  // namespace platform
namespace platform::scan {
class CodeReader;
class ScanOverlayView;
}  // namespace platform::scan
class HLPagedContainerView;
class HLRedeemListController;
class HLTabTitleBar;

// The prize-redemption screen: a camera scanner over a code field and one redemption list per
// operation. Each scanned or typed code is checked, looked up on the server and handed to the list on
// show; in announce mode (揭奖) one list holds the orders of a finished redemption.
class HLRedeemContainerController : public platform::ViewController,
                                    public HLTextFieldDelegate,
                                    public HLRedeemListCtlDelegate {
    Q_OBJECT
public:
    enum CtlType : quint64 { Ordinary = 0, Announce = 1 };

    explicit HLRedeemContainerController(QObject *parent = nullptr);
    // Announce mode: jieJiangParamer carries the "num" and "order_num" of the announce list.
    HLRedeemContainerController(quint64 ctlType, const QVariantMap &jieJiangParamer, QObject *parent = nullptr);
    ~HLRedeemContainerController() override;

    quint64 redeemCtlType = Ordinary;
    QVariantMap jieJiangParamer;
    // From the scene reply: 1 asks for a traffic-source note once a ticket is made from a phone number.
    int duijiangNoteState = 0;
    QJsonArray duijiangNoteList;

    QStringList titles;
    HLTabTitleBar *categoryView() const { return categoryView_; }
    HLPagedContainerView *listContainerView = nullptr;
    QPointer<HLRedeemListController> redeemCtl, refuseCtl, changeCtl, iOUCtl, changeIOUCtl, chargebackCtl,
        jieJiangCtl;
    QPointer<HLTextField> searchTextField;
    double scannerHeight = 0;
    QPointer<platform::View> cameraPreView;
    QPointer<platform::scan::ScanOverlayView> qRScanView;
    QPointer<platform::scan::CodeReader> barcodeReader;
    QPointer<platform::Button> backButton;
    QPointer<platform::Button> flashButton;
    QPointer<platform::Label> flashTipLabel;
    std::unique_ptr<platform::media::HapticImpact> impactHeavy;
    bool preIdleTimerDisabled = false;
    int preStatusBarStyle = 0;
    // The scan gate: NO while one of the screen's alerts is up / from an accepted scan to its re-arm.
    bool enalbeScanRusultForAlert = true;
    bool enalbeScanRusultForDelay = true;
    QString fairIds;
    PXNetWorking::Task fireReq;

    std::optional<HLRedeemTicketItem> currentTicketItem;
    HLRedeemOrderRef currentOrderItem;
    HLRedeemGiftRef currentGiftItem;
    QPointer<platform::CustomAlertController> commonAlertCtl;
    platform::CustomAlertController *currentAlert() const { return commonAlertCtl; }
    quint64 alertDisplayType = 0;
    QVariantMap listCommitBackParamer;

    // The list of the tab on show; nullptr before its page exists.
    HLRedeemListController *currentDisplayCtl() const;
    // A list's commit is out: the scanner, the code field and the tabs take nothing until its reply.
    bool commitOut() const;
    HLRedeemCodeDispatch::State dispatchState() const;

    // Codes.
    void handBarcodeResult(const QString &text);
    void checkScanResult(const QString &text);
    void reqForFairListWithScanResult(const QString &text);
    void delayRestartScanner();
    void startScanning();
    void stopScanning();
    void flashClicked();
    void navLeftClick();

    // Look-ups.
    void reqForTicketInfoWithNum(const QString &num, bool isPhone);
    void reqForAutoCreateTicketByPhone(const QString &phone);
    void reqForIOUGifts(const HLRedeemTicketItem &ticket);
    void updateTicketInfo(const HLRedeemTicketItem &ticket);
    void reqForOrderInfoWithTicket(const QString &num);
    void reqForGiftInfoWithGift(const QString &code);
    void reqForJieJiangDataWithScanResult(const QString &text);

    // Prompts.
    void displayChooseTypeAlertCtl();
    void displayUpdateInfoAlert();
    void alertCancelClick();
    void alertLeftClick();
    void alertRightClick();
    void doneAlertLeftClick();
    void doneAlertRightClick();

    // The amounts of an order the server flags as open.
    void displayInputMoneyAlertCtlWithOrder(const HLRedeemOrderRef &order);
    void clickKnowBtn();
    void clickUnKnowBtn();
    void inputAlertRightClick();
    void inputAlertCloseClick();
    void reqForSetOrderPrice();
    QPointer<HLTextField> payInputTextField;
    QPointer<HLTextField> orderInputTextField;
    QPointer<platform::Button> orderInputRightBtn;
    QPointer<platform::Button> knowBtn;
    QPointer<platform::Button> unKnowBtn;
    QPointer<platform::Button> inputAlertCloseBtn;

    // The code field.
    bool hl_textFieldShouldReturn(HLTextField *field) override;
    void hl_textFieldTextChange(HLTextField *field) override;

    // What the lists ask.
    QString currentFireIds() override;
    void shouldPopWithAccessDisable() override;
    void shouldDisplaySuccessAlertCtl(quint64 alertType, const QVariantMap &backParamer) override;
    platform::NavigationController *fetchCurrentNavCtl() override;
    void shouldStopScanner() override { stopScanning(); }
    void shouldStartScanner() override { startScanning(); }

    int preferredStatusBarStyle() const override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    // success is the parser's state; code tells refusals apart.
    using Reply = std::function<void(bool success, int code, const QJsonValue &data, const QString &message)>;

    void commonInit();
    void setupScanner();
    void setupViews();
    void createCodeStrip();
    void createTabs();
    void createNavBtn();
    void createFlashButton();
    void startScan();
    void showCameraDeniedAlert();
    platform::ViewController *makeList(int index);
    bool shouldSelectTab(int index);
    void selectTab(int index);
    void lookUp(const QString &method, QVariantMap params, Reply reply, bool withHUD = true);
    void lookUpFailed(const QString &message);
    void showNotice(const QString &text);
    void resEnableScanner();
    void dispatchLookUp(const HLRedeemCodeDispatch &dispatch, const QString &code);
    void askBeforeReplacingTicket(std::function<void()> lookUp);
    void askBeforeCreatingTicket(const QString &phone);
    void insertLookedUpOrder(const HLRedeemOrderRef &order);
    void pushBrandList(const HLRedeemOrderRef &order);
    void insertGiftAskingIfListed(const HLRedeemGiftRef &gift, quint64 groupType);
    void giftKindChosen(std::optional<quint64> groupType);
    void showAlert(platform::CustomAlertController *alert);
    void closeAlert();
    void configInputAlertEnable();

    HLTabTitleBar *categoryView_ = nullptr;
    // Owner of the pending re-arm alone, so cancelling it leaves the screen's other delayed calls be.
    QObject *rearm_ = nullptr;
    bool cameraDeniedPending_ = false;
    bool appeared_ = false;
    platform::scan::HeldCodeFilter heldCode_;
    platform::SubmitGuard pricing_;
};
