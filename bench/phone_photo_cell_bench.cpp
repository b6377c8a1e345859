// A grid cell (200 x 200) of the largest JPEGs the decoder reads small: a JPEG of one scan is read at an
// eighth, but its reader still reads every block, so the time grows with the file's pixels. The slowest file
// admitted is one at the pixel bound (16384 x 16384, 256 megapixels) as full of detail as the file-size
// bound lets it be (noise, about 64 MB); beside it a phone's 200-megapixel photo of noise within the same
// bound, a 30000 x 4000 panorama, and a 48-megapixel photo as phones take every day.
#include "platform/media/ImageDecoder.h"

#include <benchmark/benchmark.h>
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QRandomGenerator>
#include <map>

using platform::media::ImageDecoder;

namespace {

// Noise, encoded at the highest quality that keeps the file within the decoder's file-size bound.
QByteArray noiseJpeg(QSize size) {
    QImage noise(size, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < size.height(); ++y) {
        auto *row = reinterpret_cast<quint32 *>(noise.scanLine(y));
        for (int x = 0; x < size.width(); ++x) row[x] = random.generate() | 0xFF000000u;
    }
    for (int quality = 40;; quality -= 5) {
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        noise.save(&buffer, "JPEG", quality);
        if (jpeg.size() <= ImageDecoder::kMaxFileBytes || quality <= 5) return jpeg;
    }
}

const QByteArray &jpegOf(QSize size) {
    static std::map<std::pair<int, int>, QByteArray> made;
    QByteArray &jpeg = made[{size.width(), size.height()}];
    if (jpeg.isEmpty()) jpeg = noiseJpeg(size);
    return jpeg;
}

void BM_CellOfJpeg(benchmark::State &state) {
    const QByteArray &jpeg = jpegOf(QSize(int(state.range(0)), int(state.range(1))));
    state.counters["file_MB"] = double(jpeg.size()) / (1 << 20);
    for (auto _ : state) {
        const platform::Image cell = ImageDecoder::decode(jpeg, QSize(200, 200));
        if (cell.isNull()) state.SkipWithError("not decoded");
        benchmark::DoNotOptimize(cell);
    }
}

BENCHMARK(BM_CellOfJpeg)
    ->Args({16384, 16384})
    ->Args({16320, 12240})
    ->Args({30000, 4000})
    ->Args({8000, 6000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(3);

}  // namespace

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
