#pragma once

#include "account/OVLoginBaseVC.h"
#include "account/OVVerifyCodeVCDelegate.h"
#include "platform/foundation/Scheduler.h"
#include "platform/foundation/SubmitGuard.h"
#include "platform/net/RequestOwner.h"

#include <QHash>
#include <QString>

class OVLoginCountInputView;

namespace platform {
class Button;
}

// The first step of signing in: account and password, checked here, then an SMS code is asked for
// (or one asked for less than a minute ago is reused) and the SMS code screen takes over.
class OVLoginVC : public OVLoginBaseVC, public OVVerifyCodeVCDelegate {
    Q_OBJECT
public:
    explicit OVLoginVC(QObject *parent = nullptr);

    OVLoginCountInputView *countInputView();
    platform::Button *loginBtn();

    void didClickLoginBtn();
    void jumpVerifyCodeVC(qint32 seconds);
    void freshInputViews();
    void didUserRequestedSmscode() override;
    void didUserUseSmscode() override;

    // When the SMS code screen last reported a fresh code, by the account it went to: only a tap for
    // that account reuses it, and a code that signed in is forgotten. This screen's own, so a new
    // login screen always asks for a new code.
    QHash<QString, platform::TimePoint> smsReqDate;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void createUI();

private:
    OVLoginCountInputView *countInputView_ = nullptr;
    platform::Button *loginBtn_ = nullptr;
    // "登录" sends one SMS code at a time.
    platform::SubmitGuard requestingCode_;
    platform::net::RequestOwner requests_{this};
};
