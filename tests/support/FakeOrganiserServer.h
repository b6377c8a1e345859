#pragma once

#include "TestCertificates.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace httplib {
class Server;
}

namespace orvotest {

// {"code": 0, "msg": "", "data": data}
QJsonObject ok(const QJsonValue &data = QJsonObject());
// {"code": code, "msg": msg}
QJsonObject failure(int code, const QString &msg);

// What the fake server sends back for one request.
struct FakeReply {
    enum class Mode {
        Answer,
        Hold,  // waits until release() (or the server stops), then answers; gives up when the client closes
        Drop,  // closes the connection in the middle of the reply
    };

    QByteArray body;
    int status = 200;
    QByteArray contentType = "application/json; charset=utf-8";
    Mode mode = Mode::Answer;
    // When above 0, the body is this many filler bytes made while they are sent, never held whole.
    qint64 streamedSize = 0;
    bool announceLength = true;  // a streamed body with Content-Length, else chunked

    static FakeReply json(const QJsonObject &object, Mode mode = Mode::Answer);
    static FakeReply httpError(int status);
    static FakeReply page(const QByteArray &html);
    static FakeReply dropped();
    static FakeReply streamed(qint64 size, bool announceLength);
};

// One request as the server received it, envelope opened.
struct RecordedRequest {
    QString httpMethod;  // "POST", "GET"
    QString path;        // "/ovapi/", "/ovapi/login", ...
    QString method;      // the "method" parameter, the sign-in path's name ("login"), or the path
    QByteArray body;
    QMap<QString, QString> form;           // url-decoded body fields
    QMap<QString, QString> query;          // url-decoded query fields
    QMap<QByteArray, QByteArray> headers;  // names in lower case

    bool enveloped = false;              // a "param" field came and deciphered
    QString plain;                       // the deciphered "param"
    QString parameterString;             // plain without "&sign=..."
    QString sign;                        // the signature sent; empty when none
    QMap<QString, QString> params;       // parameterString split at "&" and each pair's first "="
    std::optional<bool> signatureValid;  // checked only while a signing key is set

    QString header(const QByteArray &name) const { return QString::fromUtf8(headers.value(name.toLower())); }
};

// A request as the server reads it (headers aside): path, query and form decoded, the envelope opened (its
// signature checked against signingKey when one is given), the method named.
RecordedRequest readRequest(const QString &httpMethod, const QByteArray &target, const QByteArray &body,
                            const QString &signingKey = {});

// The organiser's server for tests and the local demo: HTTPS on 127.0.0.1, opens the envelope of every
// request, records it, and answers by method name, sign-in path or page path with scripted replies.
// Handlers run on the server's own threads.
class FakeOrganiserServer {
public:
    using Handler = std::function<FakeReply(const RecordedRequest &)>;

    // The shared test authority's identity for `host`; points the app's addresses at this server until it
    // is destroyed.
    explicit FakeOrganiserServer(TestCertificates::Host host = TestCertificates::Host::Organiser);
    // A given identity and port (0: any free one).
    FakeOrganiserServer(const TestCertificates::Identity &identity, quint16 port, bool pointAppAtServer);
    ~FakeOrganiserServer();
    FakeOrganiserServer(const FakeOrganiserServer &) = delete;
    FakeOrganiserServer &operator=(const FakeOrganiserServer &) = delete;

    bool isListening() const { return port_ != 0; }
    quint16 port() const { return port_; }
    QString apiBase() const;   // https://127.0.0.1:<port>/ovapi/
    QString siteRoot() const;  // https://127.0.0.1:<port>
    // An address on this server; the certificate also covers "localhost".
    QString url(const QString &path, const QString &host = QStringLiteral("127.0.0.1")) const;

    // Scripts the answer to a method name or a sign-in path ("send_login_smscode", "login", "login_out");
    // it answers every such request until replaced.
    void reply(const QString &method, const QJsonObject &json);
    void reply(const QString &method, const FakeReply &reply);
    void handle(const QString &method, Handler handler);
    // Answers any other path (pages, plain GETs).
    void route(const QString &path, Handler handler);
    // Answers every held reply of a request that arrived (and was counted) before this call.
    void release();
    // Signatures are checked against this key (the signed-in user's skey); a bad one gets code 1011.
    // Empty: not checked. The SMS-code and sign-in calls are never checked.
    void setSigningKey(const QString &skey);

    int count(const QString &method) const;
    // Held requests for method whose client closed the connection before their release.
    int closedWhileHeld(const QString &method) const;
    QList<RecordedRequest> requests() const;
    // The latest request for method; an empty record when there was none.
    RecordedRequest last(const QString &method) const;
    void clearRequests();

    static QString apiPath() { return QStringLiteral("/ovapi/"); }

private:
    void start(const TestCertificates::Identity &identity, quint16 port);
    // Records the request, then answers it; a held answer waits for the first release() after its arrival.
    FakeReply respond(const QString &httpMethod, const std::string &target, const std::string &body,
                      const QMap<QByteArray, QByteArray> &headers, int socket);
    FakeReply answer(const RecordedRequest &request);
    RecordedRequest record(const QString &httpMethod, const std::string &target, const std::string &body,
                           const QMap<QByteArray, QByteArray> &headers, quint64 &arrival);
    // False when the client closed the connection first.
    bool hold(quint64 arrival, int socket);
    void pointAppAtServer();
    void restoreAppAddresses();

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    quint16 port_ = 0;
    bool pointsApp_ = false;
    QByteArray savedApiBase_, savedSiteRoot_;
    bool hadApiBase_ = false, hadSiteRoot_ = false;

    mutable std::mutex mutex_;
    std::condition_variable released_;
    quint64 releaseGeneration_ = 0;
    bool stopping_ = false;
    QHash<QString, Handler> methods_;
    QHash<QString, Handler> routes_;
    QString signingKey_;
    QList<RecordedRequest> requests_;
    QStringList closedWhileHeld_;
};

}  // namespace orvotest
