#pragma once

#include "account/OVLoginBaseVC.h"
#include "account/OVVerifyCodeVCDelegate.h"
#include "platform/foundation/Scheduler.h"

#include <optional>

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

    // When the SMS code screen last reported a fresh code; this screen's own, so a new login screen
    // always asks for a new code.
    std::optional<platform::TimePoint> smsReqDate;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void createUI();

private:
    OVLoginCountInputView *countInputView_ = nullptr;
    platform::Button *loginBtn_ = nullptr;
};
