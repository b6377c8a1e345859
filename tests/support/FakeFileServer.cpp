/*
 * Runs an httplib server on its own thread that records every multipart post to "/upload" and
 * answers it according to the current mode. The constructor registers the handler, binds a free
 * loopback port, starts listening, waits until the server runs, and only then sets
 * ORVO_FILE_SERVERS to its entry. The recorded uploads, the mode and the release state are shared
 * between the handlers and the test thread under one mutex. A Hold handler sleeps on a condition
 * variable until release() bumps the generation or the destructor sets stopping.
 */
#include "FakeFileServer.h"

#include "HttpsServer.h"

#include <httplib.h>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace orvotest {

namespace {

std::unique_ptr<httplib::Server> makeServer(FakeFileServer::Scheme scheme,
                                            const TestCertificates::Identity &identity) {
    // Plain HTTP needs no identity; every other scheme goes through the shared HTTPS factory.
    if (scheme == FakeFileServer::Scheme::Http) return std::make_unique<httplib::Server>();
    return makeHttpsServer(identity);
}

QString field(const httplib::Request &request, const char *name) {
    // A field that is missing from the form gives a null QString, not an error.
    return request.has_file(name) ? QString::fromStdString(request.get_file_value(name).content) : QString();
}

}  // namespace

FakeFileServer::FakeFileServer(Scheme scheme, TestCertificates::Host host)
    : server_(makeServer(scheme, TestCertificates::shared().identity(host))) {
    // One request per connection: a kept-alive one would hold the server's stop for seconds.
    server_->set_keep_alive_max_count(1);
    // A client that reads a long reply slowly (a loaded machine, a small read buffer) must not be cut off
    // by the server's default five-second write time-out.
    server_->set_write_timeout(60, 0);
    server_->Post("/upload", [this](const httplib::Request &request, httplib::Response &response) {
        ReceivedUpload upload;
        upload.guid = field(request, "guid");
        upload.uid = field(request, "uid");
        upload.index = field(request, "index");
        upload.domain = field(request, "domain");
        if (request.has_file("file")) {
            const httplib::MultipartFormData file = request.get_file_value("file");
            upload.fileName = QString::fromStdString(file.filename);
            upload.content = QByteArray::fromStdString(file.content);
        }
        // Header names are lower-cased here, so lookups in ReceivedUpload::headers do not depend
        // on the case the client sent.
        for (const auto &[name, value] : request.headers)
            upload.headers.insert(QByteArray::fromStdString(name).toLower(),
                                  QByteArray::fromStdString(value));

        // The upload is recorded before any hold, so a test can see it while the handler is still
        // waiting.
        std::unique_lock lock(mutex_);
        uploads_.append(upload);
        if (mode_ == Mode::Hold) {
            ++holding_;
            // The generation is captured on arrival, so only a release() after this point wakes
            // the handler: arriving at generation 2, it waits until release() makes it 3. The
            // predicate also absorbs spurious wake-ups.
            const quint64 generation = releaseGeneration_;
            released_.wait(lock, [&] { return stopping_ || releaseGeneration_ != generation; });
            --holding_;
        }
        QJsonObject answer;
        // The mode is read again after the wait, so a test may change it while a reply is held.
        switch (mode_) {
            case Mode::Refuse:
                answer = {{u"code"_s, 1}, {u"msg"_s, u"文件被拒绝"_s}};
                break;
            case Mode::HttpError:
                response.status = 500;
                return;
            case Mode::Oversized:
                // A body of 17 * 1024 * 1024 bytes is written as a stream instead of being built
                // whole in memory.
                writeStreamedBody(17 * 1024 * 1024, false, "application/json", response);
                return;
            default:
                // Store, and Hold once it is released, both answer with the address derived from
                // the content.
                answer = {{u"code"_s, 0}, {u"url"_s, storedUrl(upload.content)}};
        }
        response.set_content(QJsonDocument(answer).toJson(QJsonDocument::Compact).toStdString(),
                             "application/json; charset=utf-8");
    });
    const int bound = server_->bind_to_any_port("127.0.0.1");
    // When the bind fails, port_ stays 0, no thread starts and the environment is not touched.
    if (bound <= 0) return;
    port_ = quint16(bound);
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() only reaches a server that already runs: wait for it, so a short test cannot hang the
    // destructor.
    while (!server_->is_running()) std::this_thread::yield();
    pointed_ = std::make_unique<ScopedEnvironment>("ORVO_FILE_SERVERS", entry().toUtf8());
}

// Stopping is set and every waiter is woken before stop(), so held handlers return and the listen
// thread can be joined.
FakeFileServer::~FakeFileServer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    released_.notify_all();
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

QString FakeFileServer::entry() const {
    return u"localhost@127.0.0.1:%1"_s.arg(port_);
}

QString FakeFileServer::serverListJson() const {
    const QJsonArray list{
        QJsonObject{{u"host"_s, u"localhost"_s}, {u"ip"_s, u"127.0.0.1"_s}, {u"port"_s, port_}}};
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

QString FakeFileServer::storedUrl(const QByteArray &content) {
    // The address is the MD5 hex of the bytes, so equal content always gives the same address.
    return u"https://files.harlo.example/stored/%1"_s.arg(
        QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex()));
}

void FakeFileServer::setMode(Mode mode) {
    std::lock_guard lock(mutex_);
    mode_ = mode;
}

void FakeFileServer::release() {
    {
        std::lock_guard lock(mutex_);
        // Bumping the generation frees only the handlers that arrived before this call; any later
        // arrival captures the new value.
        ++releaseGeneration_;
    }
    released_.notify_all();
}

QList<ReceivedUpload> FakeFileServer::uploads() const {
    std::lock_guard lock(mutex_);
    // Returns a copy taken under the lock, so the caller's list does not change as more uploads
    // arrive.
    return uploads_;
}

int FakeFileServer::holding() const {
    std::lock_guard lock(mutex_);
    return holding_;
}

}  // namespace orvotest
