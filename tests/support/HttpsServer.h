#pragma once

#include "TestCertificates.h"

#include <memory>

namespace httplib {
class Server;
}

namespace orvotest {

// An HTTPS server presenting a test identity; nullptr when its certificate or key cannot be read.
std::unique_ptr<httplib::Server> makeHttpsServer(const TestCertificates::Identity &identity);

}  // namespace orvotest
