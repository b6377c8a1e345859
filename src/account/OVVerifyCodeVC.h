#pragma once

#include "account/OVLoginBaseVC.h"
#include "account/OVVerifyCodeVCDelegate.h"
#include "platform/foundation/SubmitGuard.h"

#include <QPointer>
#include <type_traits>

class OVLoginVerifyInputView;

// The second step of signing in: the SMS code, then the sign-in itself, which leads to the home screen
// or, when the server demands it, to the password change.
class OVVerifyCodeVC : public OVLoginBaseVC {
    Q_OBJECT
public:
    explicit OVVerifyCodeVC(QObject *parent = nullptr);

    OVLoginVerifyInputView *verifyInputView();

    // Held weakly: T is a QObject that is also an OVVerifyCodeVCDelegate.
    template <typename T>
    void setDelegate(T *delegate) {
        static_assert(std::is_base_of_v<QObject, T> && std::is_base_of_v<OVVerifyCodeVCDelegate, T>);
        delegateObject_ = delegate;
        delegate_ = delegate;
    }
    OVVerifyCodeVCDelegate *delegate() const { return delegateObject_ ? delegate_ : nullptr; }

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
    QPointer<QObject> delegateObject_;
    OVVerifyCodeVCDelegate *delegate_ = nullptr;
    // One sign-in with the code, and one new code, at a time.
    platform::SubmitGuard signingIn_;
    platform::SubmitGuard sendingCode_;
};
