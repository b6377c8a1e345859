// The process's resident memory while pictures are decoded at once, against the decode budget (512 MB): the
// shares bound what decodes hold, and the resident memory must follow, peaking within the budget and a small
// margin and coming back near the start once they end. Three cases, each in a process of its own so that no
// case inherits another's heap:
//   - 32 whole decodes of a 64 MP progressive JPEG and 32 cells of it, each on a thread of its own, at once;
//   - on an 8-thread pool, 4 whole decodes of a 48 MP progressive JPEG and 60 cells;
//   - on an 8-thread pool, 4 whole decodes of a 48 MP HEIC and 20 cells (skipped without a HEVC encoder).
// A cell is the picture made for a 200 x 200 grid cell. Each decode drops its picture at once. Printed: the
// peak resident memory above the start, what is still held above the start once every decode has ended,
// the wall time, and how many decodes gave a picture. Arguments, when given, are the numbers of the cases
// to run (1 to 3).
#include "platform/media/DecodeBudget.h"
#include "platform/media/ImageDecoder.h"
#include "support/HeicWriter.h"

#include <sys/wait.h>
#include <unistd.h>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QRegularExpression>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

using platform::media::DecodeBudget;
using platform::media::ImageDecoder;

namespace {

constexpr qint64 kMB = 1024 * 1024;
const QSize kCell(200, 200);

qint64 statusBytes(const char *field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    const QRegularExpression line(QStringLiteral("^%1:\\s+(\\d+) kB$").arg(QLatin1String(field)),
                                  QRegularExpression::MultilineOption);
    return line.match(QString::fromLatin1(status.readAll())).captured(1).toLongLong() * 1024;
}

// A camera-like picture: a gradient, lines and a band of noise, so that the encoders have detail to code.
QImage photo(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor(200, 120, 60));
    gradient.setColorAt(1, QColor(40, 90, 180));
    painter.fillRect(image.rect(), gradient);
    for (int x = 0; x < size.width(); x += 37) painter.drawLine(x, 0, size.width() - x, size.height());
    painter.end();
    quint32 seed = 7;
    for (int y = 0; y < std::min(size.height(), 256); ++y)
        for (int x = 0; x < size.width(); ++x) image.setPixel(x, y, (seed = seed * 1664525u + 1013904223u));
    return image;
}

QByteArray progressiveJpeg(QSize size) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    writer.setProgressiveScanWrite(true);
    writer.write(photo(size));
    return bytes;
}

// x265 takes minutes over a 48 MP picture: the HEIC is made once and kept in the temporary folder.
QByteArray heic48() {
    QFile kept(QDir::temp().filePath(QStringLiteral("orvo-decode-memory-bench-48mp.heic")));
    if (kept.open(QIODevice::ReadOnly)) return kept.readAll();
    const QByteArray made = orvotest::HeicWriter::encode(photo({8000, 6000}));
    if (!made.isEmpty() && kept.open(QIODevice::WriteOnly)) kept.write(made);
    return made;
}

struct Decodes {
    int whole = 0;
    int cells = 0;
};

std::atomic<int> decoded{0};

// One decode, its picture dropped at once.
void decodeOne(const QByteArray &picture, bool cell) {
    if (!ImageDecoder::decode(picture, cell ? kCell : QSize()).isNull()) ++decoded;
}

// Every decode on a thread of its own, all started at once.
void onThreadsEach(const QByteArray &picture, Decodes decodes) {
    std::vector<std::thread> threads;
    for (int i = 0; i < decodes.whole + decodes.cells; ++i)
        threads.emplace_back(decodeOne, std::cref(picture), i >= decodes.whole);
    for (std::thread &thread : threads) thread.join();
}

// Every decode asked at once of a pool of eight threads, whole ones first.
void onPool(const QByteArray &picture, Decodes decodes) {
    QThreadPool pool;
    pool.setMaxThreadCount(8);
    for (int i = 0; i < decodes.whole + decodes.cells; ++i)
        pool.start([&picture, cell = i >= decodes.whole] { decodeOne(picture, cell); });
    pool.waitForDone();
}

struct Case {
    const char *name;
    std::function<QByteArray()> picture;  // empty when it cannot be made here
    Decodes decodes;
    std::function<void(const QByteArray &, Decodes)> run;
};

// Runs in a child process: makes the picture, then measures from there.
void measure(const Case &c) {
    const QByteArray picture = c.picture();
    if (picture.isEmpty()) {
        std::printf("| %s | skipped: the picture could not be made here | | | |\n", c.name);
        return;
    }
    // Every page of the picture is in before the start is read.
    const qint64 start = statusBytes("VmRSS");
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");  // the peak starts again from here
    clear.close();
    QElapsedTimer timer;
    timer.start();
    c.run(picture, c.decodes);
    const qint64 elapsed = timer.elapsed();
    const qint64 peak = statusBytes("VmHWM") - start;
    const qint64 held = statusBytes("VmRSS") - start;
    std::printf("| %s | %+lld MB | %+lld MB | %.1f s | %d of %d |\n", c.name, peak / kMB, held / kMB,
                elapsed / 1000.0, decoded.load(), c.decodes.whole + c.decodes.cells);
}

}  // namespace

int main(int argc, char **argv) {
    const Case cases[] = {
        {"32 whole 64 MP progressive decodes and 32 cells at once",
         [] {
             return progressiveJpeg({9248, 6936});
         },
         {32, 32},
         onThreadsEach},
        {"on the 8-thread pool: 4 whole 48 MP progressive and 60 cells",
         [] {
             return progressiveJpeg({8000, 6000});
         },
         {4, 60},
         onPool},
        {"on the 8-thread pool: 4 whole 48 MP HEICs and 20 cells", heic48, {4, 20}, onPool},
    };
    std::printf("decode budget: %lld MB\n\n", DecodeBudget::bytes() / kMB);
    std::printf(
        "| case | peak above the start | held after, above the start | wall time | decodes that gave a "
        "picture "
        "|\n|---|---|---|---|---|\n");
    std::fflush(stdout);
    for (int number = 1; number <= 3; ++number) {
        if (argc > 1 &&
            !std::any_of(argv + 1, argv + argc, [&](const char *arg) { return atoi(arg) == number; }))
            continue;
        const Case &c = cases[number - 1];
        // A process of its own: no thread, heap or mapping of an earlier case carries over.
        const pid_t child = fork();
        if (child == 0) {
            // The HEIC decoder is found beside the program.
            const QCoreApplication app(argc, argv);
            measure(c);
            std::fflush(stdout);
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
    }
    return 0;
}
