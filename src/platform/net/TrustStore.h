#pragma once

#include <QList>
#include <QSslCertificate>

namespace platform::net {

// The roots every TLS connection is verified against: the system's trusted roots, plus test authorities.
// Every client socket (HTTP, push channel, uploads) uses this list with peer and host-name verification.
QList<QSslCertificate> trustedRoots();

// Trusts one more certificate authority for the rest of the process. Only tests, and the local demo
// through the explicit ORVO_EXTRA_CA variable read by main, call it; no app setting reaches it.
void addTrustedCaForTests(const QSslCertificate &certificate);

// The authorities added by addTrustedCaForTests (empty in the app), for clients with their own trust
// store, such as the web engine.
QList<QSslCertificate> testAuthorities();

}  // namespace platform::net
