/*
 * Runs the SMS code screen. viewDidLoad builds the input view, wires its cancel, done and resend
 * buttons, and then either resumes the countdown of an earlier code or asks the delegate for a
 * fresh one. doneBtnClick signs in with the account, the hashed password, the code and the IP
 * address, then tells the delegate the code is spent and goes to the password change or the home
 * screen. reSendPhoneCode asks for a new code and restarts the countdown. Two submit guards keep
 * one of each request in flight, and requests_ owns the tasks.
 */
#include "account/OVVerifyCodeVC.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/HLHash.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Login.h"
#include "account/GeneralProperty.h"
#include "account/OVLoginVerifyInputView.h"
#include "account/OVUpdatePwVC.h"
#include "platform/foundation/Guard.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "uikit/OVRootSwitcher.h"
#include "uikit/UIView+HLProgressHUD.h"
#include "uikit/UIViewController+HLOnTop.h"

using namespace Qt::StringLiterals;
using platform::ConstraintMaker;

OVVerifyCodeVC::OVVerifyCodeVC(QObject *parent) : OVLoginBaseVC(parent) {}

void OVVerifyCodeVC::viewDidLoad() {
    OVLoginBaseVC::viewDidLoad();
    createUI();
    OVLoginVerifyInputView *input = verifyInputView();
    input->didClickCancelBtnBlock = platform::guard(this, [this] { back(); });
    input->didClickDoneBtnBlock = platform::guard(this, [this] { doneBtnClick(); });
    input->didClickTimeCountBtnBlock = platform::guard(this, [this] { reSendPhoneCode(); });
    // For example, countTime 45 resumes a 45-second wait without any request; 0 or less asks the
    // delegate instead.
    if (countTime >= 1) {
        input->resetTimeCountWithTotalTime(countTime);
    } else if (OVVerifyCodeVCDelegate *listener = delegate()) {
        listener->didUserRequestedSmscode();
    }
}

void OVVerifyCodeVC::viewDidAppear(bool animated) {
    OVLoginBaseVC::viewDidAppear(animated);
    verifyInputView()->setFirstResponse();
}

void OVVerifyCodeVC::createUI() {
    platform::View *root = view();
    root->addSubview(verifyInputView());
    ConstraintMaker::make(verifyInputView())
        .top(headLabel()->anchors().bottom, 10)
        .left(root->anchors().left)
        .right(root->anchors().right)
        .height(100);
}

OVLoginVerifyInputView *OVVerifyCodeVC::verifyInputView() {
    // Built on first call and reused afterwards; its height of 100 matches the constraint in
    // createUI.
    if (!verifyInputView_) verifyInputView_ = new OVLoginVerifyInputView(QRectF(0, 0, screenWidth(), 100));
    return verifyInputView_;
}

void OVVerifyCodeVC::back() {
    navigationController()->popViewController(true);
}

void OVVerifyCodeVC::doneBtnClick() {
    view()->endEditing(true);
    const QString code = verifyInputView()->getSmsCode();
    // An empty code stops before the guard, so nothing is sent and no sign-in is left pending.
    if (code.isEmpty()) {
        hl_showError(view(), u"请输入验证码"_s);
        return;
    }
    // Returns early while an earlier sign-in still waits for its answer.
    if (!signingIn_.begin()) return;
    hl_showActivityMessage(view(), u"正在请求，请稍后"_s);
    const std::shared_ptr<OVUser> user = orvoUser();
    const QVariantMap params{{u"account"_s, user->account},
                             {u"password"_s, hl_hash(user->password)},
                             {u"smscode"_s, code},
                             {u"ip"_s, OVBaseReq::getIPAddress()}};
    requests_.own(OVBaseReq::loginReqForLoginWithParamer(
        params, signingIn_.end(platform::guard(
                    this, [this](bool success, const QString &message, const QString &mustChangePassword) {
                        // The message is shown and the screen stays, so the user can try again.
                        if (!success) {
                            hl_showError(view(), message);
                            return;
                        }
                        hl_hideHUD(view());
                        // Told before either path, since the server has taken the code in both.
                        if (OVVerifyCodeVCDelegate *listener = delegate()) listener->didUserUseSmscode();
                        // Only the exact text "1" leads to the password change; any other value
                        // goes home.
                        if (mustChangePassword == "1"_L1) {
                            jumpUpdatePwVC();
                        } else {
                            loginSuccess();
                        }
                    }))));
}

void OVVerifyCodeVC::reSendPhoneCode() {
    if (!sendingCode_.begin()) return;
    hl_showActivityMessage(view(), u"正在请求，请稍后"_s);
    const std::shared_ptr<OVUser> user = orvoUser();
    requests_.own(OVBaseReq::loginReqForPhoneCodeWithAccount(
        user->account, user->password,
        sendingCode_.end(platform::guard(this, [this](bool success, const QString &message, const QString &) {
            if (!success) {
                hl_showError(view(), message);
                return;
            }
            hl_showSuccess(view(), u"请求成功"_s);
            // The countdown restarts only after the server has confirmed the new code.
            verifyInputView()->resetTimeCount();
            if (OVVerifyCodeVCDelegate *listener = delegate()) listener->didUserRequestedSmscode();
        }))));
}

void OVVerifyCodeVC::jumpUpdatePwVC() {
    view()->endEditing(false);
    hl_pushIfOnTop(this, new OVUpdatePwVC);
}

void OVVerifyCodeVC::loginSuccess() {
    OVRootSwitcher::showHomeRoot();
}
