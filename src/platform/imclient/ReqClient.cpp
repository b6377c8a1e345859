/*
 * Lets callers on any thread drive a ReqSession that lives on the client's own thread: each call
 * is queued to that thread as a function, so session state is touched only there, while the
 * delegate is stored directly through an atomic.
 */
#include "platform/imclient/ReqClient.h"

#include "platform/imclient/ReqSession.h"

ReqClient::ReqClient() : session_(new ReqSession) {
    thread_.setObjectName(QStringLiteral("imclient-req"));
    session_->moveToThread(&thread_);
    thread_.start();
}

ReqClient::~ReqClient() {
    // Blocks until the session has been deleted on its own thread, and only then stops that
    // thread.
    QMetaObject::invokeMethod(
        session_, [session = session_] { delete session; }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
}

void ReqClient::setDelegate(ReqClientDelegate *delegate) {
    session_->delegate.store(delegate);
}

void ReqClient::requestWithId(int reqId, const QString &cmd, const QString &data) {
    post([=](ReqSession &session) { session.request(reqId, cmd, data); });
}

void ReqClient::cancel(int reqId) {
    post([reqId](ReqSession &session) { session.cancel(reqId); });
}

void ReqClient::keepAlive() {
    post(&ReqSession::keepAlive);
}

void ReqClient::post(std::function<void(ReqSession &)> call) {
    QMetaObject::invokeMethod(session_, [session = session_, call = std::move(call)] { call(*session); });
}
