#include "AppEntry/AppDelegate.h"
#include "platform/application/Application.h"
#include "platform/media/MediaDevices.h"
#include "platform/media/VideoPlayer.h"
#include "platform/net/TrustStore.h"

#include <QSslCertificate>
#include <cstdio>

namespace {

// The local demo (scripts/run) serves with a certificate authority of its own, made for the run. The
// application trusts it only when ORVO_EXTRA_CA names its PEM file; nothing else widens what it trusts.
void trustDemoAuthority() {
    const QString path = qEnvironmentVariable("ORVO_EXTRA_CA");
    if (path.isEmpty()) return;
    const QList<QSslCertificate> authorities = QSslCertificate::fromPath(path, QSsl::Pem);
    if (authorities.isEmpty())
        std::fprintf(stderr, "ORVO_EXTRA_CA: no PEM certificate in %s\n", qPrintable(path));
    for (const QSslCertificate &authority : authorities) platform::net::addTrustedCaForTests(authority);
}

}  // namespace

int main(int argc, char **argv) {
    return platform::applicationMain(argc, argv, [] {
        trustDemoAuthority();
        // Movies play through the system's media player; tests install scripted players instead.
        platform::media::VideoPlayer::setFactory([](const QString &path, QObject *parent) {
            return platform::media::MediaDevices::shared().videoPlayer(path, parent);
        });
        return std::make_unique<AppDelegate>();
    });
}
