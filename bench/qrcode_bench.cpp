// A payment code drawn at 300 points (the deposit screen's way and the sale screen's way) against bare
// ZXing writing the same matrix plus one QImage fill of it at that size.
#include "tickets/OVQRScannerHelper.h"
#include "uikit/HLQRCodeHelper.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <benchmark/benchmark.h>
#include <QGuiApplication>
#include <QImage>

namespace {

// One text for all three ways, so each draws the same matrix and their times compare.
const QString kText = QStringLiteral("https://pay.harlo.example/q/700123?fair=88&ticket=9001");

void BM_DrawnCode(benchmark::State &state) {
    for (auto _ : state) benchmark::DoNotOptimize(OVQRScannerHelper::createQRWithString(kText, {300, 300}));
}

void BM_ScaledCode(benchmark::State &state) {
    for (auto _ : state) benchmark::DoNotOptimize(HLQRCodeHelper::generateQRCode(kText, {300, 300}));
}

void BM_BareZXing(benchmark::State &state) {
    const std::string utf8 = kText.toStdString();
    for (auto _ : state) {
        // A width and height of 0 ask ZXing for the matrix at its own size, one cell per module
        // plus the margin; the scaling to 300 is done by hand below.
        const ZXing::BitMatrix modules = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode)
                                             .setEncoding(ZXing::CharacterSet::UTF8)
                                             .setEccLevel(8)
                                             .setMargin(1)
                                             .encode(utf8, 0, 0);
        QImage image(300, 300, QImage::Format_Grayscale8);
        for (int y = 0; y < 300; ++y) {
            uchar *line = image.scanLine(y);
            // Nearest-module scaling by integer division: with a matrix 31 modules tall, pixel row
            // 150 reads module row 150 * 31 / 300 = 15.
            const int my = y * modules.height() / 300;
            // Dark modules become black (0) and light ones white (255), one byte per pixel in the
            // grey image.
            for (int x = 0; x < 300; ++x) line[x] = modules.get(x * modules.width() / 300, my) ? 0 : 255;
        }
        benchmark::DoNotOptimize(image);
    }
}

BENCHMARK(BM_DrawnCode);
BENCHMARK(BM_ScaledCode);
BENCHMARK(BM_BareZXing);

}  // namespace

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
