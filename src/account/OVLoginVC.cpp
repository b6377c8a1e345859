/*
 * Runs the account-and-password step of sign-in. The login button checks the inputs in order and
 * stores the account and password on the current user. It then either reopens the SMS code screen
 * with the seconds left of a code asked for less than kSmsCodeLife ago, or asks the server for a
 * new code and opens that screen once the code arrives. The SMS code screen reports back through
 * the delegate methods, which keep smsReqDate. The fresh-login notification reloads the remembered
 * account and password into the form.
 */
#include "account/OVLoginVC.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Login.h"
#include "account/GeneralProperty.h"
#include "account/OVLoginCountInputView.h"
#include "account/OVVerifyCodeVC.h"
#include "platform/foundation/Guard.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "uikit/UIColor+HLHexString.h"
#include "uikit/UIView+HLProgressHUD.h"
#include "uikit/UIView+XXKit.h"
#include "uikit/UIViewController+HLOnTop.h"

using namespace Qt::StringLiterals;
using platform::ConstraintMaker;

namespace {

// How long a code asked for stays good for another try of the same sign-in.
constexpr qint32 kSmsCodeLife = 60;
// The lowest account number there is.
constexpr int kFirstAccount = 10000;
// The network type that stands for no network.
constexpr uint kNoNetwork = 5;

}  // namespace

OVLoginVC::OVLoginVC(QObject *parent) : OVLoginBaseVC(parent) {}

void OVLoginVC::viewDidLoad() {
    OVLoginBaseVC::viewDidLoad();
    createUI();
    // Posted by the change-password screen after a success, so the form shows the remembered
    // values again.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, u"OVUserNotificationKeyForFreshLogin"_s, [this](const QVariant &) { freshInputViews(); });
}

void OVLoginVC::viewDidAppear(bool animated) {
    OVLoginBaseVC::viewDidAppear(animated);
    const std::shared_ptr<OVUser> user = orvoUser();
    // Fetched only while the user has none yet.
    if (user->currentAgent.isEmpty()) user->getUserAgent();
}

void OVLoginVC::createUI() {
    platform::View *root = view();
    root->addSubview(countInputView());
    ConstraintMaker::make(countInputView())
        .top(headLabel()->anchors().bottom, 10)
        .left(root->anchors().left, 24)
        .right(root->anchors().right, -24)
        .height(85);
    root->addSubview(loginBtn());
    ConstraintMaker::make(loginBtn())
        .top(countInputView()->anchors().bottom, 18)
        .left(root->anchors().left, 24)
        .right(root->anchors().right, -24)
        .height(43);
    // Fills the form at once from the remembered values.
    freshInputViews();
}

OVLoginCountInputView *OVLoginVC::countInputView() {
    if (!countInputView_) countInputView_ = new OVLoginCountInputView(QRectF(0, 0, screenWidth() - 48, 85));
    return countInputView_;
}

platform::Button *OVLoginVC::loginBtn() {
    if (!loginBtn_) {
        loginBtn_ = new platform::Button(platform::Button::Type::System);
        loginBtn_->setTitle(u"登录"_s);
        loginBtn_->setTitleColor(colorWithHexString(u"BF153D"_s));
        loginBtn_->setBackgroundColor(Qt::white);
        loginBtn_->titleLabel()->setFont(platform::Font::system(16));
        addCornerWithCornerRadius(loginBtn_, 5, Qt::transparent);
        connect(loginBtn_, &platform::Button::touchUpInside, this, &OVLoginVC::didClickLoginBtn);
    }
    return loginBtn_;
}

void OVLoginVC::didClickLoginBtn() {
    view()->endEditing(true);
    const QString account = countInputView()->getUsercount();
    const QString password = countInputView()->getPassword();
    const std::shared_ptr<OVUser> user = orvoUser();
    const auto refuse = [this](const QString &text) { hl_showError(view(), text); };
    // Checked in this order, so an empty account is reported before an empty password. An account
    // whose value, as platform::intValue reads it, is under kFirstAccount is refused without a
    // request.
    if (account.isEmpty()) return refuse(u"请输入ID号"_s);
    if (password.isEmpty()) return refuse(u"请输入密码"_s);
    if (platform::intValue(QJsonValue(account)) < kFirstAccount) return refuse(u"帐号不存在"_s);
    if (user->netType == kNoNetwork) return refuse(u"当前网络不可用，请检查网络"_s);

    // Stored before any request, so the delegate methods below key smsReqDate by this account.
    user->account = account;
    user->password = password;
    if (const auto requested = smsReqDate.constFind(account); requested != smsReqDate.cend()) {
        // For example, a code asked for 20 seconds ago opens the code screen with 40 seconds left
        // and sends nothing.
        const auto elapsed = qint64(platform::Clock::now() - *requested);
        if (elapsed < kSmsCodeLife) {
            jumpVerifyCodeVC(qint32(kSmsCodeLife - elapsed));
            return;
        }
    }
    // A second tap while a code is being asked for does nothing.
    if (!requestingCode_.begin()) return;
    hl_showActivityMessage(view(), u"正在请求，请稍后"_s);
    requests_.own(OVBaseReq::loginReqForPhoneCodeWithAccount(
        account, password,
        requestingCode_.end(
            platform::guard(this, [this](bool success, const QString &message, const QString &) {
                if (!success) {
                    hl_showError(view(), message);
                    return;
                }
                hl_hideHUD(view());
                jumpVerifyCodeVC(0);
            }))));
}

void OVLoginVC::jumpVerifyCodeVC(qint32 seconds) {
    auto *verify = new OVVerifyCodeVC;
    verify->setDelegate(this);
    verify->countTime = seconds;
    hl_pushIfOnTop(this, verify);
}

void OVLoginVC::freshInputViews() {
    countInputView()->readLoginRecord();
}

void OVLoginVC::didUserRequestedSmscode() {
    // Records when the code went out, for the reuse check in didClickLoginBtn.
    smsReqDate.insert(orvoUser()->account, platform::Clock::now());
}

void OVLoginVC::didUserUseSmscode() {
    // Forgets the code once it has been used, so the next tap for this account asks for a new one.
    smsReqDate.remove(orvoUser()->account);
}
