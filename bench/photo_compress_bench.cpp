// The done step's JPEG compression of chosen pictures (within 150 KB, quality 0.82) against bare QImage JPEG
// encoding of the same pictures at the same quality. Goal: at most 1.3 times the bare encoding.
#include "uikit/HLImageHelper.h"

#include <benchmark/benchmark.h>
#include <QBuffer>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>

namespace {

// Photo-like pictures: a gradient with shapes, as a phone's pictures compress.
const QList<QImage> &pictures() {
    static const QList<QImage> set = [] {
        QList<QImage> made;
        QRandomGenerator random(11);
        for (int i = 0; i < 4; ++i) {
            QImage image(1200, 900, QImage::Format_RGB32);
            QPainter painter(&image);
            QLinearGradient gradient(0, 0, 1200, 900);
            gradient.setColorAt(0, QColor::fromRgb(random.generate() | 0xFF000000u));
            gradient.setColorAt(1, QColor::fromRgb(random.generate() | 0xFF000000u));
            painter.fillRect(image.rect(), gradient);
            painter.setPen(Qt::NoPen);
            for (int s = 0; s < 60; ++s) {
                painter.setBrush(QColor::fromRgb(random.generate() | 0xFF000000u));
                painter.drawEllipse(QPointF(random.bounded(1200), random.bounded(900)),
                                    20 + random.bounded(80), 20 + random.bounded(80));
            }
            made.append(image);
        }
        return made;
    }();
    return set;
}

void BM_DoneStepCompression(benchmark::State &state) {
    for (auto _ : state)
        for (const QImage &image : pictures())
            benchmark::DoNotOptimize(HLImageHelper::hl_compressImage(image, 150));
}

void BM_QImageJpeg(benchmark::State &state) {
    for (auto _ : state)
        for (const QImage &image : pictures()) {
            QByteArray data;
            QBuffer buffer(&data);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "JPEG", 82);
            benchmark::DoNotOptimize(data);
        }
}

BENCHMARK(BM_DoneStepCompression)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QImageJpeg)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
