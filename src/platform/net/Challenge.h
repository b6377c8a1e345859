#pragma once

#include <QList>
#include <QSslCertificate>
#include <QSslError>
#include <QSslKey>
#include <QString>
#include <functional>

namespace platform::net {

// An authentication question a server puts to a session, and the handler's answer.
struct Challenge {
    enum class Kind { ServerTrust, ClientCertificate, HttpBasic, HttpNtlm, Other };

    Kind kind = Kind::Other;
    QString host;
    int previousFailureCount = 0;
    QList<QSslError> trustErrors;  // ServerTrust: what full verification of the chain and host name found
};

enum class Disposition { UseCredential, PerformDefaultHandling, CancelChallenge };

struct Credential {
    QSslCertificate certificate;
    QSslKey privateKey;
    QList<QSslCertificate> chain;
};

// Answers a challenge; fills `credential` when it answers UseCredential for a client certificate.
using ChallengeHandler = std::function<Disposition(const Challenge &, Credential &credential)>;

}  // namespace platform::net
