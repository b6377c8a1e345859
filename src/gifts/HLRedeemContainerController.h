#pragma once

#include "platform/ui/AttributedString.h"
#include "platform/ui/CustomAlertController.h"
#include "platform/ui/ViewController.h"

#include <QJsonArray>
#include <QPointer>

// The prize-redemption screen (stand-in: its alerts and their actions; the scan flows that raise
// them come with the screen itself).
class HLRedeemContainerController : public platform::ViewController {
    Q_OBJECT
public:
    explicit HLRedeemContainerController(QObject *parent = nullptr);

    // From the scene reply: 1 asks for a traffic-source note once a ticket is found by phone number.
    int duijiangNoteState = 0;
    QJsonArray duijiangNoteList;

    // While an alert is up, scan results are ignored.
    bool ignoresScanResults() const { return ignoresScanResults_; }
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

protected:
    void viewDidLoad() override;

private:
    void showAlert(platform::CustomAlertController *alert);
    void closeAlert();

    QPointer<platform::CustomAlertController> alert_;
    bool ignoresScanResults_ = false;
};
