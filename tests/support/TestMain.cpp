// The one main of every test binary: a QApplication on the offscreen platform, a private app home.
#include "platform/net/TrustStore.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QTemporaryDir>

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QTemporaryDir home;
    QTemporaryDir keychain;
    qputenv("ORVO_HOME", home.path().toUtf8());
    qputenv("ORVO_KEYCHAIN_DIR", keychain.path().toUtf8());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // The system's roots take seconds to read under the sanitizers: read once here, not inside the first
    // test's waiting time for its first TLS connection.
    platform::net::trustedRoots();
    return RUN_ALL_TESTS();
}
