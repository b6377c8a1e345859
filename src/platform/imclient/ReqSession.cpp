/*
 * Keeps the request bookkeeping for one channel to the push server: requests made while the
 * channel is down wait by id, are sent once it connects, and are then held in sent_ until their
 * answer frame arrives. A close of the channel, or a failed open, drops the link and answers every
 * waiting and sent request with ConnectionFailed. Cancelling only forgets the id, so a late answer
 * is ignored. All results reach the delegate, when one is set, through answer().
 */
#include "platform/imclient/ReqSession.h"

#include "platform/imclient/IMLog.h"
#include "platform/imclient/PushFrame.h"
#include "platform/imclient/PushSocket.h"
#include "platform/imclient/ReqClient.h"

#include <algorithm>

ReqSession::ReqSession() : ReqSession(PushSocket::make) {}

ReqSession::ReqSession(PushLink::Factory makeLink) : makeLink_(std::move(makeLink)) {}

void ReqSession::request(int reqId, const QString &cmd, const QString &data) {
    // Rejected before any frame is built, and answered at once without touching the channel.
    if (cmd.isEmpty() || reqId < 0) {
        answer(reqId, ReqClient::ParameterError);
        return;
    }
    const QJsonObject frame = PushFrame::make(
        PushFrame::Request,
        {{QStringLiteral("id"), reqId}, {QStringLiteral("cmd"), cmd}, {QStringLiteral("data"), data}});
    if (link_ && link_->isConnected()) {
        sent_.insert(reqId);
        link_->send(PushFrame::encode(frame));
        return;
    }
    // A repeated id overwrites its waiting frame. A link that exists but is not connected is still
    // opening, so only a missing link starts a connection.
    waiting_[reqId] = frame;
    if (!link_) connectNow();
}

void ReqSession::cancel(int reqId) {
    waiting_.erase(reqId);
    sent_.remove(reqId);
}

void ReqSession::keepAlive() {
    if (!link_) {
        connectNow();
    } else {
        link_->ping();
    }
}

void ReqSession::connectNow() {
    link_ = makeLink_(this);
    connect(link_, &PushLink::connected, this, &ReqSession::onConnected);
    connect(link_, &PushLink::received, this, &ReqSession::onFrame);
    connect(link_, &PushLink::closed, this, &ReqSession::onClosed);
    // A failed open takes the same path as a later close, answering every queued request.
    if (!link_->open()) onClosed();
}

void ReqSession::onConnected() {
    for (auto &[reqId, frame] : std::exchange(waiting_, {})) {
        sent_.insert(reqId);
        link_->send(PushFrame::encode(frame));
    }
}

void ReqSession::onClosed() {
    IMLog::write(IMLog::Warning, QStringLiteral("request channel closed: %1").arg(link_->errorString()));
    std::exchange(link_, nullptr)->close();
    QList<int> open = sent_.values();
    for (const auto &entry : waiting_) open << entry.first;
    waiting_.clear();
    sent_.clear();
    std::sort(open.begin(), open.end());
    for (int reqId : open) answer(reqId, ReqClient::ConnectionFailed);
}

void ReqSession::onFrame(const QString &text) {
    const PushFrame::Inbound in = PushFrame::read(text);
    if (in.kind != PushFrame::Inbound::RequestAnswer) return;
    if (!sent_.remove(in.requestId)) return;  // cancelled, or never ours
    if (in.requestFailed) {
        answer(in.requestId, ReqClient::ParameterError);
        return;
    }
    answer(in.requestId, ReqClient::Delivered, in.body);
}

void ReqSession::answer(int reqId, unsigned code, const QString &data) {
    if (ReqClientDelegate *d = delegate.load()) d->onResponce(unsigned(reqId), code, data);
}
