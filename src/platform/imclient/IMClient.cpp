/*
 * Owns an IMSession that lives on a thread of its own and forwards every public call there as a
 * queued lambda, so the session is only touched on that thread. The destructor deletes the session
 * on that thread, then stops it.
 */
#include "platform/imclient/IMClient.h"

#include "platform/imclient/IMLog.h"
#include "platform/imclient/IMSession.h"

IMClient::IMClient() : session_(new IMSession) {
    thread_.setObjectName(QStringLiteral("imclient"));
    session_->moveToThread(&thread_);
    thread_.start();
}

IMClient::~IMClient() {
    // The session and its socket die on their own thread, before it stops.
    QMetaObject::invokeMethod(
        session_, [session = session_] { delete session; }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
}

void IMClient::setDelegate(IMClientDelegate *delegate) {
    // An atomic store: the session loads the pointer before each report, so a new delegate takes
    // effect from the next call.
    session_->delegate.store(delegate);
}

void IMClient::setLogSink(LogSink sink) {
    IMLog::setSink(std::move(sink));
}

void IMClient::login(const QString &loginJson) {
    post([loginJson](IMSession &session) { session.login(loginJson); });
}

void IMClient::logout() {
    post(&IMSession::logout);
}
void IMClient::networkChange() {
    post(&IMSession::networkChange);
}
void IMClient::enterBackground() {
    post(&IMSession::enterBackground);
}
void IMClient::enterForeground() {
    post(&IMSession::enterForeground);
}

void IMClient::post(std::function<void(IMSession &)> call) {
    // The session lives on another thread, so Qt queues the lambda there; calls run in the order
    // they were posted.
    QMetaObject::invokeMethod(session_, [session = session_, call = std::move(call)] { call(*session); });
}
