#pragma once

#include "platform/foundation/SubmitGuard.h"
#include "platform/net/RequestOwner.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "visits/OVWinInfo.h"

#include <QPointer>

class OVVisitSubInfoItemView;
class OVVisitUserInfoView;
class PlaceholderTextView;
namespace platform {
class Button;
class Label;
class ScrollView;
class Switch;
}  // namespace platform

// "回访中奖数据": calls prize winners back one at a time. The result, the note and whether the SMS goes
// are submitted, then the next random winner of the same fair takes the screen.
class OVVisitWinDataController : public platform::ViewController, public platform::TextFieldDelegate {
    Q_OBJECT
public:
    explicit OVVisitWinDataController(const OVWinInfo &winInfo, QObject *parent = nullptr);

    OVWinInfo winInfo;

    QPointer<platform::ScrollView> scrollView;
    QPointer<platform::View> contentView;
    QPointer<OVVisitUserInfoView> visitUserInfoView;
    QPointer<OVVisitSubInfoItemView> arrivalView;
    QPointer<OVVisitSubInfoItemView> hasOrderView;
    QPointer<OVVisitSubInfoItemView> giftView;
    QPointer<platform::TextField> resultfield;
    QPointer<PlaceholderTextView> remarkView;
    QPointer<platform::View> smsBox;
    QPointer<platform::Label> smsLabel;
    QPointer<platform::Switch> sendMsgSwitch;
    QPointer<platform::Button> commitButton;

    void configUIDisplay();
    void makePhoneCall();
    void commitButtonClicked();
    void commitVisitResult();
    void randomNextVisitWinInfo();

    bool textFieldShouldBeginEditing(platform::TextField *field) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void setupViews();
    platform::View *setupSubmitBar();
    void setupScroller(platform::View *bar);
    void setupVisitRows();
    void setupResultRows();
    void setupSmsBox();
    void layoutContent();
    // "提交" files one result and draws the next winner before it opens again.
    platform::SubmitGuard committing_;
    platform::net::RequestOwner requests_{this};
};
