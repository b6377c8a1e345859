/*
 * Runs one tap through the caller's blocks. In multiple selection it deselects a tapped selected
 * path. Otherwise it deselects the other paths and selects this one, reporting each change to a
 * delegate block when one is set.
 */
#include "platform/ui/SelectionTap.h"

#include <QPointer>

namespace platform {

void SelectionTap::apply(QObject *view, const std::set<IndexPath> &selected, bool multiple,
                         IndexPath path) const {
    const QPointer<QObject> alive(view);
    if (multiple && selected.count(path)) {
        deselect(path);
        if (didDeselect) didDeselect(path);
        return;
    }
    if (!multiple) {
        // A copy: deselecting changes the view's set.
        for (const IndexPath &other : std::set<IndexPath>(selected)) {
            if (other == path) continue;
            deselect(other);
            if (didDeselect) didDeselect(other);
            // If a delegate destroyed the view while hearing of a deselection, the tap ends before
            // touching it again.
            if (!alive) return;
        }
    }
    select(path);
    if (didSelect) didSelect(path);
}

}  // namespace platform
