/*
 * Runs an HTTPS httplib server on a loopback port that decodes each request, records it and
 * answers it from scripted handlers. Each request passes through respond(): record() parses it
 * under the lock and notes the current release generation, answer() picks a handler by method and
 * then by path, and a Hold reply waits in hold() until release() or shutdown while it watches for
 * the client to close. The server threads and the test thread share the recorded list, the
 * handlers, the signing key and the generation through one mutex. When asked, it swaps
 * ORVO_API_BASE and ORVO_SITE_ROOT for its own addresses and restores them on destruction.
 */
#include "FakeOrganiserServer.h"

#include "HttpsServer.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVInterface.h"
#include "ParamDecipher.h"

#include <httplib.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <QCryptographicHash>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <atomic>

using namespace Qt::StringLiterals;

namespace orvotest {

namespace {

// A form or query text: pairs split at "&", each at its first "=", "+" read as a space, as any server reads
// it.
QMap<QString, QString> decodeForm(const QByteArray &text) {
    // Example: "a=1&b=x+y&c" gives a "1", b "x y", and c a null string. Empty pairs from "&&" are
    // skipped, and a repeated key keeps its last value.
    QMap<QString, QString> fields;
    for (const QByteArray &pair : text.split('&')) {
        if (pair.isEmpty()) continue;
        const qsizetype equals = pair.indexOf('=');
        // '+' is turned into a space before percent-decoding, so "%2B" still decodes to a plus.
        auto decode = [](QByteArray part) { return QUrl::fromPercentEncoding(part.replace('+', ' ')); };
        fields.insert(decode(pair.left(equals < 0 ? pair.size() : equals)),
                      equals < 0 ? QString() : decode(pair.mid(equals + 1)));
    }
    return fields;
}

void openEnvelope(RecordedRequest &request, const QString &signingKey) {
    // A param field in the body takes precedence over one in the query, even when the body's value
    // is empty.
    const QString param =
        request.form.contains(u"param"_s) ? request.form.value(u"param"_s) : request.query.value(u"param"_s);
    if (param.isEmpty()) return;
    const std::optional<QByteArray> plain = decipherParam(param.toLatin1());
    // A param that does not decipher leaves enveloped false and params empty.
    if (!plain) return;
    request.enveloped = true;
    request.plain = QString::fromUtf8(*plain);
    request.parameterString = request.plain;
    // The signature counts only as the last field and only as exactly 32 lowercase hex digits;
    // otherwise it stays in parameterString and sign stays empty.
    static const QRegularExpression signature(u"&sign=([0-9a-f]{32})$"_s);
    if (const QRegularExpressionMatch match = signature.match(request.plain); match.hasMatch()) {
        request.parameterString = request.plain.left(match.capturedStart());
        request.sign = match.captured(1);
    }
    // Unlike decodeForm, these pairs are not percent-decoded.
    for (const QString &pair : request.parameterString.split(u'&', Qt::SkipEmptyParts)) {
        const qsizetype equals = pair.indexOf(u'=');
        request.params.insert(pair.left(equals < 0 ? pair.size() : equals),
                              equals < 0 ? QString() : pair.mid(equals + 1));
    }
    // Without a key, signatureValid stays unset, and answer() does not treat that as a failure.
    if (!signingKey.isEmpty()) {
        // The expected signature is the MD5 hex of parameterString, then "&", then the key:
        // "method=x" signed with key k hashes "method=x&k".
        const QByteArray expected =
            QCryptographicHash::hash((request.parameterString + u'&' + signingKey).toUtf8(),
                                     QCryptographicHash::Md5)
                .toHex();
        request.signatureValid = !request.sign.isEmpty() && request.sign.toLatin1() == expected;
    }
}

void writeReply(const FakeReply &reply, httplib::Response &response) {
    response.status = reply.status;
    // A positive streamed size takes precedence over both Drop and the body.
    if (reply.streamedSize > 0) {
        writeStreamedBody(reply.streamedSize, reply.announceLength, reply.contentType.toStdString(),
                          response);
        return;
    }
    if (reply.mode == FakeReply::Mode::Drop) {
        // Announces a body, then fails to write it: the client sees the connection end mid-reply.
        response.set_content_provider(size_t(1024), reply.contentType.toStdString(),
                                      [](size_t, size_t, httplib::DataSink &) { return false; });
        return;
    }
    response.set_content(reply.body.toStdString(), reply.contentType.toStdString());
}

}  // namespace

QJsonObject ok(const QJsonValue &data) {
    return {{u"code"_s, 0}, {u"msg"_s, u""_s}, {u"data"_s, data}};
}

QJsonObject failure(int code, const QString &msg) {
    return {{u"code"_s, code}, {u"msg"_s, msg}};
}

// Only the body and the mode are set; the status stays 200 and the type stays JSON.
FakeReply FakeReply::json(const QJsonObject &object, Mode mode) {
    FakeReply reply;
    reply.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    reply.mode = mode;
    return reply;
}

FakeReply FakeReply::httpError(int status) {
    FakeReply reply;
    reply.status = status;
    reply.body = "error";
    reply.contentType = "text/plain";
    return reply;
}

FakeReply FakeReply::page(const QByteArray &html) {
    FakeReply reply;
    reply.body = html;
    reply.contentType = "text/html; charset=utf-8";
    return reply;
}

FakeReply FakeReply::dropped() {
    FakeReply reply;
    reply.mode = Mode::Drop;
    return reply;
}

FakeReply FakeReply::streamed(qint64 size, bool announceLength) {
    FakeReply reply;
    reply.streamedSize = size;
    reply.announceLength = announceLength;
    return reply;
}

FakeOrganiserServer::FakeOrganiserServer(TestCertificates::Host host) {
    start(TestCertificates::shared().identity(host), 0);
    pointAppAtServer();
}

FakeOrganiserServer::FakeOrganiserServer(const TestCertificates::Identity &identity, quint16 port,
                                         bool pointAppAtServer) {
    start(identity, port);
    if (pointAppAtServer) this->pointAppAtServer();
}

FakeOrganiserServer::~FakeOrganiserServer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    released_.notify_all();
    // server_ is null when makeHttpsServer failed, so stop() is called only on a server that
    // exists.
    if (server_) server_->stop();
    if (thread_.joinable()) thread_.join();
    // Only a server that took over the addresses restores them.
    if (pointsApp_) restoreAppAddresses();
}

void FakeOrganiserServer::start(const TestCertificates::Identity &identity, quint16 port) {
    server_ = makeHttpsServer(identity);
    if (!server_) return;
    // Every client request has a connection of its own; none is kept open.
    server_->set_keep_alive_max_count(1);
    // A client that reads a long reply slowly (a loaded machine, a small read buffer) must not be cut off
    // by the server's default five-second write time-out.
    server_->set_write_timeout(60, 0);

    auto headersOf = [](const httplib::Request &request) {
        QMap<QByteArray, QByteArray> headers;
        for (const auto &[name, value] : request.headers)
            headers.insert(QByteArray::fromStdString(name).toLower(), QByteArray::fromStdString(value));
        return headers;
    };
    // A reader, not a parsed body: bodies over 8 KiB must arrive too.
    server_->Post(".*", [this, headersOf](const httplib::Request &request, httplib::Response &response,
                                          const httplib::ContentReader &content) {
        // The reader appends every chunk and never aborts, so the whole body arrives before
        // respond() runs.
        std::string body;
        content([&body](const char *data, size_t length) {
            body.append(data, length);
            return true;
        });
        // SSL_get_fd supplies the raw socket, so a held reply can poll it to see whether the
        // client has closed.
        writeReply(respond(u"POST"_s, request.target, body, headersOf(request), SSL_get_fd(request.ssl)),
                   response);
    });
    server_->Get(".*", [this, headersOf](const httplib::Request &request, httplib::Response &response) {
        writeReply(respond(u"GET"_s, request.target, {}, headersOf(request), SSL_get_fd(request.ssl)),
                   response);
    });

    // A fixed port is used as given, and -1 marks a failed bind, so both branches share
    // bind_to_any_port's check below.
    const int bound = port ? (server_->bind_to_port("127.0.0.1", port) ? port : -1)
                           : server_->bind_to_any_port("127.0.0.1");
    if (bound <= 0) return;
    port_ = quint16(bound);
    // The shared flag ends the wait below if listening returns at once and is_running() never
    // reports true.
    auto ended = std::make_shared<std::atomic<bool>>(false);
    thread_ = std::thread([this, ended] {
        server_->listen_after_bind();
        *ended = true;
    });
    // stop() only ends a loop that is running, so a server destroyed at once must see it run first.
    while (!server_->is_running() && !*ended) std::this_thread::yield();
}

FakeReply FakeOrganiserServer::respond(const QString &httpMethod, const std::string &target,
                                       const std::string &body, const QMap<QByteArray, QByteArray> &headers,
                                       int socket) {
    quint64 arrival = 0;
    const RecordedRequest request = record(httpMethod, target, body, headers, arrival);
    FakeReply reply = answer(request);
    // Only a Hold reply waits. A false result means the client left first; its method is counted
    // in closedWhileHeld_, and the reply is still handed back.
    if (reply.mode == FakeReply::Mode::Hold && !hold(arrival, socket)) {
        std::lock_guard lock(mutex_);
        closedWhileHeld_.append(request.method);
    }
    return reply;
}

RecordedRequest readRequest(const QString &httpMethod, const QByteArray &target, const QByteArray &body,
                            const QString &signingKey) {
    RecordedRequest request;
    request.httpMethod = httpMethod;
    const qsizetype question = target.indexOf('?');
    request.path = QUrl::fromPercentEncoding(target.left(question < 0 ? target.size() : question));
    // A target with no '?' leaves the query empty.
    if (question >= 0) request.query = decodeForm(target.mid(question + 1));
    request.body = body;
    request.form = decodeForm(request.body);
    const QString apiPath = FakeOrganiserServer::apiPath();
    // The sign-in paths are compared whole, so anything after "login" is not exempt.
    const bool signInPath =
        request.path == apiPath + u"send_login_smscode"_s || request.path == apiPath + u"login"_s;
    // Nobody has a signing key before signing in, so those two calls are never checked.
    openEnvelope(request, signInPath ? QString() : signingKey);
    // "/ovapi/" takes its method from the "method" parameter, "/ovapi/login" becomes "login", and
    // "/page" keeps "/page" as its method.
    if (request.path == apiPath) {
        request.method = request.params.value(u"method"_s);
    } else if (request.path.startsWith(apiPath)) {
        request.method = request.path.mid(apiPath.size());
    } else {
        request.method = request.path;
    }
    return request;
}

RecordedRequest FakeOrganiserServer::record(const QString &httpMethod, const std::string &target,
                                            const std::string &body,
                                            const QMap<QByteArray, QByteArray> &headers, quint64 &arrival) {
    // The parse runs under the lock because it reads signingKey_.
    std::lock_guard lock(mutex_);
    RecordedRequest request = readRequest(httpMethod, QByteArray::fromStdString(target),
                                          QByteArray::fromStdString(body), signingKey_);
    request.headers = headers;
    requests_.append(request);
    // The generation is read in the same locked step that appends the request, so any release()
    // after a request is counted frees it.
    arrival = releaseGeneration_;
    return request;
}

FakeReply FakeOrganiserServer::answer(const RecordedRequest &request) {
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        // Only an explicit false fails. An unset check, from no key or a sign-in call, passes; a
        // false one gets code 1011 before any handler runs.
        if (request.signatureValid == false) return FakeReply::json(failure(1011, u"签名错误"_s));
        // A handler for the method name takes precedence over one for the path.
        handler = methods_.value(request.method, routes_.value(request.path));
    }
    if (!handler) {
        // An unscripted path outside the API gets a plain HTTP 404. An API call gets HTTP 200 with
        // a JSON failure code of 404.
        if (!request.path.startsWith(apiPath())) return FakeReply::httpError(404);
        return FakeReply::json(failure(404, u"no reply scripted"_s));
    }
    // The handler runs outside the lock, so it may call reply() or other locking members without
    // deadlock.
    return handler(request);
}

bool FakeOrganiserServer::hold(quint64 arrival, int socket) {
    // A client waiting for its reply sends nothing more: anything to read on its connection is its close.
    const auto clientClosed = [socket] {
        // A zero time-out makes poll only check the socket's state without waiting.
        pollfd polled{socket, POLLIN | POLLRDHUP, 0};
        // A negative socket never counts as closed, so such a hold waits for release or stop
        // alone.
        return socket >= 0 && ::poll(&polled, 1, 0) > 0;
    };
    std::unique_lock lock(mutex_);
    // The loop wakes every 10 ms to check for a close, because a client closing does not notify
    // the condition variable.
    while (!released_.wait_for(lock, std::chrono::milliseconds(10),
                               [&] { return stopping_ || releaseGeneration_ != arrival; })) {
        if (clientClosed()) return false;
    }
    return true;
}

void FakeOrganiserServer::release() {
    {
        std::lock_guard lock(mutex_);
        // Requests already recorded hold an older generation, so they all wake; any request
        // recorded later captures the new value and keeps waiting.
        ++releaseGeneration_;
    }
    released_.notify_all();
}

QString FakeOrganiserServer::apiBase() const {
    return siteRoot() + apiPath();
}

QString FakeOrganiserServer::siteRoot() const {
    return u"https://127.0.0.1:%1"_s.arg(port_);
}

QString FakeOrganiserServer::url(const QString &path, const QString &host) const {
    // The host is put in as given, with no check that the certificate covers it.
    return u"https://%1:%2%3"_s.arg(host).arg(port_).arg(path);
}

void FakeOrganiserServer::reply(const QString &method, const QJsonObject &json) {
    reply(method, FakeReply::json(json));
}

void FakeOrganiserServer::reply(const QString &method, const FakeReply &reply) {
    handle(method, [reply](const RecordedRequest &) { return reply; });
}

void FakeOrganiserServer::handle(const QString &method, Handler handler) {
    std::lock_guard lock(mutex_);
    // A second call for the same method replaces the earlier handler.
    methods_.insert(method, std::move(handler));
}

void FakeOrganiserServer::route(const QString &path, Handler handler) {
    std::lock_guard lock(mutex_);
    routes_.insert(path, std::move(handler));
}

void FakeOrganiserServer::setSigningKey(const QString &skey) {
    std::lock_guard lock(mutex_);
    signingKey_ = skey;
}

int FakeOrganiserServer::closedWhileHeld(const QString &method) const {
    std::lock_guard lock(mutex_);
    // Counts only holds that ended because the client closed, not those that a release or stop
    // ended.
    return int(closedWhileHeld_.count(method));
}

int FakeOrganiserServer::count(const QString &method) const {
    std::lock_guard lock(mutex_);
    // Counts only the requests still recorded; clearRequests() resets every count to zero.
    return int(std::count_if(requests_.cbegin(), requests_.cend(),
                             [&](const RecordedRequest &request) { return request.method == method; }));
}

QList<RecordedRequest> FakeOrganiserServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

RecordedRequest FakeOrganiserServer::last(const QString &method) const {
    std::lock_guard lock(mutex_);
    // The search runs from the newest request backwards, so the latest match wins.
    for (auto it = requests_.crbegin(); it != requests_.crend(); ++it)
        if (it->method == method) return *it;
    return {};
}

void FakeOrganiserServer::clearRequests() {
    std::lock_guard lock(mutex_);
    requests_.clear();
}

void FakeOrganiserServer::pointAppAtServer() {
    // Only a server that is listening takes over the addresses, so a failed start leaves the
    // environment alone and the destructor restores nothing.
    if (!isListening()) return;
    pointsApp_ = true;
    // Whether each variable was set is kept apart from its value, so the restore can unset a
    // variable that was absent before.
    hadApiBase_ = qEnvironmentVariableIsSet("ORVO_API_BASE");
    hadSiteRoot_ = qEnvironmentVariableIsSet("ORVO_SITE_ROOT");
    savedApiBase_ = qgetenv("ORVO_API_BASE");
    savedSiteRoot_ = qgetenv("ORVO_SITE_ROOT");
    qputenv("ORVO_API_BASE", apiBase().toUtf8());
    qputenv("ORVO_SITE_ROOT", siteRoot().toUtf8());
    OVInterface::sharedInterface().initDomain();
}

void FakeOrganiserServer::restoreAppAddresses() {
    auto restore = [](const char *name, bool had, const QByteArray &value) {
        if (had)
            qputenv(name, value);
        else
            qunsetenv(name);
    };
    restore("ORVO_API_BASE", hadApiBase_, savedApiBase_);
    restore("ORVO_SITE_ROOT", hadSiteRoot_, savedSiteRoot_);
    OVInterface::sharedInterface().initDomain();
}

}  // namespace orvotest
