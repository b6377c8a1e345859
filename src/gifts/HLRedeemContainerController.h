#pragma once

#include "gifts/HLRedeemAlertSlot.h"
#include "gifts/HLRedeemGroupItem.h"
#include "gifts/HLRedeemListCtlDelegate.h"
#include "gifts/HLRedeemTicketItem.h"
#include "platform/ui/CustomAlertController.h"
#include "platform/ui/ViewController.h"
#include "uikit/HLTextField.h"

#include <QJsonArray>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace platform {
class Button;
class Label;
}  // namespace platform
namespace platform::scan {
class CodeReader;
class ScanOverlayView;
}  // namespace platform::scan
class HLPagedContainerView;
class HLRedeemCommitAlerts;
class HLRedeemListController;
class HLRedeemLookups;
class HLRedeemScanner;
class HLTabTitleBar;

// The prize-redemption screen: a camera scanner over a code field and one redemption list per
// operation. Each scanned or typed code is checked, looked up on the server and handed to the list on
// show; in announce mode (揭奖) one list holds the orders of a finished redemption.
//
// The screen and its tabs live here, the dispatch of a code in +Codes. Its parts are classes of their own
// that reach it through what it hands them: the camera and the scan gate (HLRedeemScanner), the calls for a
// code and their prompts (HLRedeemLookups), and the alerts around a commit with the order amounts
// (HLRedeemCommitAlerts).
class HLRedeemContainerController : public platform::ViewController,
                                    public HLTextFieldDelegate,
                                    public HLRedeemListCtlDelegate {
    Q_OBJECT
public:
    enum CtlType : quint64 { Ordinary = 0, Announce = 1 };

    explicit HLRedeemContainerController(QObject *parent = nullptr);
    // Announce mode: jieJiangParamer carries the "num" and "order_num" of the announce list.
    HLRedeemContainerController(quint64 ctlType, const QVariantMap &jieJiangParamer,
                                QObject *parent = nullptr);
    ~HLRedeemContainerController() override;

    // Set by the home screen before the push, from its scene reply: 1 asks for a traffic-source note once
    // a ticket is made from a phone number, with these texts to choose from.
    int duijiangNoteState = 0;
    QJsonArray duijiangNoteList;

    quint64 redeemCtlType() const { return redeemCtlType_; }
    // The fairs open for redemption, joined by ","; empty until the fair list came.
    const QString &fairIds() const;
    const std::optional<HLRedeemTicketItem> &currentTicketItem() const;
    const HLRedeemOrderRef &currentOrderItem() const;
    // The "num" and "order_num" of the last commit that asked for an announcement.
    const QVariantMap &listCommitBackParamer() const;
    // The scan gate: false while one of the screen's alerts is up / from an accepted scan to its re-arm.
    bool enalbeScanRusultForAlert() const { return alerts_.acceptsScans(); }
    bool enalbeScanRusultForDelay() const;

    // The list of a list type (0 兑奖 ... 5 退单, 6 揭奖); nullptr before its page exists.
    HLRedeemListController *listCtl(quint64 listType) const;
    // The list of the tab on show; nullptr before its page exists.
    HLRedeemListController *currentDisplayCtl() const;
    // The custom alert on show (gift kind, order amounts, done alert or announce question).
    platform::CustomAlertController *currentAlert() const { return alerts_.current(); }

    // The screen's parts, as the staff member sees them.
    const QStringList &titles() const { return titles_; }
    HLTabTitleBar *categoryView() const { return categoryView_; }
    HLPagedContainerView *listContainerView() const { return listContainerView_; }
    HLTextField *searchTextField() const { return searchTextField_; }
    double scannerHeight() const;
    platform::scan::ScanOverlayView *qRScanView() const;
    platform::scan::CodeReader *barcodeReader() const;
    platform::Button *backButton() const;
    platform::Button *flashButton() const;
    platform::Label *flashTipLabel() const;
    // The order-amount alert's controls; null while it is not up.
    HLTextField *payInputTextField() const;
    HLTextField *orderInputTextField() const;
    platform::Button *orderInputRightBtn() const;
    platform::Button *knowBtn() const;
    platform::Button *unKnowBtn() const;
    // The alerts around a commit, with the way out of a refused amount card.
    HLRedeemCommitAlerts &commitAlerts() const { return *commit_; }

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

    // Prompts: the kind of a scanned gift, the traffic-source note.
    void displayChooseTypeAlertCtl(const HLRedeemGiftRef &gift);
    void displayUpdateInfoAlert();
    void alertCancelClick();
    void alertLeftClick();
    void alertRightClick();

    // After a commit.
    void doneAlertLeftClick();
    void doneAlertRightClick();

    // The amounts of an order the server flags as open.
    void displayInputMoneyAlertCtlWithOrder(const HLRedeemOrderRef &order);
    void clickKnowBtn();
    void clickUnKnowBtn();
    void inputAlertRightClick();
    void reqForSetOrderPrice();

    // The code field and the amount fields.
    bool hl_textFieldShouldReturn(HLTextField *field) override;
    void hl_textFieldTextChange(HLTextField *field) override;

    // What the lists ask.
    QString currentFireIds() override;
    void shouldPopWithAccessDisable() override;
    void shouldDisplaySuccessAlertCtl(quint64 alertType, const QVariantMap &backParamer) override;
    platform::NavigationController *fetchCurrentNavCtl() override;
    void shouldStopScanner() override { stopScanning(); }
    void shouldStartScanner() override { startScanning(); }
    bool shouldHoldCommit() override { return busy(); }

    int preferredStatusBarStyle() const override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    // The screen and its tabs.
    void commonInit();
    void setupViews();
    void createCodeStrip();
    void createTabs();
    void createNavBtn();
    void createParts();
    platform::ViewController *makeList(int index);
    bool shouldSelectTab(int index);
    void selectTab(int index);
    // Emptying a list that holds a ticket (a tab change, a new ticket) waits for 确定; 取消 runs declined.
    void askBeforeClearing(std::function<void()> confirmed, std::function<void()> declined = {});
    // A call for a code is out, or a list's commit: the scanner, the code field, the tabs and the
    // commit take nothing until the reply.
    bool busy() const;

    quint64 redeemCtlType_ = Ordinary;
    QVariantMap jieJiangParamer_;
    QStringList titles_;
    HLTabTitleBar *categoryView_ = nullptr;
    HLPagedContainerView *listContainerView_ = nullptr;
    std::array<QPointer<HLRedeemListController>, 7> lists_;  // by list type
    QPointer<platform::View> codeStrip_;
    QPointer<HLTextField> searchTextField_;
    QPointer<platform::Button> backButton_;

    HLRedeemAlertSlot alerts_{this};

    // Last, so the parts' calls still out are cancelled before anything they would touch goes.
    std::unique_ptr<HLRedeemScanner> scanner_;
    std::unique_ptr<HLRedeemCommitAlerts> commit_;
    std::unique_ptr<HLRedeemLookups> lookups_;
};
