#pragma once

#include "TestCertificates.h"

#include <memory>

#include <QtGlobal>
#include <string>

namespace httplib {
class Server;
struct Response;
}  // namespace httplib

namespace orvotest {

// An HTTPS server presenting a test identity; nullptr when its certificate or key cannot be read.
std::unique_ptr<httplib::Server> makeHttpsServer(const TestCertificates::Identity &identity);

// Answers with a body of `size` bytes, {"code":0,"msg":"","data":"xxx..."}, made as it is sent: the
// server never holds it whole, so a test can measure what the client holds. With Content-Length, or
// chunked.
void writeStreamedBody(qint64 size, bool announceLength, const std::string &contentType,
                       httplib::Response &response);

}  // namespace orvotest
