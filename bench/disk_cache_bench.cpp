// The picture loader's disk cache, full: a store must not hold the screen's thread however many files the
// folder holds, while the listing and the trim run on the pool. Folders of 8,768 files of 16 KiB and of
// 140,288 files of 1 KiB (each past the 128 MB bound), made once. Measures the screen's thread's part of a
// store (the bound's bookkeeping, the file's write left out) and its longest single stop, and the time the
// pool takes to list the full folder and bring it within the bound. Goal: no stop over a frame (16 ms).
#include "platform/foundation/Md5.h"
#include "platform/net/DiskCacheBound.h"
#include "platform/net/ImageLoader.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>
#include <algorithm>
#include <map>
#include <memory>

namespace {

using platform::net::DiskCacheBound;
using platform::net::ImageLoader;

void write(const QString &path, qint64 bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(QByteArray(bytes, 'x'));
}

qint64 fileBytes(qint64 files) {
    return files < 10000 ? 16 * 1024 : 1024;
}

// A cache folder of `files` pictures past the bound, made once per size and filled up again before each use.
QString fullCache(qint64 files) {
    static std::map<qint64, std::unique_ptr<QTemporaryDir>> made;
    auto &dir = made[files];
    if (!dir) dir = std::make_unique<QTemporaryDir>();
    const QDir folder(dir->path());
    for (qint64 i = 0; i < files; ++i) {
        const QString path = folder.filePath(platform::md5Hex("earlier " + QByteArray::number(i)));
        if (!QFile::exists(path)) write(path, fileBytes(files));
    }
    return dir->path();
}

// Stores into the full folder: the caller's part of each, and its longest stop.
void StoreIntoAFullCache(benchmark::State &state) {
    const qint64 files = state.range(0);
    const QDir folder(fullCache(files));
    QThreadPool pool;
    DiskCacheBound bound(ImageLoader::kDiskBytes, pool);
    qint64 count = 0;
    qint64 longestNs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = folder.filePath(platform::md5Hex("new " + QByteArray::number(++count)));
        write(path, 16 * 1024);
        state.ResumeTiming();
        QElapsedTimer stop;
        stop.start();
        bound.stored(path, 16 * 1024);
        longestNs = std::max(longestNs, stop.nsecsElapsed());
    }
    pool.waitForDone();
    state.counters["longest_stop_ms"] = double(longestNs) / 1e6;
}

// The pool's listing of the full folder and its trim to the bound, started by one store.
void ListAndTrimOnThePool(benchmark::State &state) {
    const qint64 files = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        const QDir folder(fullCache(files));
        QThreadPool pool;
        DiskCacheBound bound(ImageLoader::kDiskBytes, pool);
        const QString path = folder.filePath(platform::md5Hex("new"));
        write(path, 16 * 1024);
        state.ResumeTiming();
        bound.stored(path, 16 * 1024);
        pool.waitForDone();
    }
}

}  // namespace

BENCHMARK(StoreIntoAFullCache)->ArgName("files")->Arg(8768)->Arg(140288)->Unit(benchmark::kMicrosecond);
BENCHMARK(ListAndTrimOnThePool)
    ->ArgName("files")
    ->Arg(8768)
    ->Arg(140288)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
