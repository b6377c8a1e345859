// HEIC pictures through the app's decoder processes against the same decode in the app's own process, as
// the app decoded them before: a grid cell (200 x 200, which the camera's stored thumbnail covers) and the
// previewer's screen (1170 x 2532, the whole picture) of a 12-megapixel camera picture. Goal: at most 1.2
// times the in-process decode. Wall time: the process path works in another process. The first decode,
// which starts a process, is measured apart, as is the resident memory the app and a kept process hold.
#include "platform/media/ImageDecoder.h"
#include "platform/media/heic/ProcessHeifDecoder.h"
#include "platform/media/heic/decoder/LibheifDecoder.h"
#include "support/HeicFiles.h"

#include <benchmark/benchmark.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>
#include <memory>

using platform::media::HeifDecoder;
using platform::media::ImageDecoder;
using platform::media::LibheifDecoder;
using platform::media::heic::ProcessHeifDecoder;

namespace {

// libheif in this process, as the app ran it before the decoder processes.
class InProcess : public HeifDecoder {
public:
    QSize pixelSize(QIODevice &file) const override { return sizes(file, {}).picture; }
    Sizes sizes(QIODevice &file, QSize fill) const override {
        std::string refusal;
        return file.seek(0) ? LibheifDecoder::sizes(file.readAll(), fill, refusal) : Sizes();
    }
    QImage decode(const QByteArray &data, QSize fill, QSize) const override {
        return LibheifDecoder::decode(data, fill, ImageDecoder::maxSide()).image;
    }
};

const QSize kCell(200, 200);
const QSize kScreen(1170, 2532);

// The processes this one started: its decoders.
QStringList children() {
    QStringList pids;
    const QStringList tasks =
        QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &task : tasks) {
        QFile list(QStringLiteral("/proc/self/task/%1/children").arg(task));
        if (!list.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray &pid : list.readAll().split(' '))
            if (!pid.trimmed().isEmpty()) pids.append(QString::fromLatin1(pid.trimmed()));
    }
    return pids;
}

// The processor time the decoders have taken so far, in milliseconds.
double decodersProcessorMs() {
    double ticks = 0;
    for (const QString &pid : children()) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray line = stat.readAll();
        // The fields after the name (which ends with the last ')'): user time is the 12th, system the 13th.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 12) ticks += fields[11].toDouble() + fields[12].toDouble();
    }
    return ticks * 1000.0 / double(::sysconf(_SC_CLK_TCK));
}

// Wall time, and the processor time the decode took in this process and in the decoders.
void decode(benchmark::State &state, HeifDecoder *decoder, QSize fill) {
    HeifDecoder::setShared(decoder);
    benchmark::DoNotOptimize(ImageDecoder::decode(orvotest::cameraHeic(), fill));  // a decoder started
    const double before = decodersProcessorMs();
    for (auto _ : state) {
        const platform::Image image = ImageDecoder::decode(orvotest::cameraHeic(), fill);
        if (image.isNull()) state.SkipWithError("not decoded");
        benchmark::DoNotOptimize(image);
    }
    state.counters["decoder_cpu_ms"] =
        benchmark::Counter((decodersProcessorMs() - before) / double(state.iterations()));
    HeifDecoder::setShared(nullptr);
}

InProcess inProcess;

void InProcessCell(benchmark::State &state) {
    decode(state, &inProcess, kCell);
}
void DecoderProcessCell(benchmark::State &state) {
    decode(state, nullptr, kCell);
}
void InProcessScreen(benchmark::State &state) {
    decode(state, &inProcess, kScreen);
}
void DecoderProcessScreen(benchmark::State &state) {
    decode(state, nullptr, kScreen);
}

// The first cell of a run: the decoder process starts with it.
void FirstCellStartingItsProcess(benchmark::State &state) {
    for (auto _ : state) {
        auto fresh = std::make_unique<ProcessHeifDecoder>();
        HeifDecoder::setShared(fresh.get());
        benchmark::DoNotOptimize(ImageDecoder::decode(orvotest::cameraHeic(), kCell));
        HeifDecoder::setShared(nullptr);
        state.PauseTiming();
        fresh.reset();  // ending the process is not the decode's
        state.ResumeTiming();
    }
}

double residentMegabytes(const QString &pid) {
    QFile statm(QStringLiteral("/proc/%1/statm").arg(pid));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(::sysconf(_SC_PAGESIZE)) / (1024 * 1024) : 0;
}

double residentAtStart = 0;

double decodersResidentMegabytes() {
    double resident = 0;
    for (const QString &pid : children()) resident += residentMegabytes(pid);
    return resident;
}

// What the app holds more than at its start once it has decoded (and let go of) screen pictures, and what
// the decoder processes it keeps hold: each run alone (--benchmark_filter) to start from a clean process.
void resident(benchmark::State &state, HeifDecoder *decoder) {
    HeifDecoder::setShared(decoder);
    for (auto _ : state) benchmark::DoNotOptimize(ImageDecoder::decode(orvotest::cameraHeic(), kScreen));
    HeifDecoder::setShared(nullptr);
    state.counters["app_MB_more"] = residentMegabytes(QStringLiteral("self")) - residentAtStart;
    state.counters["decoders_MB"] = decodersResidentMegabytes();
}
void ResidentWithTheProcessKept(benchmark::State &state) {
    resident(state, nullptr);
}
void ResidentInProcess(benchmark::State &state) {
    resident(state, &inProcess);
}

}  // namespace

BENCHMARK(InProcessCell)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(DecoderProcessCell)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(InProcessScreen)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(DecoderProcessScreen)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FirstCellStartingItsProcess)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ResidentWithTheProcessKept)
    ->Iterations(3)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ResidentInProcess)
    ->Iterations(3)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    if (orvotest::cameraHeic().isEmpty()) {
        std::fprintf(stderr, "this libheif has no HEVC encoder\n");
        return 1;
    }
    residentAtStart = residentMegabytes(QStringLiteral("self"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
