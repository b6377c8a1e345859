#pragma once

#include "photopicker/HLPhotoItem.h"

#include <QList>
#include <functional>
#include <memory>

// The items of one album's list, each made on its first read: a long album costs item objects only
// for the rows someone looks at. The lists of one build share their items (a row of the photos list is
// the same object as its row in the list of all), and so do copies. Items given ready (camera items)
// are kept as they are.
class HLPhotoItemList {
public:
    // Makes the item of one entry of a build; called once per entry.
    using Maker = std::function<HLPhotoItemPtr(qsizetype entry)>;
    class Items;

    // The shared items of one build with this many entries.
    static std::shared_ptr<Items> items(qsizetype count, Maker make);
    // The item of an entry, made now when it was not yet.
    static HLPhotoItemPtr item(const std::shared_ptr<Items> &items, qsizetype entry);

    HLPhotoItemList() = default;
    explicit HLPhotoItemList(std::shared_ptr<Items> items) : items_(std::move(items)) {}

    void appendEntry(qsizetype entry) { rows_.append(entry); }
    void append(const HLPhotoItemPtr &item);
    void insert(qsizetype row, const HLPhotoItemPtr &item);

    qsizetype size() const { return rows_.size(); }
    bool isEmpty() const { return rows_.isEmpty(); }
    HLPhotoItemPtr at(qsizetype row) const;
    // The row of an item of this list; items never read are no row's yet, so -1 for them as for strangers.
    qsizetype indexOf(const HLPhotoItemPtr &item) const;
    // Every item, made now.
    QList<HLPhotoItemPtr> toList() const;

private:
    std::shared_ptr<Items> items_;
    QList<qsizetype> rows_;  // an entry of items_, or ~k for ready_[k]
    QList<HLPhotoItemPtr> ready_;
};
