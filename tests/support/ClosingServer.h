#pragma once

#include "TestCertificates.h"

#include <QTcpServer>
#include <atomic>

namespace orvotest {

// An HTTPS server on 127.0.0.1 (the shared test authority's organiser identity) that reads each request
// whole, counts it and closes the connection without answering: the peer a client meets when a connection
// is lost before the reply. Serves while the event loop of the thread that made it runs.
class ClosingServer : public QTcpServer {
public:
    ClosingServer();

    QString url(const QString &path) const;
    // Requests read whole so far.
    int count() const { return count_; }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    std::atomic<int> count_{0};
};

}  // namespace orvotest
