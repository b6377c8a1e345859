#include "platform/web/WebCertificatePolicy.h"

#include <QSslError>
#include <algorithm>

namespace platform {

bool isForgivenCertificateChain(const QList<QSslCertificate> &chain, const QString &hostName,
                                const QList<QSslCertificate> &testAuthorities) {
    if (chain.isEmpty() || hostName.isEmpty()) return false;
    for (const QSslCertificate &authority : testAuthorities) {
        QList<QSslCertificate> candidate = chain;
        if (candidate.last() != authority) candidate.append(authority);
        // The authority is self-signed and unknown to the system: that is the one complaint to forgive.
        // A wrong host name, a bad signature or an expired certificate still refuses.
        const QList<QSslError> errors = QSslCertificate::verify(candidate, hostName);
        const bool onlyTheAuthority = std::all_of(errors.begin(), errors.end(), [&](const QSslError &error) {
            return error.error() == QSslError::SelfSignedCertificateInChain &&
                   error.certificate() == authority;
        });
        if (onlyTheAuthority) return true;
    }
    return false;
}

}  // namespace platform
