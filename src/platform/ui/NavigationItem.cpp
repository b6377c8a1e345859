/*
 * Each setter stores one part of a navigation item (title, title view, left or right bar items,
 * back-button flag) and then emits changed(), so a listener can redraw. Both bar-item sides go
 * through adopt(), which frees the items being replaced and takes ownership of the new ones.
 */
#include "platform/ui/NavigationItem.h"

namespace platform {

void NavigationItem::setTitle(const QString &title) {
    title_ = title;
    Q_EMIT changed();
}

void NavigationItem::setTitleView(QWidget *view) {
    // Setting the same view again keeps it alive; any other old view is deleted later.
    if (titleView_ && titleView_ != view) titleView_->deleteLater();
    titleView_ = view;
    Q_EMIT changed();
}

void NavigationItem::adopt(QList<BarButtonItem *> &slot, const QList<BarButtonItem *> &items) {
    // An item that stays in the new list is kept; the rest are freed.
    for (BarButtonItem *old : std::as_const(slot))
        if (!items.contains(old)) old->deleteLater();
    slot.clear();
    for (BarButtonItem *item : items) {
        // Null entries are skipped, so the list never holds a null item.
        if (!item) continue;
        item->setParent(this);
        slot.append(item);
        // A deleted item drops out of both sides, so the accessors never return a dangling
        // pointer.
        connect(item, &QObject::destroyed, this, [this, item] {
            left_.removeAll(item);
            right_.removeAll(item);
        });
    }
    Q_EMIT changed();
}

void NavigationItem::setLeftBarButtonItem(BarButtonItem *item) {
    // A null item gives an empty list, which clears this side.
    adopt(left_, item ? QList<BarButtonItem *>{item} : QList<BarButtonItem *>{});
}

void NavigationItem::setLeftBarButtonItems(const QList<BarButtonItem *> &items) {
    adopt(left_, items);
}

void NavigationItem::setRightBarButtonItem(BarButtonItem *item) {
    adopt(right_, item ? QList<BarButtonItem *>{item} : QList<BarButtonItem *>{});
}

void NavigationItem::setRightBarButtonItems(const QList<BarButtonItem *> &items) {
    adopt(right_, items);
}

void NavigationItem::setHidesBackButton(bool hides) {
    hidesBackButton_ = hides;
    Q_EMIT changed();
}

}  // namespace platform
