#include "platform/media/PictureLoader.h"

#include "platform/foundation/Scheduler.h"
#include "platform/foundation/TsanHandOff.h"
#include "platform/media/ImageDecoder.h"

#include <QCache>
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

struct Waiter {
    QPointer<QObject> context;
    bool hasContext = false;
    std::function<void(const Image &)> done;
};

}  // namespace

struct PictureLoader::State {
    QCache<QString, Image> cache{kDefaultCacheKilobytes};
    // Main-thread only: the waiters of each picture being made, so one file is read once however
    // many ask for it meanwhile.
    QHash<QString, QList<Waiter>> pending;
    QThreadPool workers;
    int nextPriority = 0;

    State() { workers.setMaxThreadCount(1); }
};

PictureLoader &PictureLoader::shared() {
    static PictureLoader loader;
    return loader;
}

PictureLoader::PictureLoader() : state_(std::make_unique<State>()) {}

PictureLoader::~PictureLoader() = default;

Image PictureLoader::cached(const QString &path, QSizeF points, Fit fit) const {
    const Image *found = state_->cache.object(keyOf(path, pixelsOf(points), fit));
    return found ? *found : Image();
}

void PictureLoader::load(const QString &path, QSizeF points, Fit fit, QObject *context,
                         std::function<void(const Image &)> done) {
    const QSize pixels = pixelsOf(points);
    const double scale = screenScale();
    const QString key = keyOf(path, pixels, fit);
    if (const Image *found = state_->cache.object(key)) {
        if (done) done(*found);
        return;
    }
    const bool asked = state_->pending.contains(key);
    if (done)
        state_->pending[key].append({context, context != nullptr, std::move(done)});
    else if (!asked)
        state_->pending[key];
    if (asked) return;
    State *state = state_.get();
    // Priorities rise with each request: the newest runs first.
    state->workers.start(
        handedOver([state, key, path, pixels, fit, scale] {
            const Image made = scaledPicture(path, pixels, fit, scale);
            dispatch::mainQueue([state, key, made] {
                // One costing more than the whole limit is handed out but not kept: QCache drops it.
                if (!made.isNull()) state->cache.insert(key, new Image(made), Image::cacheKilobytes(made.bitmap()));
                const QList<Waiter> waiters = state->pending.take(key);
                for (const Waiter &waiter : waiters)
                    if (!waiter.hasContext || waiter.context) waiter.done(made);
            });
        }),
        ++state->nextPriority);
}

void PictureLoader::setCacheLimit(qint64 kilobytes) {
    state_->cache.setMaxCost(kilobytes);
}

void PictureLoader::clear() {
    state_->cache.clear();
}

}  // namespace platform::media
