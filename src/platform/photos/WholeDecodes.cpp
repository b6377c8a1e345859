/*
 * Coalesces decodes of one key across threads: the first caller registers an InFlight entry,
 * decodes outside the lock and publishes, while later callers wait and share its picture.
 */
#include "platform/photos/WholeDecodes.h"

namespace platform::photos {

Image WholeDecodes::take(const QString &key, const std::function<std::optional<Image>()> &decode) {
    std::unique_lock lock(mutex_);
    for (;;) {
        const std::shared_ptr<InFlight> found = inFlight_.value(key);
        if (!found) break;
        ++waiting_;
        finished_.wait(lock, [&] { return found->done; });
        --waiting_;
        // A decode that gave nothing sends the waiter round again; finding no entry, it decodes
        // for itself.
        if (found->picture) return *found->picture;
    }
    const auto mine = std::make_shared<InFlight>();
    inFlight_.insert(key, mine);
    lock.unlock();
    std::optional<Image> made = decode();
    lock.lock();
    inFlight_.remove(key);
    mine->done = true;
    mine->picture = made;
    finished_.notify_all();
    return made.value_or(Image());
}

int WholeDecodes::waiting() {
    const std::lock_guard lock(mutex_);
    return waiting_;
}

}  // namespace platform::photos
