#pragma once

#include <QByteArray>
#include <QSslCertificate>
#include <QSslKey>

namespace orvotest {

// A certificate authority made at run time with two server identities it signed: the organiser's (names
// "localhost" and IP 127.0.0.1) and another host's ("other.invalid"), which a client must refuse.
class TestCertificates {
public:
    enum class Host { Organiser, Other };

    struct Identity {
        QByteArray certificatePem;
        QByteArray privateKeyPem;
        QSslCertificate certificate() const { return QSslCertificate(certificatePem, QSsl::Pem); }
        QSslKey privateKey() const { return QSslKey(privateKeyPem, QSsl::Ec, QSsl::Pem); }
    };

    // The process's one test authority, made on first use and trusted by the HTTP client from then on.
    static const TestCertificates &shared();
    // A fresh authority (the demo makes its own at start).
    static TestCertificates generate();

    QByteArray authorityPem;
    QSslCertificate authority() const { return QSslCertificate(authorityPem, QSsl::Pem); }
    Identity organiser;
    Identity other;

    const Identity &identity(Host host) const { return host == Host::Organiser ? organiser : other; }
};

}  // namespace orvotest
