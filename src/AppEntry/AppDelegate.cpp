#include "AppEntry/AppDelegate.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseParser.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/PXNetWorking.h"
#include "account/GeneralProperty.h"
#include "account/OVLoginVC.h"
#include "customers/OVCustomersOpeners.h"
#include "home/OVMainVC.h"
#include "platform/application/Application.h"
#include "platform/crash/CrashReporter.h"
#include "platform/device/DeviceInfo.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Logger.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/payment/PaymentHandoff.h"
#include "platform/ui/KeyboardManager.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ProgressHUD.h"
#include "push/HLIMClientManager.h"
#include "push/HLMessageParserManager.h"
#include "push/HLUdpConfig.h"
#include "tickets/OVPayHelper.h"
#include "tickets/OVTicketsOpeners.h"
#include "uikit/HLNavigationController.h"
#include "uikit/OVAlertView.h"
#include "uikit/OVRootSwitcher.h"
#include "uikit/UIViewController+InterfaceOrientationsConfig.h"
#include "upload/HLUdpFileTaskManager.h"
#include "welfare/HLWelfareOpeners.h"

#include <QtGlobal>

using namespace Qt::StringLiterals;

namespace {

// The crash-reporting service's id of this application.
const QString kCrashReportAppId = u"3c9f0a7d21"_s;
// Window overlays from this tag up belong to the signed-in screens (the ticket-check alert carries it) and
// go with them; smaller tags stay.
constexpr int kFirstSignedInOverlayTag = 201708030;
// The push channel and the file servers of this product, in the release environment.
constexpr quint64 kPushAppType = 6;
constexpr quint64 kReleaseEnvironment = 1;
constexpr quint32 kUploadProjectType = 4;

AppDelegate *theDelegate = nullptr;

// The reply parser's end of an expired or badly signed sign-in: the alert after the switch, so that it
// belongs to the new login screen and stays over it (the old root's questions go with it).
void endSignIn(const QString &title) {
    if (AppDelegate *delegate = orvoDelegate()) delegate->setupLoginViewController();
    auto *alert = new OVAlertView(title, QString(), [](OVAlertView *, bool, qint64) {}, u"确定"_s, {});
    alert->show();
}

}  // namespace

AppDelegate *orvoDelegate() {
    return theDelegate;
}

AppDelegate::AppDelegate() {
    theDelegate = this;
    OVBaseParser::setSignInEndedHandler(endSignIn);
    // Raw this: the destructor takes both handlers back before the delegate goes.
    OVRootSwitcher::setHandlers([this] { setupLoginViewController(); },
                                [this] { setupMainViewController(); });
    OVTicketsOpeners::registerOpeners();
    OVCustomersOpeners::registerOpeners();
    HLWelfareOpeners::registerOpeners();
}

AppDelegate::~AppDelegate() {
    OVRootSwitcher::setHandlers(nullptr, nullptr);
    OVBaseParser::setSignInEndedHandler(nullptr);
    if (theDelegate == this) theDelegate = nullptr;
}

bool AppDelegate::applicationDidFinishLaunchingWithOptions(const QVariantMap &) {
    window = std::make_unique<platform::Window>();
    window->setBackgroundColor(Qt::white);
    const QString version = platform::DeviceInfo::shortVersion();
    platform::crash::CrashReporter::startWithAppId(kCrashReportAppId);
    platform::crash::CrashReporter::setAppVersion(version);
    platform::NavigationBar::setItemEdgeSpacing(8);
    platform::KeyboardManager::shared().setResignsOnTouchOutside(true);
    hl_installPresentationRule();
    // The logger writes to the system log and the console from its first use.
    platform::log::logger();
    HLUdpConfig::configApp(kPushAppType, kReleaseEnvironment);
    HLUdpFileTaskManager::shared().setupWithProjectType(kUploadProjectType, int(kReleaseEnvironment));

    const QString account = platform::UserDefaults::standard().string(u"OVUserDefaultsKeyOfUserAccount"_s);
    bool signedIn = false;
    if (!account.isEmpty()) {
        const std::shared_ptr<OVUser> user = orvoUser();
        user->account = account;
        user->orvoAccountRead();
        signedIn = !user->sid.isEmpty();
    }
    platform::crash::CrashReporter::setUserIdentifier(account);
    if (signedIn) {
        setupMainViewController();
    } else {
        setupLoginViewController();
    }
    HLIMClientManager::shared().setCallbackDelegate(this);
    clearBadge();
    platform::setUncaughtExceptionHandler(UncaughtExceptionHandler);
    return true;
}

void AppDelegate::setupLoginViewController() {
    isLoginState = false;
    // The channel ends with the sign-in: the next person at the login screen hears nothing of this one.
    HLIMClientManager::shared().logout();
    PXNetWorking::cancelAllRequest();
    orvoUser()->orvoAccountRemove();
    HLMessageParserManager::shared().updateParserState(0);
    platform::Window *keyWindow =
        platform::Window::keyWindow() ? platform::Window::keyWindow() : window.get();
    for (QWidget *subview : keyWindow->subviews()) {
        auto *overlay = qobject_cast<platform::View *>(subview);
        if (overlay && overlay->tag() >= kFirstSignedInOverlayTag) {
            overlay->removeFromSuperview();
        } else if (auto *hud = qobject_cast<platform::ProgressHUD *>(subview)) {
            // A waiting message left up would cover the login screen and take its touches.
            hud->hideAnimated(false);
        }
    }
    auto *navigation = new HLNavigationController(new OVLoginVC);
    navigation->navigationBar()->setTranslucent(false);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
}

void AppDelegate::setupMainViewController() {
    isLoginState = true;
    auto *navigation = new HLNavigationController(new OVMainVC);
    navigation->navigationBar()->setTranslucent(false);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    const std::shared_ptr<OVUser> user = orvoUser();
    HLIMClientManager::shared().loginWithUid(platform::intValue(QJsonValue(user->uid)), user->session_token);
    HLMessageParserManager::shared().updateParserState(0);
}

bool AppDelegate::applicationOpenURLOptions(const QUrl &url, const QVariantMap &) {
    return applicationOpenUrl(url);
}

bool AppDelegate::applicationOpenUrl(const QUrl &url) {
    if (url.host() == "safepay"_L1) {
        platform::payment::PaymentHandoff::processOrderWithPaymentResult(url, [](const QVariantMap &result) {
            if (const OVPayHelper::PayBlock &block = OVPayHelper::sharedInstance().payHelperBlock)
                block(result);
        });
    }
    if (url.host() == "platformapi"_L1) {
        platform::payment::PaymentHandoff::processAuthResult(url, [](const QVariantMap &) {});
    }
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    clearBadge();
}

void AppDelegate::clearBadge() {
    platform::Application &application = platform::Application::shared();
    application.setApplicationIconBadgeNumber(1);
    application.setApplicationIconBadgeNumber(0);
}

void AppDelegate::imClientDidOutputLog(const QString &log) {
    // The push client's lines carry the server's texts (a close reason).
    qInfo("UDP_%s", qUtf8Printable(platform::log::safe(log)));
}

void AppDelegate::imClientDidLoginOut() {
    // A sign-out ends the channel too, and that end comes back here: the login screen is up already.
    if (!isLoginState) return;
    setupLoginViewController();
}

void AppDelegate::imClientDidTimeout() {
    HLMessageParserManager::shared().updateParserState(1);
}

void AppDelegate::imClientDidOk() {
    HLMessageParserManager::shared().updateParserState(1);
}

void AppDelegate::imClientDidReceiveMessage(const QString &message) {
    HLMessageParserManager::shared().receivedOnlineMessage(message);
}

void UncaughtExceptionHandler(const platform::UncaughtException &exception) {
    const QString callStack = u"(\n    "_s + exception.callStackSymbols.join(u",\n    "_s) + u"\n)"_s;
    platform::log::error("exception type : {} \n crash reason : {} \n call stack info : {}", exception.name,
                         exception.reason, callStack);
}
