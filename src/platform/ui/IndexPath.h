#pragma once

#include <QHashFunctions>
#include <compare>

namespace platform {

// A place in a sectioned list: a table's row or a collection's item.
struct IndexPath {
    int section = 0;
    int row = 0;

    int item() const { return row; }
    static IndexPath forRow(int row, int section) { return {section, row}; }
    static IndexPath forItem(int item, int section) { return {section, item}; }

    auto operator<=>(const IndexPath &) const = default;
};

inline size_t qHash(const IndexPath &path, size_t seed = 0) {
    return qHashMulti(seed, path.section, path.row);
}

}  // namespace platform
