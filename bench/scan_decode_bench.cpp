// Reading a code through the camera reader against bare ZXing-cpp ReadBarcode on the same 640 x 480 frame,
// in wall time per frame: from the frame's arrival on the UI thread to its first text there (handed to the
// reader's decoding thread, decoded, the text posted back). The hand-offs must cost little next to the
// decode (the reader should stay within 1.2 times the bare decode).
#include "support/CodeFrames.h"

#include "platform/scan/FrameCodeReader.h"
#include "platform/scan/ImageFileFrameSource.h"

#include <ZXing/ReadBarcode.h>
#include <benchmark/benchmark.h>
#include <QEventLoop>
#include <QGuiApplication>
#include <memory>

namespace {

QImage frame() {
    static const QImage picture =
        orvotest::codeFrame(QStringLiteral("SH20241012001"), {640, 480}, {170, 90, 300, 300})
            .convertToFormat(QImage::Format_Grayscale8);
    return picture;
}

void BM_BareReadBarcode(benchmark::State &state) {
    const QImage picture = frame();
    const ZXing::ImageView view(picture.constBits(), picture.width(), picture.height(),
                                ZXing::ImageFormat::Lum, int(picture.bytesPerLine()));
    for (auto _ : state) {
        const ZXing::Result result = ZXing::ReadBarcode(view);
        if (!result.isValid()) state.SkipWithError("no code read");
        benchmark::DoNotOptimize(result.text());
    }
}

void BM_ReaderOffUiThread(benchmark::State &state) {
    const QImage picture = frame();
    platform::scan::FrameCodeReader reader(
        nullptr, std::make_unique<platform::scan::ImageFileFrameSource>(QStringList()));
    QEventLoop loop;
    QString read;
    reader.setResultHandler([&](const QString &text) {
        read = text;
        loop.quit();
    });
    reader.start();
    for (auto _ : state) {
        read.clear();
        reader.frameSource()->feed(picture);
        loop.exec();
        if (read.isEmpty()) state.SkipWithError("no code read");
    }
}

BENCHMARK(BM_BareReadBarcode)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReaderOffUiThread)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
