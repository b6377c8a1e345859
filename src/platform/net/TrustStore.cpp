#include "platform/net/TrustStore.h"

#include <QMutex>
#include <QSslConfiguration>
#include <optional>

namespace platform::net {

namespace {

struct Roots {
    QMutex mutex;
    std::optional<QList<QSslCertificate>> system;
    QList<QSslCertificate> testAuthorities;
};

Roots &roots() {
    static Roots instance;
    return instance;
}

}  // namespace

QList<QSslCertificate> trustedRoots() {
    Roots &r = roots();
    QMutexLocker lock(&r.mutex);
    // An explicit CA list switches off on-demand loading, so the system's roots are listed up front.
    if (!r.system) r.system = QSslConfiguration::systemCaCertificates();
    return *r.system + r.testAuthorities;
}

void addTrustedCaForTests(const QSslCertificate &certificate) {
    Roots &r = roots();
    QMutexLocker lock(&r.mutex);
    if (!r.testAuthorities.contains(certificate)) r.testAuthorities.append(certificate);
}

QList<QSslCertificate> testAuthorities() {
    Roots &r = roots();
    QMutexLocker lock(&r.mutex);
    return r.testAuthorities;
}

}  // namespace platform::net
