#pragma once

#include "platform/foundation/WeakDelegate.h"
#include "platform/imclient/IMClient.h"
#include "push/HLIMClientCallbackDelegate.h"

#include <QObject>
#include <atomic>
#include <memory>

// Posted on the main thread with the default centre; nothing in the application listens.
inline const QString HLUserDidUDPLoginSuccessNotification =
    QStringLiteral("HLUserDidUDPLoginSuccessNotification");
inline const QString HLIMClientNetworkEnableNotification =
    QStringLiteral("HLIMClientNetworkEnableNotification");
inline const QString HLUserDidExistForReqErrorNotification =
    QStringLiteral("HLUserDidExistForReqErrorNotification");
inline const QString HLUserDidUDPExistSuccessNotification =
    QStringLiteral("HLUserDidUDPExistSuccessNotification");
inline const QString HLUserDidUDPExistFailNotification = QStringLiteral("HLUserDidUDPExistFailNotification");

// Owner of the push client: signs the staff member in to the channel, forwards the application's
// background and foreground changes, and turns the client's reports into calls on one callback
// delegate and into notifications.
class HLIMClientManager : public QObject, public IMClientDelegate {
    Q_OBJECT
public:
    static HLIMClientManager &shared();

    // Held weakly through its QObject; every callback reaches it on its own (the main) thread.
    template <typename Delegate>
    void setCallbackDelegate(Delegate *delegate) {
        setCallbackDelegate(static_cast<QObject *>(delegate),
                            static_cast<HLIMClientCallbackDelegate *>(delegate));
    }
    void setCallbackDelegate(QObject *owner, HLIMClientCallbackDelegate *delegate);

    // Signs in to the channel as the user (uid, IM token); called each time the home screen is set up.
    void loginWithUid(int uid, const QString &sessionId);
    // Ends the channel's session at once and forgets the user's uid, cookie and user agent: nothing pushed
    // from then on reaches the application. Main thread.
    void logout();
    void networkChange();

    // The pretty-printed login text of the channel.
    static QString loginText(int uid, const QString &sessionId);

    std::unique_ptr<IMClient> imClient;

protected:
    void onNetStat(unsigned state) override;
    void onMessage(const QString &message) override;
    void onOtherLogin(const QVariant &info) override;

private:
    HLIMClientManager();
    void commonInit();
    // Main thread: whether a sign-out asked for here still awaits its report, which it then uses up.
    bool takeOwnLogout();

    platform::WeakDelegate<HLIMClientCallbackDelegate> delegate_;
    // Odd while signed in; moves on with every sign-in and sign-out. Written on the main thread.
    std::atomic<quint64> session_{0};
    // Sign-outs asked for whose report has not come back. Main thread only.
    int ownLogouts_ = 0;
};
