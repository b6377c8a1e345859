/*
 * A photo library that a test fills in. It installs itself as the shared library when built and
 * clears that when destroyed. It serves the collections and assets the test added and answers
 * authorization from its status field. visitConcurrently gives each visit its own thread; when
 * visitEndOrder is set, a turn counter under a condition variable runs the visits one after
 * another in that order.
 */
#include "support/ScriptedPhotoLibrary.h"

#include <condition_variable>
#include <mutex>
#include <thread>

using namespace platform::photos;

namespace orvotest {

ScriptedPhotoLibrary::ScriptedPhotoLibrary() {
    PhotoLibrary::setShared(this);
}

// Sets the shared library to null whatever is installed, so when one instance ends inside
// another's life, none is left installed.
ScriptedPhotoLibrary::~ScriptedPhotoLibrary() {
    PhotoLibrary::setShared(nullptr);
}

// Every image is 300 x 400, and when no filename is given it is the id plus ".JPG"; image("a") is
// named "a.JPG".
PhotoAsset ScriptedPhotoLibrary::image(const QString &id, quint64 subtypes, bool cloud,
                                       const QString &filename) {
    AssetFacts facts;
    facts.localIdentifier = id;
    facts.mediaType = MediaType::Image;
    facts.mediaSubtypes = subtypes;
    facts.isCloudPlaceholder = cloud;
    facts.filename = filename.isEmpty() ? id + QStringLiteral(".JPG") : filename;
    facts.pixelWidth = 300;
    facts.pixelHeight = 400;
    return PhotoAsset(facts);
}

PhotoAsset ScriptedPhotoLibrary::video(const QString &id, double duration, bool cloud) {
    AssetFacts facts;
    facts.localIdentifier = id;
    facts.mediaType = MediaType::Video;
    facts.duration = duration;
    facts.isCloudPlaceholder = cloud;
    facts.filename = id + QStringLiteral(".MOV");
    return PhotoAsset(facts);
}

void ScriptedPhotoLibrary::addCollection(const AssetCollection &collection, const QList<PhotoAsset> &assets) {
    collections_.append({collection, assets});
}

// status is copied into the thread when it starts, and the join makes the answer arrive, from
// another thread, before this returns.
void ScriptedPhotoLibrary::requestAuthorization(std::function<void(AuthorizationStatus)> answer) {
    std::thread([answer = std::move(answer), status = status] { answer(status); }).join();
}

// Only the collection type is matched; the subtype is ignored, and collections come in the order
// they were added.
QList<AssetCollection> ScriptedPhotoLibrary::fetchAssetCollections(int collectionType, int) const {
    QList<AssetCollection> found;
    for (const auto &[collection, assets] : collections_)
        if (collection.collectionType == collectionType) found.append(collection);
    return found;
}

// The first collection with the same localIdentifier wins, and a mediaType filter drops other
// kinds from the copy. With no match, the result is an empty list.
QList<PhotoAsset> ScriptedPhotoLibrary::fetchAssets(const AssetCollection &collection,
                                                    const FetchOptions &options) const {
    for (const auto &[own, assets] : collections_) {
        if (own.localIdentifier != collection.localIdentifier) continue;
        QList<PhotoAsset> result = assets;
        if (options.mediaType)
            result.removeIf([&](const PhotoAsset &a) { return a.mediaType() != *options.mediaType; });
        return result;
    }
    return {};
}

// The changes are never run, and done, when set, is told false.
void ScriptedPhotoLibrary::performChanges(std::function<void(ChangeRequests &)>,
                                          std::function<void(bool)> done) {
    if (done) done(false);
}

void ScriptedPhotoLibrary::visitConcurrently(
    const QList<AssetCollection> &collections,
    const std::function<void(const AssetCollection &)> &visit) const {
    if (visitEndOrder.isEmpty()) {
        // All at once on threads of their own (not the pool, whose hand-offs ThreadSanitizer cannot see).
        std::vector<std::thread> threads;
        for (const AssetCollection &collection : collections)
            threads.emplace_back([&, collection] { visit(collection); });
        for (std::thread &t : threads) t.join();
        return;
    }
    // Each visit runs on its own thread, but waits for its turn to end.
    std::mutex mutex;
    std::condition_variable turnChanged;
    qsizetype turn = 0;
    // The order holds the scripted ids present in this call, then the remaining ids in the order
    // given. Collections A, B, C with visitEndOrder {C, X, A} give C, A, B.
    QStringList present;
    for (const AssetCollection &c : collections) present.append(c.localIdentifier);
    QStringList order;
    for (const QString &id : visitEndOrder)
        if (present.contains(id)) order.append(id);
    for (const QString &id : std::as_const(present))
        if (!order.contains(id)) order.append(id);
    std::vector<std::thread> threads;
    for (const AssetCollection &collection : collections) {
        threads.emplace_back([&, collection] {
            std::unique_lock lock(mutex);
            // A thread waits until the id at position turn is its own. Past the end, order.value
            // gives an empty string, which matches no id.
            turnChanged.wait(lock, [&] { return order.value(turn) == collection.localIdentifier; });
            // The lock is not held during visit, so the visit may block or take long without
            // stopping the other threads from checking their turn.
            lock.unlock();
            visit(collection);
            lock.lock();
            // Moving turn on and waking every waiter lets the next id in the order go.
            ++turn;
            turnChanged.notify_all();
        });
    }
    for (std::thread &t : threads) t.join();
}

}  // namespace orvotest
