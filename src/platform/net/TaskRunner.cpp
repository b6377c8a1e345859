/*
 * Runs one request on the main thread. begin() sets up TLS from the trusted roots and any client
 * certificate, sends a GET or a one-shot POST and arms the time-out. Reply signals, the time-out,
 * challenge refusals and cancel race to end the task. claimEnd() lets only the first of them
 * through, under the state mutex, and that one delivers the single success or failure and
 * schedules the runner's deletion. A global list tracks every live runner so that tests can count
 * them.
 */
#include "platform/net/TaskRunner.h"

#include "platform/foundation/Scheduler.h"
#include "platform/net/OneShotBody.h"
#include "platform/net/TrustStore.h"

#include <QAuthenticator>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QUrlQuery>

namespace platform::net {

namespace {

Error makeError(QNetworkReply::NetworkError code, const QString &text, int httpStatus = 0) {
    Error error;
    error.code = code;
    error.text = text;
    error.httpStatus = httpStatus;
    return error;
}

// Every runner from its construction to its destruction.
struct LiveRunners {
    QMutex mutex;
    QList<const TaskRunner *> runners;
};

// A function-local static, so the list is built on first use and the same list is shared by every
// thread.
LiveRunners &liveRunners() {
    static LiveRunners live;
    return live;
}

// The flag lets callers tell an oversized reply apart from other content errors.
Error tooLargeError() {
    Error error = makeError(QNetworkReply::UnknownContentError, QStringLiteral("reply too large"));
    error.tooLarge = true;
    return error;
}

Error cancelledError() {
    Error error = makeError(QNetworkReply::OperationCanceledError, QStringLiteral("cancelled"));
    error.cancelled = true;
    return error;
}

}  // namespace

TaskRunner::TaskRunner(std::shared_ptr<Task::State> state, Session session, Request request,
                       SuccessBlock success, FailureBlock failure)
    : state_(std::move(state)),
      session_(std::move(session)),
      request_(std::move(request)),
      success_(std::move(success)),
      failure_(std::move(failure)) {
    LiveRunners &live = liveRunners();
    QMutexLocker lock(&live.mutex);
    // Registered here and removed in the destructor, so liveCount covers a runner until
    // deleteLater destroys it, which is after its block has run.
    live.runners.append(this);
}

TaskRunner::~TaskRunner() {
    LiveRunners &live = liveRunners();
    QMutexLocker lock(&live.mutex);
    live.runners.removeOne(this);
}

int TaskRunner::liveCount() {
    LiveRunners &live = liveRunners();
    QMutexLocker lock(&live.mutex);
    return int(live.runners.size());
}

QList<Request> TaskRunner::liveRequests() {
    LiveRunners &live = liveRunners();
    QMutexLocker lock(&live.mutex);
    QList<Request> requests;
    for (const TaskRunner *runner : std::as_const(live.runners)) requests.append(runner->request_);
    return requests;
}

void TaskRunner::begin() {
    bool cancelled;
    {
        QMutexLocker lock(&state_->mutex);
        // The runner is recorded and the flag is read under one lock. A concurrent Task::cancel
        // therefore either sees started and finds the runner, or sets the flag that is read here.
        state_->started = true;
        state_->runner = this;
        cancelled = state_->cancelRequested;
    }
    if (cancelled) {
        // cancel() claims the end and posts the cancelled failure; reply_ is still null, so
        // abortReply does nothing.
        cancel();
        return;
    }

    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // An explicit CA list replaces Qt's defaults, and trustedRoots() already holds the system
    // roots.
    tls.setCaCertificates(trustedRoots());
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (session_.challengeHandler) {
        // The client certificate is asked for once, before any connection is made.
        Challenge challenge;
        challenge.kind = Challenge::Kind::ClientCertificate;
        challenge.host = request_.url.host();
        Credential credential;
        const Disposition answer = session_.challengeHandler(challenge, credential);
        if (answer == Disposition::CancelChallenge) {
            // A refusal ends the task before anything is sent. The failure is posted to the next
            // turn, so it never runs inside start().
            if (claimEnd())
                dispatch::main(this, [this] {
                    deliverFailure(makeError(QNetworkReply::OperationCanceledError,
                                             QStringLiteral("client certificate refused")));
                });
            return;
        }
        // Any other answer, or a credential without a certificate, leaves the connection without a
        // client certificate.
        if (answer == Disposition::UseCredential && !credential.certificate.isNull()) {
            tls.setLocalCertificate(credential.certificate);
            tls.setPrivateKey(credential.privateKey);
            // The local chain starts with the leaf and continues with the credential's
            // intermediates.
            tls.setLocalCertificateChain(QList<QSslCertificate>{credential.certificate} + credential.chain);
        }
    }

    QUrl url = request_.url;
    const QByteArray form = request_.encodedForm();
    // A GET merges the form into the existing query: "?a=1" with form "b=2" becomes "?a=1&b=2". A
    // POST sends the form as the body instead.
    if (request_.method == Request::Method::Get && !form.isEmpty()) {
        const QByteArray query = url.query(QUrl::FullyEncoded).toLatin1();
        url.setQuery(QString::fromLatin1(query.isEmpty() ? form : query + '&' + form), QUrl::StrictMode);
    }
    QNetworkRequest networkRequest(url);
    networkRequest.setSslConfiguration(tls);
    for (const auto &[name, value] : request_.headers) networkRequest.setRawHeader(name, value);
    BoundedReplyBody::prepare(networkRequest);

    // One manager per request, parented to the runner; the reply it creates is the manager's
    // child, so both go when the runner is deleted.
    manager_ = new QNetworkAccessManager(this);
    connect(
        manager_, &QNetworkAccessManager::authenticationRequired, this,
        [this](QNetworkReply *, QAuthenticator *authenticator) { onAuthenticationRequired(authenticator); });
    if (request_.method == Request::Method::Post) {
        networkRequest.setHeader(QNetworkRequest::ContentTypeHeader,
                                 QByteArrayLiteral("application/x-www-form-urlencoded"));
        // A POST is sent once: a connection lost before the reply fails the request (see OneShotBody).
        auto *body = new OneShotBody(form);
        reply_ = manager_->post(networkRequest, body);
        body->setParent(reply_);
    } else {
        reply_ = manager_->get(networkRequest);
    }
    BoundedReplyBody::prepare(reply_);
    // collect() runs when the headers arrive and on each chunk; a false result ends the request as
    // too large before the reply finishes.
    connect(reply_, &QNetworkReply::metaDataChanged, this, &TaskRunner::onDataArrived);
    connect(reply_, &QNetworkReply::readyRead, this, &TaskRunner::onDataArrived);
    connect(reply_, &QNetworkReply::finished, this, &TaskRunner::onFinished);
    connect(reply_, &QNetworkReply::encrypted, this, &TaskRunner::onEncrypted);
    if (request_.downloadProgress)
        connect(reply_, &QNetworkReply::downloadProgress, this,
                [this](qint64 received, qint64 expected) { request_.downloadProgress(received, expected); });
    // Certificate errors are never ignored: the handshake fails and the reply ends with an SSL error.
    dispatch::after(session_.timeoutInterval, this, [this] { onTimeout(); });
}

void TaskRunner::cancel() {
    // Only the first end counts, so a cancel after success or failure does nothing.
    if (!claimEnd()) return;
    abortReply();
    // The failure block runs at the next turn, never inside the caller's cancel (which may hold a lock).
    dispatch::main(this, [this] { deliverFailure(cancelledError()); });
}

void TaskRunner::onEncrypted() {
    // Runs after the TLS handshake has passed Qt's own verification. Only an explicit
    // CancelChallenge stops the request here.
    if (!session_.challengeHandler || !reply_) return;
    Challenge challenge;
    challenge.kind = Challenge::Kind::ServerTrust;
    challenge.host = request_.url.host();
    Credential unused;
    if (session_.challengeHandler(challenge, unused) != Disposition::CancelChallenge) return;
    if (!claimEnd()) return;
    abortReply();
    // Delivered directly, since this runs from a reply signal and not inside a caller's call.
    deliverFailure(makeError(QNetworkReply::SslHandshakeFailedError, QStringLiteral("server trust refused")));
}

void TaskRunner::onAuthenticationRequired(QAuthenticator *authenticator) {
    if (!session_.challengeHandler) return;  // default handling: no credential, the request fails
    Challenge challenge;
    // Basic and digest name a realm; NTLM does not.
    challenge.kind = authenticator->option(QStringLiteral("realm")).isValid() ? Challenge::Kind::HttpBasic
                                                                              : Challenge::Kind::HttpNtlm;
    challenge.host = request_.url.host();
    // The count of earlier prompts for this request: 0 the first time, 1 on a repeat after a
    // rejected credential.
    challenge.previousFailureCount = authenticationFailures_++;
    Credential unused;
    // The credential is ignored, so the authenticator never gets a user or password. Any answer
    // but cancel leaves Qt's default handling to fail the request.
    if (session_.challengeHandler(challenge, unused) == Disposition::CancelChallenge && claimEnd()) {
        abortReply();
        // The failure runs at the next turn, not inside the manager's signal.
        dispatch::main(this, [this] {
            deliverFailure(makeError(QNetworkReply::AuthenticationRequiredError,
                                     QStringLiteral("authentication cancelled")));
        });
    }
}

void TaskRunner::onTimeout() {
    if (!claimEnd()) return;
    abortReply();
    deliverFailure(makeError(QNetworkReply::TimeoutError, QStringLiteral("timed out")));
}

void TaskRunner::onDataArrived() {
    // collect() returns false once the reply passes its size limit. The first such call aborts and
    // reports the reply as too large; later calls find the task already ended.
    if (body_.collect(reply_) || !claimEnd()) return;
    abortReply();
    deliverFailure(tooLargeError());
}

void TaskRunner::onFinished() {
    if (!claimEnd()) return;
    // The final chunk is collected before the reply is judged, so the size limit also covers the
    // last read.
    if (!body_.collect(reply_)) {
        deliverFailure(tooLargeError());
    } else if (const std::optional<Error> failure = replyFailure()) {
        deliverFailure(*failure);
    } else {
        deliverSuccess(body_.take());
    }
}

std::optional<Error> TaskRunner::replyFailure() const {
    // A reply without a status gives 0, which fails the 2xx check below unless an error is
    // reported first.
    const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The network layer could not send the request again on a new connection: the old one closed
    // before the reply, which is what the caller hears.
    if (reply_->error() == QNetworkReply::ContentReSendError)
        return makeError(QNetworkReply::RemoteHostClosedError, QStringLiteral("connection closed"), status);
    if (reply_->error() != QNetworkReply::NoError)
        return makeError(reply_->error(), reply_->errorString(), status);
    // Only 200 to 299 passes, so 199 and 300 fail with the status attached.
    if (status < 200 || status > 299)
        return makeError(QNetworkReply::UnknownServerError, QStringLiteral("unacceptable status"), status);
    const QString contentType = reply_->header(QNetworkRequest::ContentTypeHeader).toString();
    // An empty reply without a type passes, so the parser can report it as empty.
    if (contentType.isEmpty() && body_.size() == 0) return std::nullopt;
    if (!session_.acceptsContentType(contentType))
        return makeError(QNetworkReply::UnknownContentError, QStringLiteral("unacceptable content type"),
                         status);
    return std::nullopt;
}

bool TaskRunner::claimEnd() {
    QMutexLocker lock(&state_->mutex);
    // This check-and-set is the single gate shared with Task::cancel and isFinished across
    // threads.
    if (state_->finished) return false;
    state_->finished = true;
    return true;
}

void TaskRunner::abortReply() {
    if (!reply_) return;
    // Disconnecting first keeps the signals emitted by abort() from reaching this runner.
    reply_->disconnect(this);
    reply_->abort();
}

void TaskRunner::deliverFailure(const Error &error) {
    // The block is moved out and both members are cleared before the call, so a block that cancels
    // the task cannot deliver again. deleteLater acts only after control returns to the event
    // loop, so the runner outlives the call.
    const FailureBlock failure = std::move(failure_);
    success_ = nullptr;
    deleteLater();
    if (failure) failure(error);
}

void TaskRunner::deliverSuccess(const QByteArray &reply) {
    // As in deliverFailure: one block runs once, and the runner is deleted only after the call
    // returns.
    const SuccessBlock success = std::move(success_);
    failure_ = nullptr;
    deleteLater();
    if (success) success(reply);
}

}  // namespace platform::net
