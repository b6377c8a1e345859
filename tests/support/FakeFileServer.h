#pragma once

#include "ScopedEnvironment.h"
#include "TestCertificates.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace httplib {
class Server;
}

namespace orvotest {

// One file as the file server received it.
struct ReceivedUpload {
    QString guid, uid, index, domain;
    QString fileName;
    QByteArray content;
    QMap<QByteArray, QByteArray> headers;  // names in lower case
};

// The file server for tests: takes multipart posts on "/upload" on 127.0.0.1 (HTTPS by default)
// and answers each with a stored address or a refusal. Handlers run on the server's own threads.
// Points the app's file-server list (ORVO_FILE_SERVERS) at itself while it lives.
class FakeFileServer {
public:
    enum class Scheme { Https, Http };
    enum class Mode {
        Store,      // {"code": 0, "url": storedUrl(content)}
        Refuse,     // {"code": 1, "msg": ...}
        HttpError,  // status 500
        Hold,       // waits until release() (or the server stops), then stores
        Oversized,  // answers with a 17 MiB body, past any client's reply limit
    };

    explicit FakeFileServer(Scheme scheme = Scheme::Https,
                            TestCertificates::Host host = TestCertificates::Host::Organiser);
    ~FakeFileServer();
    FakeFileServer(const FakeFileServer &) = delete;
    FakeFileServer &operator=(const FakeFileServer &) = delete;

    quint16 port() const { return port_; }
    // An ORVO_FILE_SERVERS entry for this server: "localhost@127.0.0.1:<port>".
    QString entry() const;
    // The framework's list form: [{"host": "localhost", "ip": "127.0.0.1", "port": <port>}].
    QString serverListJson() const;
    // The address answered for a stored file: derived from its content, so tests can predict it.
    static QString storedUrl(const QByteArray &content);

    void setMode(Mode mode);
    void release();

    QList<ReceivedUpload> uploads() const;
    int holding() const;

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    quint16 port_ = 0;
    std::unique_ptr<ScopedEnvironment> pointed_;

    mutable std::mutex mutex_;
    std::condition_variable released_;
    quint64 releaseGeneration_ = 0;
    int holding_ = 0;
    bool stopping_ = false;
    Mode mode_ = Mode::Store;
    QList<ReceivedUpload> uploads_;
};

}  // namespace orvotest
