#pragma once

#include "account/OVLoginBaseVC.h"
#include "account/OVVerifyCodeVCDelegate.h"
#include "platform/foundation/SubmitGuard.h"
#include "platform/foundation/WeakDelegate.h"
#include "platform/net/RequestOwner.h"

class OVLoginVerifyInputView;

// The second step of signing in: the SMS code, then the sign-in itself, which leads to the home screen
// or, when the server demands it, to the password change.
class OVVerifyCodeVC : public OVLoginBaseVC {
    Q_OBJECT
public:
    explicit OVVerifyCodeVC(QObject *parent = nullptr);

    OVLoginVerifyInputView *verifyInputView();

    // Held weakly.
    void setDelegate(OVVerifyCodeVCDelegate *delegate) { delegate_.set(delegate); }
    OVVerifyCodeVCDelegate *delegate() const { return delegate_.get(); }

    void back();
    void doneBtnClick();
    void reSendPhoneCode();
    void jumpUpdatePwVC();
    void loginSuccess();

    // Set before the screen loads: the seconds still to wait for an earlier code, 0 for a fresh one.
    qint32 countTime = 0;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void createUI();

private:
    OVLoginVerifyInputView *verifyInputView_ = nullptr;
    platform::WeakDelegate<OVVerifyCodeVCDelegate> delegate_;
    // One sign-in with the code, and one new code, at a time.
    platform::SubmitGuard signingIn_;
    platform::SubmitGuard sendingCode_;
    platform::net::RequestOwner requests_{this};
};
