/*
 * Owns the IM client for the whole process. It signs in and out, feeds it the application's
 * background and foreground changes, and turns its reports into calls on the weakly held callback
 * delegate and into notifications. session_ numbers sign-ins, odd while signed in, so messages
 * from an ended session are dropped. ownLogouts_ counts sign-outs asked for here, so their later
 * reports are not taken as a server sign-out. The client reports from its own thread; the counters
 * are changed on the main thread.
 */
#include "push/HLIMClientManager.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/HLKeyChain.h"
#include "platform/foundation/AppNotifications.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Scheduler.h"
#include "platform/foundation/UserDefaults.h"
#include "push/HLLoginHelper.h"
#include "push/HLUdpConfig.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

// Posts on the calling thread, so it is used only inside blocks already running on the main
// thread.
void post(const QString &name) {
    platform::NotificationCenter::defaultCenter().post(name);
}

void postOnMain(const QString &name, const QVariant &object = {}) {
    platform::NotificationCenter::defaultCenter().postOnMain(name, object);
}

}  // namespace

HLIMClientManager &HLIMClientManager::shared() {
    // Lives until the process ends: the client's thread may report while statics are torn down.
    static auto *manager = new HLIMClientManager;
    return *manager;
}

HLIMClientManager::HLIMClientManager() {
    commonInit();
}

void HLIMClientManager::commonInit() {
    imClient = std::make_unique<IMClient>();
    imClient->setDelegate(this);
    // Raw this: the manager is never destroyed (see shared()).
    IMClient::setLogSink([this](int, const QString &line) {
        delegate_.call([line](HLIMClientCallbackDelegate &delegate) { delegate.imClientDidOutputLog(line); });
    });
    auto &center = platform::NotificationCenter::defaultCenter();
    // Background, foreground and termination go to the client in that form, so the server can tell
    // when the app is away.
    center.addObserver(this, platform::kApplicationDidEnterBackgroundNotification,
                       [this](const QVariant &) { imClient->enterBackground(); });
    center.addObserver(this, platform::kApplicationWillEnterForegroundNotification,
                       [this](const QVariant &) { imClient->enterForeground(); });
    // Going away counts as going to the background: the server keeps the account reachable.
    center.addObserver(this, platform::kApplicationWillTerminateNotification,
                       [this](const QVariant &) { imClient->enterBackground(); });
}

void HLIMClientManager::setCallbackDelegate(QObject *owner, HLIMClientCallbackDelegate *delegate) {
    delegate_.set(owner, delegate);
}

void HLIMClientManager::loginWithUid(int uid, const QString &sessionId) {
    // Always odd after a sign-in: 0 becomes 1, and 2 becomes 3. A repeated sign-in also moves it,
    // from 1 to 3.
    session_ = (session_ + 1) | 1;
    HLUdpConfig::setupUid(quint64(qint64(uid)));
    // The UDP config gets the uid, the session cookie and a request user agent built from both
    // before the client is asked to sign in.
    HLUdpConfig::setupCookie(u"session_id=%1"_s.arg(sessionId));
    HLUdpConfig::setupUserAgent(HLLoginHelper::resetReqUseragentWithUid(uid, sessionId));
    imClient->login(loginText(uid, sessionId));
}

QString HLIMClientManager::loginText(int uid, const QString &sessionId) {
    QJsonObject push{{u"type"_s, u"apns"_s}};
    const QString pushToken =
        platform::UserDefaults::standard().string(u"HLUserDefaultsKeyOfRemoteNotiToken"_s);
    // The device token is sent only when one is stored, and the project id only when the current
    // app has one.
    if (!pushToken.isEmpty()) push.insert(u"token"_s, pushToken);
    QJsonObject login{
        {u"uid"_s, uid}, {u"deviceid"_s, HLKeyChain::gen_uuid()}, {u"token"_s, sessionId}, {u"push"_s, push}};
    const QString projectId = HLUdpConfig::projectId(HLUdpConfig::currentApp());
    if (!projectId.isEmpty()) login.insert(u"projectid"_s, projectId);
    return QString::fromUtf8(QJsonDocument(login).toJson(QJsonDocument::Indented));
}

void HLIMClientManager::logout() {
    // Only an odd number moves on, so a second logout in a row leaves it even.
    if (session_ & 1) ++session_;
    // The client reports this end once, from its thread, and maybe only after the next sign-in.
    ++ownLogouts_;
    imClient->logout();
    // Uid 0 and empty texts put the config back to a signed-out state, and the cached web user
    // agent is removed.
    HLUdpConfig::setupUid(0);
    HLUdpConfig::setupCookie(QString());
    HLUdpConfig::setupUserAgent(HLLoginHelper::resetReqUseragentWithUid(0, QString()));
    HLLoginHelper::clearUseragentCache();
}

void HLIMClientManager::networkChange() {
    imClient->networkChange();
}

void HLIMClientManager::onNetStat(unsigned state) {
    // Every client state is first sent to the delegate's log as a status line with the state
    // number.
    const QString line = u"😃😃😃😃😃😃😃😃😃😃😃😃登录回调=%1"_s.arg(state);
    delegate_.call([line](HLIMClientCallbackDelegate &delegate) { delegate.imClientDidOutputLog(line); });
    switch (state) {
        case IMClient::LoginOk:
            // Delegate call and notifications run together on the main thread.
            platform::dispatch::main(this, [this] {
                delegate_.call([](HLIMClientCallbackDelegate &delegate) { delegate.imClientDidOk(); });
                post(HLUserDidUDPLoginSuccessNotification);
                post(HLIMClientNetworkEnableNotification);
            });
            break;
        case IMClient::LoginTimeout:
            delegate_.call([](HLIMClientCallbackDelegate &delegate) { delegate.imClientDidTimeout(); });
            break;
        case IMClient::LoginRefused:
            // A refused sign-in and a too-old version both post the same notification; the latter
            // carries a message text as its object.
            postOnMain(HLUserDidExistForReqErrorNotification);
            break;
        case IMClient::LoggedOut:
            platform::dispatch::main(this, [this] {
                // Only the server's end of the session signs the user out: the end of a sign-out asked
                // for here would sign out whoever signed in since.
                if (!takeOwnLogout())
                    delegate_.call(
                        [](HLIMClientCallbackDelegate &delegate) { delegate.imClientDidLoginOut(); });
                post(HLUserDidUDPExistSuccessNotification);
            });
            break;
        case IMClient::VersionTooLow:
            postOnMain(HLUserDidExistForReqErrorNotification, u"版本过低，请升级后登陆"_s);
            break;
        case IMClient::LogoutFailed:
            platform::dispatch::main(this, [this] {
                // A failed sign-out still uses up its count, so the next server sign-out is not
                // mistaken for it.
                takeOwnLogout();
                post(HLUserDidUDPExistFailNotification);
            });
            break;
        default:
            break;
    }
}

bool HLIMClientManager::takeOwnLogout() {
    // Zero means no sign-out is pending, so the report came from the server.
    if (ownLogouts_ == 0) return false;
    --ownLogouts_;
    return true;
}

void HLIMClientManager::onMessage(const QString &message) {
    // Taken on the client's thread; an even number means signed out, and the message is dropped at
    // once.
    const quint64 session = session_;
    if (!(session & 1)) return;
    // A message of a session that ended while it travelled to the main thread reaches nobody.
    delegate_.call([this, session, message](HLIMClientCallbackDelegate &delegate) {
        // Compared again on the main thread, so a sign-out or new sign-in in between drops the
        // message.
        if (session_ == session) delegate.imClientDidReceiveMessage(message);
    });
}

void HLIMClientManager::onOtherLogin(const QVariant &) {
    postOnMain(HLUserDidExistForReqErrorNotification);
}
