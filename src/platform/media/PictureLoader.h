#pragma once

#include "platform/ui/Image.h"

#include <QObject>
#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>

namespace platform::media {

// Pictures of files made to the size they are shown at, off the main thread, and kept by file and size
// in a memory cache of bounded cost. A picture is decoded no larger than it is shown where its format
// allows (a JPEG by eighths); others are decoded whole before they are scaled, so files are decoded one at
// a time: one full-size bitmap exists at once, however many are asked for. The latest request goes first,
// so the picture on screen never waits behind ones already scrolled past, and one that every screen asking
// for it has left is dropped before it starts. The app's end ends the work: nothing queued starts, and the
// decode running ends at once (EndOfDecodes.h) and is waited for.
class PictureLoader {
public:
    // Covering the size, the overflow cut later by the view (tiles), or lying within it (pages).
    enum class Fit { Fill, Within };

    static PictureLoader &shared();

    // The upright picture scaled to the size in points at the screen's pixels per point, never
    // enlarged; null when the cache does not hold it.
    Image cached(const QString &path, QSizeF points, Fit fit) const;
    // Runs done on the main thread with the picture (null when the file is no picture), at once when it
    // is cached; done is dropped once context has gone or its screen has left (none: the app waits).
    // Without done the picture is only made ready, while context waits for it.
    void load(const QString &path, QSizeF points, Fit fit, QObject *context,
              std::function<void(const Image &)> done);

    // The cache's limit in kilobytes of bitmap; tests and benchmarks set it.
    void setCacheLimit(qint64 kilobytes);
    void clear();

private:
    PictureLoader();
    ~PictureLoader();
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform::media
