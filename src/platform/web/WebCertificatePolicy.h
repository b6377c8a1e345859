#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>

namespace platform {

// The web engine keeps its own trusted roots, so a server certified by a test authority reaches the
// web view as a certificate error. Such an error is forgiven only when `chain` verifies, host name
// included, up to one of `testAuthorities`; in the app that list is empty and every error refuses.
bool isForgivenCertificateChain(const QList<QSslCertificate> &chain, const QString &hostName,
                                const QList<QSslCertificate> &testAuthorities);

}  // namespace platform
