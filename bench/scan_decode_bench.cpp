// Reading a code through the camera reader against bare ZXing-cpp ReadBarcode on the same 640 x 480 frame,
// in wall time per frame: from the frame's arrival on the UI thread to its first text there (handed to the
// reader's decoding thread, decoded, the text posted back). The hand-offs must cost little next to the
// decode (the reader should stay within 1.2 times the bare decode). Each pair runs on a grey frame and on
// a colour one, as cameras hand them (32-bit RGB; the bare decode makes its own luminance of it).
#include "support/CodeFrames.h"

#include "platform/scan/FrameCodeReader.h"
#include "platform/scan/ImageFileFrameSource.h"

#include <ZXing/ReadBarcode.h>
#include <benchmark/benchmark.h>
#include <QEventLoop>
#include <QGuiApplication>
#include <chrono>
#include <memory>

namespace {

enum FrameKind { Grey, Colour };

QImage frame(FrameKind kind) {
    static const QImage colour =
        orvotest::codeFrame(QStringLiteral("SH20241012001"), {640, 480}, {170, 90, 300, 300});
    static const QImage grey = colour.convertToFormat(QImage::Format_Grayscale8);
    return kind == Grey ? grey : colour;
}

void BM_BareReadBarcode(benchmark::State &state, FrameKind kind) {
    const QImage picture = frame(kind);
    const ZXing::ImageView view(picture.constBits(), picture.width(), picture.height(),
                                picture.format() == QImage::Format_Grayscale8 ? ZXing::ImageFormat::Lum
                                                                              : ZXing::ImageFormat::BGRX,
                                int(picture.bytesPerLine()));
    for (auto _ : state) {
        const ZXing::Result result = ZXing::ReadBarcode(view);
        if (!result.isValid()) state.SkipWithError("no code read");
        benchmark::DoNotOptimize(result.text());
    }
}

// Timed from the frame's arrival to the result handler, as the person waits for it; the benchmark's own
// leaving and re-entering of the event loop around each frame is not the app's and is left out.
void BM_ReaderOffUiThread(benchmark::State &state, FrameKind kind) {
    using Clock = std::chrono::steady_clock;
    const QImage picture = frame(kind);
    platform::scan::FrameCodeReader reader(
        nullptr, std::make_unique<platform::scan::ImageFileFrameSource>(QStringList()));
    QEventLoop loop;
    QString read;
    Clock::time_point textArrived;
    reader.setResultHandler([&](const QString &text) {
        textArrived = Clock::now();
        read = text;
        loop.quit();
    });
    reader.start();
    for (auto _ : state) {
        read.clear();
        const Clock::time_point frameArrived = Clock::now();
        reader.frameSource()->feed(picture);
        loop.exec();
        if (read.isEmpty()) state.SkipWithError("no code read");
        state.SetIterationTime(std::chrono::duration<double>(textArrived - frameArrived).count());
    }
}

BENCHMARK_CAPTURE(BM_BareReadBarcode, grey, Grey)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ReaderOffUiThread, grey, Grey)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_BareReadBarcode, colour, Colour)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ReaderOffUiThread, colour, Colour)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
