// The local demo's servers: the organiser's API, the push channel, the file server and the map service,
// on 127.0.0.1 over TLS with a certificate authority made at start. scripts/run starts it and points the
// application at it (README.md).
#include "DemoServer.h"
#include "support/FakeFileServer.h"
#include "support/FakeMapService.h"
#include "support/FakePushServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <mutex>

using namespace Qt::StringLiterals;

namespace {

void announce(const QString &line) {
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    std::fputs(qPrintable(line + u'\n'), stdout);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(u"The organiser's server for the local demo."_s);
    parser.addHelpOption();
    const QCommandLineOption port(u"port"_s, u"Port on 127.0.0.1 (0: any free one)."_s, u"port"_s, u"0"_s);
    const QCommandLineOption caOut(u"ca-out"_s,
                                   u"Writes the demo certificate authority (PEM) to this file."_s, u"file"_s);
    const QCommandLineOption data(u"data"_s, u"The demo data folder."_s, u"folder"_s,
                                  QStringLiteral(ORVO_DEMO_DIR));
    parser.addOptions({port, caOut, data});
    parser.process(app);

    bool portIsNumber = false;
    const uint portNumber = parser.value(port).toUInt(&portIsNumber);
    if (!portIsNumber || portNumber > 65535) {
        announce(u"orvo-demo-server: --port takes a number from 0 to 65535"_s);
        return 2;
    }

    // One authority for the three servers, made for this run only.
    const orvotest::TestCertificates &certificates = orvotest::TestCertificates::shared();
    if (parser.isSet(caOut)) {
        QFile file(parser.value(caOut));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(certificates.authorityPem) < 0) {
            announce(u"orvo-demo-server: cannot write %1"_s.arg(parser.value(caOut)));
            return 1;
        }
    }

    DemoServer server(parser.value(data), certificates.organiser, quint16(portNumber), announce);
    if (!server.isListening()) {
        announce(u"orvo-demo-server: cannot listen on 127.0.0.1:%1"_s.arg(portNumber));
        return 1;
    }
    orvotest::FakePushServer push;
    // The organiser's server runs its handlers on threads of its own; the push server lives here.
    server.setPush([&push](const QString &message, double delaySeconds) {
        QMetaObject::invokeMethod(&push, [&push, message, delaySeconds] {
            QTimer::singleShot(int(delaySeconds * 1000), &push, [&push, message] { push.push(message); });
        });
    });
    const orvotest::FakeFileServer files;
    const orvotest::FakeMapService map;
    announce(u"orvo-demo-server: %1 demo accounts, %2 replies"_s.arg(server.accountCount())
                 .arg(server.replyCount()));
    // scripts/run and the tests read these lines.
    announce(u"ORVO_API_BASE=%1"_s.arg(server.apiBase()));
    announce(u"ORVO_SITE_ROOT=%1"_s.arg(server.siteRoot()));
    announce(u"ORVO_PUSH_URL=%1"_s.arg(push.url()));
    announce(u"ORVO_MAP_API=%1"_s.arg(map.address()));
    announce(u"ORVO_FILE_SERVERS=%1"_s.arg(files.entry()));
    const int code = app.exec();
    server.setPush({});  // the push server goes first
    return code;
}
