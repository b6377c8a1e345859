#pragma once

#include "platform/net/BoundedReplyBody.h"
#include "platform/net/Session.h"

#include <QMutex>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <optional>

namespace platform::net {

struct Task::State {
    QMutex mutex;
    bool started = false;
    bool finished = false;
    bool cancelRequested = false;
    QPointer<TaskRunner> runner;
};

// Carries one request on the main thread: its own network access manager, the reply, the time-out.
// Deletes itself once the request has ended.
class TaskRunner : public QObject {
public:
    TaskRunner(std::shared_ptr<Task::State> state, Session session, Request request, SuccessBlock success,
               FailureBlock failure);

    ~TaskRunner() override;

    void begin();
    void cancel();
    // Runners alive (Session::runningCount()), and their requests as each was started, which tests look
    // into to tell the running requests apart.
    static int liveCount();
    static QList<Request> liveRequests();

private:
    void onFinished();
    void onDataArrived();
    void onEncrypted();
    void onAuthenticationRequired(QAuthenticator *authenticator);
    void onTimeout();
    std::optional<Error> replyFailure() const;
    // Marks the task ended; false when it had already ended.
    bool claimEnd();
    void abortReply();
    void deliverFailure(const Error &error);
    void deliverSuccess(const QByteArray &reply);

    std::shared_ptr<Task::State> state_;
    Session session_;
    Request request_;
    SuccessBlock success_;
    FailureBlock failure_;
    QNetworkAccessManager *manager_ = nullptr;
    QPointer<QNetworkReply> reply_;
    BoundedReplyBody body_;
    int authenticationFailures_ = 0;
};

}  // namespace platform::net
