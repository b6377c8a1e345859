#pragma once

#include "platform/ui/IndexPath.h"

#include <QObject>
#include <functional>
#include <set>

namespace platform {

// What a tap on a row of a table or an item of a collection does to the selection. In multiple
// selection a tap on a selected one deselects it; otherwise the others are deselected first, each
// reported, and the tapped one is selected and reported. The view's own steps come as blocks.
class SelectionTap {
public:
    std::function<void(IndexPath)> deselect;
    std::function<void(IndexPath)> didDeselect;  // the delegate's, may be empty
    std::function<void(IndexPath)> select;
    std::function<void(IndexPath)> didSelect;  // the delegate's, may be empty

    // A delegate may close the view while it hears of a deselection: nothing runs after that.
    void apply(QObject *view, const std::set<IndexPath> &selected, bool multiple, IndexPath path) const;
};

}  // namespace platform
