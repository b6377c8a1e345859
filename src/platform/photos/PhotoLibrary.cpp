/*
 * Holds the process-wide photo library and the parts every library shares: a change-observer
 * registry keyed by rising tokens and a pool-based visit of collections.
 */
#include "platform/photos/PhotoLibrary.h"

#include "platform/foundation/PoolWork.h"
#include "platform/photos/FolderPhotoLibrary.h"

namespace platform::photos {

namespace {

// Returns a reference to the static pointer so setShared can overwrite it; the library it is given
// is never deleted here.
PhotoLibrary *&installed() {
    static PhotoLibrary *library = nullptr;
    return library;
}

}  // namespace

PhotoLibrary &PhotoLibrary::shared() {
    if (installed()) return *installed();
    static FolderPhotoLibrary folderLibrary;
    return folderLibrary;
}

void PhotoLibrary::setShared(PhotoLibrary *library) {
    installed() = library;
}

int PhotoLibrary::addChangeObserver(std::function<void()> observer) {
    // Tokens start at 1 and rise with each add, so a token names one observer even after removals.
    observers_.append({nextToken_, std::move(observer)});
    return nextToken_++;
}

void PhotoLibrary::removeChangeObserver(int token) {
    observers_.removeIf([token](const auto &entry) { return entry.first == token; });
}

void PhotoLibrary::notifyChangeObservers() {
    // Iterates a copy, so observers that add or remove observers during the call do not disturb
    // this loop.
    const auto observers = observers_;
    for (const auto &entry : observers) entry.second();
}

void PhotoLibrary::visitConcurrently(const QList<AssetCollection> &collections,
                                     const std::function<void(const AssetCollection &)> &visit) const {
    runEach(*QThreadPool::globalInstance(), collections, visit);
}

}  // namespace platform::photos
