// The check before each use of the app home, where it costs most: the folders above the home writable by
// the person's own private group (what a umask of 002 leaves), so the check must know that group has no
// other member. Against the system's group database and against a group file of 20,000 entries (as a
// directory-backed machine has). Measures a folder ask (the caches' folder) and a small write into it (the
// write's own sync included). Goal: a folder ask well under a millisecond whatever the group file's size.
#include "platform/foundation/AppHome.h"

#include <benchmark/benchmark.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

using platform::AppHome;

constexpr int kSystemGroups = 0;
constexpr int kDirectoryGroups = 20000;

// A home two folders below ones writable by the person's group, and, for `groups` entries, a group file
// of that many whose last is the person's private group; made once, the file dated an hour back as a
// machine's is.
struct Home {
    QTemporaryDir parent;
    QString groupFile;

    explicit Home(int groups) {
        const QString above = parent.filePath(QStringLiteral("shared/team"));
        QDir().mkpath(above + QStringLiteral("/home"));
        for (const QString &folder : {parent.filePath(QStringLiteral("shared")), above})
            ::chmod(QFile::encodeName(folder).constData(), 0775);
        if (groups == kSystemGroups) return;
        const struct passwd *person = ::getpwuid(::geteuid());
        QByteArray text;
        for (int i = 1; i < groups; ++i)
            text += "team" + QByteArray::number(i) + ":x:" + QByteArray::number(100000 + i) + ":ann" +
                    QByteArray::number(i) + ",bob" + QByteArray::number(i) + "\n";
        text += QByteArray(person->pw_name) + ":x:" + QByteArray::number(person->pw_gid) + ":\n";
        groupFile = parent.filePath(QStringLiteral("group"));
        QFile file(groupFile);
        file.open(QIODevice::WriteOnly);
        file.write(text);
        file.close();
        file.open(QIODevice::ReadWrite);
        file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    }
};

// The home for `groups`, moved to and checked once.
void moveTo(int groups) {
    static std::map<int, std::unique_ptr<Home>> made;
    auto &home = made[groups];
    if (!home) home = std::make_unique<Home>(groups);
    qputenv("ORVO_HOME", QFile::encodeName(home->parent.filePath(QStringLiteral("shared/team/home"))));
    if (home->groupFile.isEmpty())
        qunsetenv("ORVO_GROUP_FILE");
    else
        qputenv("ORVO_GROUP_FILE", QFile::encodeName(home->groupFile));
    if (!AppHome::refusal().isEmpty()) std::abort();
}

void AskForAFolder(benchmark::State &state) {
    moveTo(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(AppHome::caches());
}

void WriteAFile(benchmark::State &state) {
    moveTo(int(state.range(0)));
    const QString path = AppHome::caches() + QStringLiteral("/checked");
    for (auto _ : state)
        if (!AppHome::writeFile(path, "a small preference")) state.SkipWithError("not written");
}

}  // namespace

BENCHMARK(AskForAFolder)
    ->ArgName("groups")
    ->Arg(kSystemGroups)
    ->Arg(kDirectoryGroups)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(WriteAFile)
    ->ArgName("groups")
    ->Arg(kSystemGroups)
    ->Arg(kDirectoryGroups)
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
