/*
 * Keeps each row as a number. Non-negative numbers are entries of the build's shared Items, which
 * makes each item on first read and keeps it. Negative numbers are bitwise complements of
 * positions in ready_. at, indexOf and toList all decode rows through this scheme.
 */
#include "photopicker/HLPhotoItemList.h"

#include <QMutex>
#include <algorithm>
#include <vector>

class HLPhotoItemList::Items {
public:
    // made_ starts with one null slot per entry; a slot is filled on first read.
    Items(qsizetype count, Maker make) : make_(std::move(make)), made_(size_t(count)) {}

    HLPhotoItemPtr item(qsizetype entry) {
        // The lock makes the check and the make happen once per entry, even when lists that share
        // these items are read from several threads.
        QMutexLocker locker(&mutex_);
        // at() throws for an entry outside the build's count.
        HLPhotoItemPtr &slot = made_.at(size_t(entry));
        if (!slot) slot = make_(entry);
        return slot;
    }

    qsizetype entryOf(const HLPhotoItemPtr &item) {
        QMutexLocker locker(&mutex_);
        const auto found = std::find(made_.cbegin(), made_.cend(), item);
        return found == made_.cend() ? -1 : qsizetype(found - made_.cbegin());
    }

private:
    QMutex mutex_;
    Maker make_;
    std::vector<HLPhotoItemPtr> made_;
};

std::shared_ptr<HLPhotoItemList::Items> HLPhotoItemList::items(qsizetype count, Maker make) {
    return std::make_shared<Items>(count, std::move(make));
}

HLPhotoItemPtr HLPhotoItemList::item(const std::shared_ptr<Items> &items, qsizetype entry) {
    return items->item(entry);
}

void HLPhotoItemList::append(const HLPhotoItemPtr &item) {
    insert(rows_.size(), item);
}

void HLPhotoItemList::insert(qsizetype row, const HLPhotoItemPtr &item) {
    // The complement of the next ready_ position keeps ready rows negative: the first ready item
    // is -1, the second -2.
    rows_.insert(row, ~ready_.size());
    ready_.append(item);
}

HLPhotoItemPtr HLPhotoItemList::at(qsizetype row) const {
    const qsizetype entry = rows_.at(row);
    return entry >= 0 ? items_->item(entry) : ready_.at(~entry);
}

qsizetype HLPhotoItemList::indexOf(const HLPhotoItemPtr &item) const {
    if (!item) return -1;
    const qsizetype entry = items_ ? items_->entryOf(item) : -1;
    // entryOf finds only items already made, so a shared item never read misses here and in
    // ready_, and gives -1.
    if (entry >= 0) return rows_.indexOf(entry);
    const qsizetype ready = ready_.indexOf(item);
    return ready >= 0 ? rows_.indexOf(~ready) : -1;
}

QList<HLPhotoItemPtr> HLPhotoItemList::toList() const {
    QList<HLPhotoItemPtr> list;
    list.reserve(rows_.size());
    // Reading every row through at() makes each item not yet made.
    for (qsizetype row = 0; row < rows_.size(); ++row) list.append(at(row));
    return list;
}
