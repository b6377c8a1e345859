/*
 * Drives the push session on the client's thread. login and the other public calls set wantOnline_
 * and start or stop a link, and the link's signals drive sign-in, message delivery and
 * reconnection. Two alarms, reconnect and login timeout, run through the scheduler and reach the
 * session through a shared Relay whose target the destructor clears under its mutex. Each shot
 * carries a ticket from generation_, so a cancelled or re-armed one is ignored. Every state change
 * reaches the delegate through report.
 */
#include "platform/imclient/IMSession.h"

#include "platform/foundation/Scheduler.h"
#include "platform/imclient/ConfigApi.h"
#include "platform/imclient/IMClient.h"
#include "platform/imclient/IMLog.h"
#include "platform/imclient/PushFrame.h"
#include "platform/imclient/PushSocket.h"

#include <algorithm>

IMSession::IMSession() : IMSession(PushSocket::make) {}

IMSession::IMSession(PushLink::Factory makeLink)
    : relay_(std::make_shared<Relay>()), makeLink_(std::move(makeLink)) {
    relay_->target = this;
}

IMSession::~IMSession() {
    // Cleared under the same mutex that arm's callback holds while posting, so a post either
    // happens before this or finds no target.
    QMutexLocker lock(&relay_->mutex);
    relay_->target = nullptr;
}

void IMSession::login(const QString &loginJson) {
    loginText_ = loginJson;
    wantOnline_ = true;
    // A fresh login restarts the back-off at one second.
    backoff_ = 1.0;
    connectNow();
}

void IMSession::logout() {
    // Taken before endSession clears wantOnline_ and loggedIn_.
    const bool hadSession = wantOnline_ && loggedIn_;
    if (hadSession) {
        // Closing the link below writes it first.
        send(PushFrame::make(PushFrame::Logout));
    }
    // Ends here, without waiting for the server: nothing it pushes from now on is read, and the next
    // person at the login screen finds the channel closed.
    endSession();
    if (!hadSession) {
        IMLog::write(IMLog::Warning, QStringLiteral("logout without a session"));
        report(IMClient::LogoutFailed);
        return;
    }
    IMLog::write(IMLog::Info, QStringLiteral("logged out"));
    report(IMClient::LoggedOut);
}

void IMSession::networkChange() {
    if (!wantOnline_) return;
    IMLog::write(IMLog::Info, QStringLiteral("network changed, reconnecting"));
    backoff_ = 1.0;
    connectNow();
}

void IMSession::enterBackground() {
    if (loggedIn_) send(PushFrame::make(PushFrame::Background));
}

void IMSession::enterForeground() {
    if (loggedIn_) {
        send(PushFrame::make(PushFrame::Foreground));
    } else if (wantOnline_ && !link_) {
        // Back in front with the channel down: no reason to wait for the back-off.
        backoff_ = 1.0;
        connectNow();
    }
}

void IMSession::connectNow() {
    // Cancelling both alarms first keeps an older reconnect or timeout from tearing down the link
    // made here.
    cancel(ReconnectAlarm);
    cancel(LoginTimeoutAlarm);
    // The old link reports nothing after close, so its closed signal cannot reach onDisconnected
    // meant for the new link.
    closeQuietly();
    report(IMClient::Connecting);
    link_ = makeLink_(this);
    connect(link_, &PushLink::connected, this, &IMSession::onConnected);
    connect(link_, &PushLink::received, this, &IMSession::onFrame);
    connect(link_, &PushLink::closed, this, &IMSession::onDisconnected);
    // On a false open nothing was sent or reported; endSession then closes the unopened link
    // through closeQuietly.
    if (link_->open()) return;
    // Retrying would send the same identity again.
    endSession();
    report(IMClient::LoginRefused);
}

void IMSession::closeQuietly() {
    loggedIn_ = false;
    // link_ is cleared before close runs, so anything reached during close sees no link.
    if (link_) std::exchange(link_, nullptr)->close();
}

void IMSession::scheduleReconnect() {
    IMLog::write(IMLog::Info, QStringLiteral("reconnecting in %1 s").arg(backoff_));
    arm(ReconnectAlarm, backoff_);
    // Doubling after arming gives waits of 1, 2, 4, 8, 16 and 32 s, then 60 s from the seventh on.
    backoff_ = std::min(backoff_ * 2, kMaxBackoff);
}

void IMSession::send(const QJsonObject &frame) {
    // Frames for a link that is still connecting or gone are dropped, not queued.
    if (link_ && link_->isConnected()) link_->send(PushFrame::encode(frame));
}

void IMSession::report(unsigned state) {
    if (IMClientDelegate *d = delegate.load()) d->onNetStat(state);
}

void IMSession::onConnected() {
    IMLog::write(IMLog::Info, QStringLiteral("connected, signing in"));
    send(PushFrame::make(PushFrame::Login, {{QStringLiteral("project"), ConfigApi::project()},
                                            {QStringLiteral("env"), ConfigApi::env()},
                                            {QStringLiteral("uid"), qint64(ConfigApi::uid())},
                                            {QStringLiteral("body"), loginText_}}));
    // The timeout starts only once the login frame is out; any login answer cancels it.
    arm(LoginTimeoutAlarm, kLoginTimeout);
}

void IMSession::onDisconnected() {
    // Read before closeQuietly clears link_.
    const QString reason = link_ ? link_->errorString() : QString();
    closeQuietly();
    cancel(LoginTimeoutAlarm);
    IMLog::write(IMLog::Warning, QStringLiteral("connection closed: %1").arg(reason));
    // With no wanted session, a close only gets logged.
    if (!wantOnline_) return;
    // Armed before the report, so whoever reacts to it finds the reconnection already due.
    scheduleReconnect();
    report(IMClient::ConnectionLost);
}

void IMSession::onFrame(const QString &text) {
    const PushFrame::Inbound in = PushFrame::read(text);
    // Kinds not handled here, RequestAnswer among them, fall to default and are only logged.
    switch (in.kind) {
        case PushFrame::Inbound::LoginAnswer:
            onLoginAck(in.loginCode);
            return;
        case PushFrame::Inbound::PushedMessage:
            if (IMClientDelegate *d = delegate.load()) d->onMessage(in.body);
            return;
        case PushFrame::Inbound::SignedInElsewhere:
            // Another device holds the session now: reconnecting would only take it back.
            IMLog::write(IMLog::Warning, QStringLiteral("signed in elsewhere"));
            endSession();
            if (IMClientDelegate *d = delegate.load()) d->onOtherLogin(in.frame.toVariantMap());
            return;
        case PushFrame::Inbound::SessionEnded:
            IMLog::write(IMLog::Info, QStringLiteral("session ended by the server"));
            endSession();
            report(IMClient::LoggedOut);
            return;
        default:
            IMLog::write(IMLog::Warning, QStringLiteral("unknown frame ignored"));
    }
}

void IMSession::onLoginAck(int code) {
    cancel(LoginTimeoutAlarm);
    IMLog::write(IMLog::Info, QStringLiteral("login answered with code %1").arg(code));
    // Any code other than accepted or version-too-low, including -1 for a missing code, is a
    // refusal that ends the session without retry.
    switch (code) {
        case PushFrame::LoginAccepted:
            loggedIn_ = true;
            // A successful login resets the back-off, so the next drop waits one second again.
            backoff_ = 1.0;
            report(IMClient::LoginOk);
            return;
        case PushFrame::VersionTooLow:
            endSession();
            report(IMClient::VersionTooLow);
            return;
        default:
            endSession();
            report(IMClient::LoginRefused);
    }
}

// Clearing the login text means nothing can sign in with it again until the next login.
void IMSession::endSession() {
    wantOnline_ = false;
    loginText_.clear();
    cancel(ReconnectAlarm);
    cancel(LoginTimeoutAlarm);
    closeQuietly();
}

void IMSession::arm(Alarm alarm, double seconds) {
    // The ticket is pre-incremented, so each arm or cancel moves it on: arm gives ticket 1, a
    // cancel moves it to 2, and a shot still carrying 1 is dropped by fire.
    const quint64 ticket = ++generation_[alarm];
    std::weak_ptr<Relay> weak = relay_;
    platform::Scheduler::current().schedule(seconds, [weak, alarm, ticket] {
        // The lock fails once the session and its relay are gone, so a late shot does nothing.
        auto relay = weak.lock();
        if (!relay) return;
        QMutexLocker lock(&relay->mutex);
        // Posted while the session provably lives; Qt drops the event if it dies before delivery.
        if (IMSession *session = relay->target)
            QMetaObject::invokeMethod(
                session, [session, alarm, ticket] { session->fire(alarm, ticket); }, Qt::QueuedConnection);
    });
}

void IMSession::fire(Alarm alarm, quint64 ticket) {
    // A stale ticket means the alarm was re-armed or cancelled after this shot was scheduled.
    if (ticket != generation_[alarm]) return;
    if (alarm == ReconnectAlarm) {
        if (wantOnline_) connectNow();
        return;
    }
    IMLog::write(IMLog::Warning, QStringLiteral("login timed out"));
    // A login timeout drops the link and, while the session is still wanted, arms the next attempt
    // before reporting.
    closeQuietly();
    if (wantOnline_) scheduleReconnect();
    report(IMClient::LoginTimeout);
}
