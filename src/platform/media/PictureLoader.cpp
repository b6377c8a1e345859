#include "platform/media/PictureLoader.h"

#include "platform/foundation/Leave.h"
#include "platform/foundation/Scheduler.h"
#include "platform/foundation/TsanHandOff.h"
#include "platform/media/EndOfDecodes.h"
#include "platform/media/ImageDecoder.h"

#include <QCache>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QScreen>
#include <QThreadPool>
#include <algorithm>
#include <cmath>

namespace platform::media {

namespace {

constexpr qint64 kDefaultCacheKilobytes = 32 * 1024;

QString keyOf(const QString &path, QSize pixels, PictureLoader::Fit fit) {
    return QStringLiteral("%1|%2x%3|%4")
        .arg(path)
        .arg(pixels.width())
        .arg(pixels.height())
        .arg(fit == PictureLoader::Fit::Fill ? 'f' : 'w');
}

double screenScale() {
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? std::max(1.0, screen->devicePixelRatio()) : 1.0;
}

QSize pixelsOf(QSizeF points) {
    const double scale = screenScale();
    return QSize(int(std::ceil(points.width() * scale)), int(std::ceil(points.height() * scale)));
}

// The size a picture is decoded at to be shown at `pixels`: covering them, or lying within them, which takes
// the picture's own proportions from its header.
QSize decodedSize(const QString &path, QSize pixels, PictureLoader::Fit fit) {
    if (fit == PictureLoader::Fit::Fill) return pixels;
    const QSize seen = ImageDecoder::pixelSizeOfFile(path);
    return seen.isEmpty() ? pixels : seen.scaled(pixels, Qt::KeepAspectRatio).expandedTo({1, 1});
}

// Read on a worker: decoded no larger than the size shown needs where the format allows (a JPEG by eighths:
// a camera photo's tile costs a fraction of its whole decode), and held only inside this call.
Image scaledPicture(const QString &path, QSize pixels, PictureLoader::Fit fit, double scale) {
    if (pixels.isEmpty()) return {};
    const QImage upright = ImageDecoder::decodeFile(path, decodedSize(path, pixels, fit)).uprightBitmap();
    if (upright.isNull()) return {};
    const QSize wanted = upright.size().scaled(
        pixels, fit == PictureLoader::Fit::Fill ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    if (wanted.width() >= upright.width()) return Image(upright, scale);
    return Image(upright.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), scale);
}

// One who asked for a picture: a screen (its context) or the app (none). The screen's wait ends when it
// leaves: its done is dropped, and a picture nobody else waits for is not made.
struct Waiter {
    QPointer<QObject> context;
    bool hasContext = false;
    std::function<void(const Image &)> done;

    bool waits() const { return !hasContext || (context && !hasLeft(context)); }
};

struct Job {
    QString path;
    QSize pixels;
    PictureLoader::Fit fit = PictureLoader::Fit::Fill;
    double scale = 1;
    QList<Waiter> waiters;
};

}  // namespace

// Main-thread only but for the worker's own block. The queue is kept here rather than in the pool's, so that
// a picture is given to the worker only when it starts: whoever waits for it is asked then, not when it
// was queued.
struct PictureLoader::State {
    QCache<QString, Image> cache{kDefaultCacheKilobytes};
    // The pictures asked for and not yet made, by key, so one file is read once however many ask for it
    // meanwhile.
    QHash<QString, Job> pending;
    // The keys not started, the newest last: it goes first, so the picture on screen never waits behind
    // ones already scrolled past.
    QList<QString> queued;
    QString running;
    QThreadPool worker;

    State() { worker.setMaxThreadCount(1); }

    void startNext();
    void finished(const QString &key, const Image &made);
    void stop();
};

void PictureLoader::State::startNext() {
    while (running.isEmpty() && !queued.isEmpty()) {
        const QString key = queued.takeLast();
        const auto job = pending.find(key);
        job->waiters.removeIf([](const Waiter &waiter) { return !waiter.waits(); });
        // Every screen that asked for it has left.
        if (job->waiters.isEmpty()) {
            pending.erase(job);
            continue;
        }
        running = key;
        // The state outlives the block and its answer: stop() waits for the block, and no answer is
        // delivered once the app has gone.
        worker.start(handedOver(
            [this, key, path = job->path, pixels = job->pixels, fit = job->fit, scale = job->scale] {
                const Image made = scaledPicture(path, pixels, fit, scale);
                dispatch::mainQueue([this, key, made] { finished(key, made); });
            }));
    }
}

void PictureLoader::State::finished(const QString &key, const Image &made) {
    if (running == key) running.clear();
    // One costing more than the whole limit is handed out but not kept: QCache drops it.
    if (!made.isNull()) cache.insert(key, new Image(made), Image::cacheKilobytes(made.bitmap()));
    const QList<Waiter> waiters = pending.take(key).waiters;
    for (const Waiter &waiter : waiters)
        if (waiter.done && waiter.waits()) waiter.done(made);
    startNext();
}

// Nothing queued starts; the decode running ends first, as it reads what the app's statics hold.
void PictureLoader::State::stop() {
    endAllDecodes();
    queued.clear();
    pending.clear();
    worker.clear();
    worker.waitForDone();
    running.clear();
}

PictureLoader &PictureLoader::shared() {
    static PictureLoader loader;
    // Ended with the app, before any static a decode reads is destroyed.
    [[maybe_unused]] static const bool stopsWithTheApp =
        (qAddPostRoutine([] { loader.state_->stop(); }), true);
    return loader;
}

PictureLoader::PictureLoader() : state_(std::make_unique<State>()) {}

PictureLoader::~PictureLoader() {
    state_->stop();
}

Image PictureLoader::cached(const QString &path, QSizeF points, Fit fit) const {
    const Image *found = state_->cache.object(keyOf(path, pixelsOf(points), fit));
    return found ? *found : Image();
}

void PictureLoader::load(const QString &path, QSizeF points, Fit fit, QObject *context,
                         std::function<void(const Image &)> done) {
    const QSize pixels = pixelsOf(points);
    const QString key = keyOf(path, pixels, fit);
    if (const Image *found = state_->cache.object(key)) {
        if (done) done(*found);
        return;
    }
    auto found = state_->pending.find(key);
    if (found == state_->pending.end())
        found = state_->pending.insert(key, {path, pixels, fit, screenScale(), {}});
    found->waiters.append({context, context != nullptr, std::move(done)});
    // Asked again, it is the newest.
    if (state_->running != key) {
        state_->queued.removeOne(key);
        state_->queued.append(key);
    }
    state_->startNext();
}

void PictureLoader::setCacheLimit(qint64 kilobytes) {
    state_->cache.setMaxCost(kilobytes);
}

void PictureLoader::clear() {
    state_->cache.clear();
}

}  // namespace platform::media
