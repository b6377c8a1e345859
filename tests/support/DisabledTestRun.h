#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace orvotest {

// This test binary run once more, as a child, for the disabled tests `filter` names: a test whose work must
// end a process of its own (its exit, its engine's flags). The child runs them whichever shard of the binary
// asks, with `environment`.
struct DisabledTestRun {
    bool finished = false;  // within the time given
    QProcess::ExitStatus status = QProcess::CrashExit;
    int exitCode = -1;
    QString output;  // standard output and error together
};

inline DisabledTestRun runDisabledTests(const QString &filter, QProcessEnvironment environment, int timeoutMs) {
    environment.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    environment.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + filter});
    DisabledTestRun run;
    run.finished = child.waitForFinished(timeoutMs);
    run.status = child.exitStatus();
    run.exitCode = child.exitCode();
    run.output = QString::fromUtf8(child.readAll());
    return run;
}

}  // namespace orvotest
