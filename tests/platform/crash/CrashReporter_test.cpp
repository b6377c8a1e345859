/*
 * Death tests raise a fatal signal in a forked child, then look in the report folder for exactly
 * one new crash log. That log must be unreadable by group and others, open with the app id,
 * version and user, and name the signal and a backtrace. A separate test checks where the folder
 * lies and that it exists.
 */
#include "platform/crash/CrashReporter.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <csignal>

using platform::crash::CrashReporter;

namespace {

// Only files matching crash-*.log count, sorted by name, so any other files in the folder are
// ignored.
QStringList reports() {
    return QDir(CrashReporter::reportFolder())
        .entryList({QStringLiteral("crash-*.log")}, QDir::Files, QDir::Name);
}

class CrashReporterDeath : public ::testing::TestWithParam<int> {};

// The child of a "fast" death test is a plain fork: it shares the reporter started here and the app home.
TEST_P(CrashReporterDeath, AFatalSignalLeavesAReportWithTheIdentity) {
    GTEST_FLAG_SET(death_test_style, "fast");
    CrashReporter::startWithAppId(QStringLiteral("0a1b2c3d4e"));
    CrashReporter::setAppVersion(QStringLiteral("1.0.0"));
    CrashReporter::setUserIdentifier(QStringLiteral("10001"));
    const QStringList before = reports();

    const int signal = GetParam();
    EXPECT_DEATH(raise(signal), "");

    QStringList added = reports();
    // Names that existed before the death are removed, so reports left by earlier runs or other
    // signal parameters do not count.
    for (const QString &name : before) added.removeAll(name);
    ASSERT_EQ(added.size(), 1);
    QFile file(CrashReporter::reportFolder() + u'/' + added.first());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    const QString report = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(report.startsWith(QStringLiteral("app id: 0a1b2c3d4e\nversion: 1.0.0\nuser: 10001\n")))
        << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("signal: %1 (").arg(signal))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("backtrace:\n"))) << report.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Signals, CrashReporterDeath, ::testing::Values(SIGABRT, SIGSEGV, SIGFPE));

TEST(CrashReporter, ReportsGoToTheAppHomeCaches) {
    CrashReporter::startWithAppId(QStringLiteral("0a1b2c3d4e"));
    EXPECT_TRUE(CrashReporter::isStarted());
    EXPECT_TRUE(CrashReporter::reportFolder().endsWith(QStringLiteral("/Library/Caches/crash")));
    EXPECT_TRUE(QDir(CrashReporter::reportFolder()).exists());
}

}  // namespace
