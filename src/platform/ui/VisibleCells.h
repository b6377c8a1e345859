#pragma once

#include "platform/ui/IndexPath.h"
#include "platform/ui/ReusePool.h"

#include <QPointer>
#include <QRectF>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace platform {

// The cells a list shows, one per row or item in sight, and the pool the others wait in. A list tells
// it which rows are in sight after every scroll; it hands the cells of rows that left to the pool and
// asks for cells for the rows that came.
template <class Cell>
class VisibleCells {
public:
    struct Hooks {
        std::function<Cell *(IndexPath)> cellFor;  // the data source's cell, configured for the row
        std::function<QRectF(IndexPath)> frameFor;
        std::function<void(Cell *, IndexPath)> adopt;        // a new cell joins: selection, separators
        std::function<void(Cell *, IndexPath)> willDisplay;  // optional
        std::function<void(Cell *, IndexPath)> didEndDisplaying;
    };

    ReusePool<Cell> pool;

    // Shows exactly the rows given, in their frames, with `owner` as the cells' parent.
    void show(const std::vector<IndexPath> &rows, QWidget *owner, const Hooks &hooks) {
        const std::set<IndexPath> wanted(rows.begin(), rows.end());
        recycleWhere([&](IndexPath path) { return !wanted.count(path); }, hooks);
        for (const IndexPath &path : rows) {
            Cell *cell = cellAt(path);
            const bool appearing = !cell;
            if (appearing) {
                cell = hooks.cellFor ? hooks.cellFor(path) : nullptr;
                if (!cell) continue;
                cells_[path] = cell;
                if (cell->parentWidget() != owner) cell->setParent(owner);
                hooks.adopt(cell, path);
            }
            cell->setFrame(hooks.frameFor(path));
            if (appearing) {
                // The cell was just configured: let it place its views for what they now show.
                cell->setNeedsLayout();
                cell->layoutIfNeeded();
                cell->show();
                if (hooks.willDisplay) hooks.willDisplay(cell, path);
            }
        }
    }

    // Hands the cells of the matching rows to the pool (cells without an identifier are released).
    void recycleWhere(const std::function<bool(IndexPath)> &matches, const Hooks &hooks) {
        // Taken out first: a hook that reloads the list finds them gone.
        std::vector<std::pair<IndexPath, QPointer<Cell>>> leaving;
        for (auto it = cells_.begin(); it != cells_.end();) {
            if (it->second && !matches(it->first)) {
                ++it;
                continue;
            }
            leaving.emplace_back(it->first, it->second);
            it = cells_.erase(it);
        }
        for (const auto &[path, cell] : leaving) {
            if (!cell) continue;
            cell->hide();
            if (hooks.didEndDisplaying) hooks.didEndDisplaying(cell, path);
            if (cell->reuseIdentifier().isEmpty())
                cell->deleteLater();
            else
                pool.enqueue(cell);
        }
    }

    // Hands the cells of the given rows to the pool, so the next show() asks for them afresh.
    void recycle(const std::vector<IndexPath> &paths, const Hooks &hooks) {
        const std::set<IndexPath> reloaded(paths.begin(), paths.end());
        recycleWhere([&](IndexPath path) { return reloaded.count(path) > 0; }, hooks);
    }

    // After items moved, came or went without a reload: each cell takes its row's new place, and the
    // cells of rows that went (no new place) go to the pool.
    void renumber(const std::function<std::optional<IndexPath>(IndexPath)> &newPath, const Hooks &hooks) {
        recycleWhere([&](IndexPath path) { return !newPath(path).has_value(); }, hooks);
        std::map<IndexPath, QPointer<Cell>> renumbered;
        for (const auto &[path, cell] : cells_) renumbered[*newPath(path)] = cell;
        cells_ = std::move(renumbered);
    }

    Cell *cellAt(IndexPath path) const {
        auto it = cells_.find(path);
        return it == cells_.end() ? nullptr : it->second.data();
    }
    std::optional<IndexPath> indexPathOf(const Cell *cell) const {
        for (const auto &[path, shown] : cells_)
            if (shown == cell) return path;
        return std::nullopt;
    }
    std::vector<Cell *> cells() const {
        std::vector<Cell *> shown;
        for (const auto &[path, cell] : cells_)
            if (cell) shown.push_back(cell);
        return shown;
    }
    std::vector<IndexPath> indexPaths() const {
        std::vector<IndexPath> shown;
        for (const auto &[path, cell] : cells_)
            if (cell) shown.push_back(path);
        return shown;
    }

private:
    std::map<IndexPath, QPointer<Cell>> cells_;
};

}  // namespace platform
