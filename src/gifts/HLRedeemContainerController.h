#pragma once

#include "gifts/HLRedeemGroupItem.h"
#include "gifts/HLRedeemTicketItem.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/CustomAlertController.h"
#include "platform/ui/ViewController.h"

#include "uikit/HLTextField.h"

#include <QJsonArray>
#include <QPointer>
#include <optional>

namespace platform {
class Button;
}

// The prize-redemption screen (stand-in: its alerts and their actions; the scan flows that raise
// them come with the screen itself).
class HLRedeemContainerController : public platform::ViewController, public HLTextFieldDelegate {
    Q_OBJECT
public:
    explicit HLRedeemContainerController(QObject *parent = nullptr);

    // From the scene reply: 1 asks for a traffic-source note once a ticket is found by phone number.
    int duijiangNoteState = 0;
    QJsonArray duijiangNoteList;

    // The scan gate's alert flag: NO while one of the screen's alerts is up.
    bool enalbeScanRusultForAlert = true;
    platform::CustomAlertController *currentAlert() const { return alert_; }

    // Which gift a scanned gift code stands for.
    void showGiftChooseAlert(const platform::AttributedString &title, const QString &leftTitle,
                             const QString &rightTitle);
    // A finished redemption ("兑奖成功", "返回首页", "继续兑奖").
    void showRedeemDoneAlert(const QString &title);
    // The reminder to announce awards ("是否揭奖", "返回首页", "去揭奖").
    void showRedeemRemindAlert();

    void alertCancelClick();
    void alertLeftClick();
    void alertRightClick();
    void doneAlertLeftClick();
    void doneAlertRightClick();

    // The amounts of an order the server flags as open.
    void displayInputMoneyAlertCtlWithOrder(const HLRedeemOrderRef &order);
    void clickKnowBtn();
    void clickUnKnowBtn();
    void hl_textFieldTextChange(HLTextField *field) override;
    void inputAlertRightClick();
    void inputAlertCloseClick();
    void reqForSetOrderPrice();

    HLRedeemOrderRef currentOrderItem;
    std::optional<HLRedeemTicketItem> currentTicketItem;
    QPointer<HLTextField> payInputTextField;
    QPointer<HLTextField> orderInputTextField;
    QPointer<platform::Button> orderInputRightBtn;
    QPointer<platform::Button> knowBtn;
    QPointer<platform::Button> unKnowBtn;
    QPointer<platform::Button> inputAlertCloseBtn;

protected:
    void viewDidLoad() override;

private:
    void showAlert(platform::CustomAlertController *alert);
    void closeAlert();

    void configInputAlertEnable();

    QPointer<platform::CustomAlertController> alert_;
};
