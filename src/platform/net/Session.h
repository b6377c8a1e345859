#pragma once

#include "platform/net/Challenge.h"
#include "platform/net/Error.h"
#include "platform/net/Request.h"
#include "platform/net/Task.h"

#include <QStringList>
#include <functional>

namespace platform::net {

using SuccessBlock = std::function<void(const QByteArray &reply)>;
using FailureBlock = std::function<void(const Error &error)>;

// The settings of an HTTP session. Every start() uses a network access manager of its own, verifies the
// whole certificate chain and the host name, and delivers the reply or the failure on the main thread.
class Session {
public:
    // Seconds of scheduler time before a request fails as timed out.
    double timeoutInterval = 30.0;
    // Replies with another content type fail; "type/*" accepts every subtype; an empty list accepts all.
    QStringList acceptableContentTypes;
    // Answers server-trust, client-certificate and HTTP authentication questions; none by default.
    ChallengeHandler challengeHandler;

    // Starts the request on the main thread (at once when called there). Never returns null.
    TaskPtr start(Request request, SuccessBlock success, FailureBlock failure) const;

    // Whether the content type of a reply is one this session accepts.
    bool acceptsContentType(const QString &contentType) const;

    // Requests of every session begun on the main thread whose reply or failure has not been handed over
    // and gone yet; tests wait for zero instead of waiting out a guess.
    static int runningCount();
};

}  // namespace platform::net
