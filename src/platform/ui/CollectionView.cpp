/*
 * A scroll view that asks a swappable layout object where items go and keeps cells only for items
 * in the visible rectangle, through cells_ and its reuse pool. Counts come from dataSource
 * callbacks; sizes, insets and spacing come from whichever delegate callbacks are set, handed to
 * the layout as overrides. Inserting, deleting and moving renumber cells and selection through a
 * path mapping instead of reloading, and batches put off the rebuild to their end. While
 * needsReload_ is set most updates are skipped, and the next layoutSubviews does a full reload.
 */
#include "platform/ui/CollectionView.h"

#include "platform/ui/SelectionTap.h"

#include <algorithm>

namespace platform {

CollectionView::CollectionView(std::unique_ptr<CollectionViewLayout> layout, QWidget *parent)
    : ScrollView(parent), layout_(layout ? std::move(layout) : std::make_unique<CollectionViewLayout>()) {}

CollectionView::CollectionView(const QRectF &frame, std::unique_ptr<CollectionViewLayout> layout,
                               QWidget *parent)
    : CollectionView(std::move(layout), parent) {
    setFrame(frame);
}

CollectionView::~CollectionView() = default;

void CollectionView::setCollectionViewLayout(std::unique_ptr<CollectionViewLayout> layout) {
    layout_ = layout ? std::move(layout) : std::make_unique<CollectionViewLayout>();
    // With a reload pending, the reload prepares the new layout.
    if (needsReload_) return;
    rebuildLayout();
    layoutItems();
}

void CollectionView::registerCell(const QString &identifier, std::function<CollectionViewCell *()> make) {
    cells_.pool.registerFactory(identifier, std::move(make));
}

CollectionViewCell *CollectionView::dequeueReusableCell(const QString &identifier, IndexPath) {
    return cells_.pool.dequeueOrMake(identifier);
}

void CollectionView::reloadData() {
    needsReload_ = false;
    // Every cell goes back and the selection is cleared before the layout is built from the new
    // counts.
    cells_.recycleWhere([](IndexPath) { return true; }, cellHooks());
    selected_.clear();
    rebuildLayout();
    if (!moveIntoRange()) layoutItems();
}

void CollectionView::reloadItems(const std::vector<IndexPath> &paths) {
    if (needsReload_) return;
    rebuildLayout();
    // The layout is rebuilt first, so the new counts and frames are ready when layoutItems places
    // the listed items.
    cells_.recycle(paths, cellHooks());
    layoutItems();
}

void CollectionView::renumber(const std::function<std::optional<IndexPath>(IndexPath)> &newPath) {
    if (needsReload_) return;
    // newPath maps each old path to its new one; nullopt drops the cell, and the selection below
    // is mapped and pruned the same way.
    cells_.renumber(newPath, cellHooks());
    std::set<IndexPath> selected;
    for (const IndexPath &path : selected_)
        if (const std::optional<IndexPath> to = newPath(path)) selected.insert(*to);
    selected_ = std::move(selected);
    // Inside performBatchUpdates each step only renumbers; the layout is rebuilt once when the
    // outermost batch ends.
    if (batchDepth_ > 0) return;
    rebuildLayout();
    layoutItems();
}

void CollectionView::insertItems(const std::vector<IndexPath> &paths) {
    std::vector<IndexPath> added(paths);
    // Ascending order makes each insert shift the row before the next is compared. Inserting rows
    // 1 and 2 moves old row 1 to 2, then to 3; in the order 2, 1 it would stop at 2. Old row 0
    // stays put.
    std::sort(added.begin(), added.end());
    renumber([added](IndexPath path) -> std::optional<IndexPath> {
        for (const IndexPath &at : added)
            if (at.section == path.section && at.row <= path.row) ++path.row;
        return path;
    });
}

void CollectionView::deleteItems(const std::vector<IndexPath> &paths) {
    const std::set<IndexPath> gone(paths.begin(), paths.end());
    renumber([gone](IndexPath path) -> std::optional<IndexPath> {
        // Rows left shift down by the deleted rows before them: deleting rows 1 and 3 moves row 2
        // to 1 and row 4 to 2.
        if (gone.count(path)) return std::nullopt;
        int before = 0;
        for (const IndexPath &at : gone)
            if (at.section == path.section && at.row < path.row) ++before;
        return IndexPath{path.section, path.row - before};
    });
}

void CollectionView::moveItem(IndexPath from, IndexPath to) {
    if (from == to) return;
    renumber([from, to](IndexPath path) -> std::optional<IndexPath> {
        // Moving row 1 to 3 in one section: row 2 becomes 1, row 3 becomes 2, and row 4 drops to
        // 3, then rises back to 4.
        if (path == from) return to;
        if (path.section == from.section && path.row > from.row) --path.row;
        if (path.section == to.section && path.row >= to.row) ++path.row;
        return path;
    });
}

void CollectionView::performBatchUpdates(const std::function<void()> &updates,
                                         const std::function<void(bool)> &completion) {
    // The depth counter lets nested batches share one rebuild, done when the outermost batch
    // returns.
    ++batchDepth_;
    if (updates) updates();
    --batchDepth_;
    if (batchDepth_ == 0 && !needsReload_) {
        rebuildLayout();
        layoutItems();
    }
    // The completion runs at once and always gets true.
    if (completion) completion(true);
}

bool CollectionView::beginInteractiveMovementForItem(IndexPath path) {
    // One movement at a time; refused while a reload is pending, for a row out of range, or when
    // canMoveItem says no.
    if (movementAt_ || needsReload_) return false;
    if (path.row < 0 || path.row >= numberOfItems(path.section)) return false;
    if (dataSource.canMoveItem && !dataSource.canMoveItem(this, path)) return false;
    movementStart_ = movementAt_ = path;
    return true;
}

void CollectionView::updateInteractiveMovementTargetPosition(const QPointF &contentPoint) {
    if (!movementAt_) return;
    const std::optional<IndexPath> target = indexPathForItem(contentPoint);
    // Only moves within the same section are taken. Each step renumbers at once, so the moving
    // cell keeps its item; the data source hears nothing until the end.
    if (target && *target != *movementAt_ && target->section == movementAt_->section) {
        moveItem(*movementAt_, *target);
        movementAt_ = target;
    }
    // The moving item sits under the finger until the movement ends.
    if (CollectionViewCell *cell = cellForItem(*movementAt_)) {
        // Set after moveItem has placed the cells, so this frame overrides the layout's one for
        // the moving cell.
        QRectF frame = cell->frame();
        frame.moveCenter(contentPoint);
        cell->setFrame(frame);
        cell->raise();
    }
}

void CollectionView::endInteractiveMovement() {
    finishInteractiveMovement(true);
}

void CollectionView::cancelInteractiveMovement() {
    finishInteractiveMovement(false);
}

void CollectionView::finishInteractiveMovement(bool keep) {
    if (!movementAt_) return;
    const IndexPath from = *movementStart_, to = *movementAt_;
    movementStart_.reset();
    movementAt_.reset();
    // Cancelling moves the item back to where it started; moveItem is only called on the data
    // source when the move is kept and went somewhere.
    if (!keep) moveItem(to, from);
    if (keep && from != to && dataSource.moveItem) dataSource.moveItem(this, from, to);
    if (CollectionViewCell *cell = cellForItem(keep ? to : from))
        cell->setFrame(frameForItem(keep ? to : from));
}

void CollectionView::rebuildLayout() {
    // Without numberOfSections there is one section when numberOfItems is set, otherwise none; a
    // negative count becomes 0.
    const int sections = dataSource.numberOfSections ? std::max(0, dataSource.numberOfSections(this))
                                                     : (dataSource.numberOfItems ? 1 : 0);
    std::vector<int> counts(static_cast<size_t>(sections));
    for (int s = 0; s < sections; ++s) counts[size_t(s)] = dataSource.numberOfItems(this, s);

    CollectionViewLayout::Overrides overrides;
    // Only the delegate callbacks that are set become overrides; the layout uses its own values
    // for the rest.
    if (delegate.sizeForItem)
        overrides.sizeForItem = [this](IndexPath path) { return delegate.sizeForItem(this, path); };
    if (delegate.insetForSection)
        overrides.insetForSection = [this](int section) { return delegate.insetForSection(this, section); };
    if (delegate.minimumLineSpacing)
        overrides.lineSpacingForSection = [this](int section) {
            return delegate.minimumLineSpacing(this, section);
        };
    if (delegate.minimumInteritemSpacing)
        overrides.interitemSpacingForSection = [this](int section) {
            return delegate.minimumInteritemSpacing(this, section);
        };
    if (delegate.sizeForHeader)
        overrides.headerSizeForSection = [this](int section) {
            return delegate.sizeForHeader(this, section);
        };
    if (delegate.sizeForFooter)
        overrides.footerSizeForSection = [this](int section) {
            return delegate.sizeForFooter(this, section);
        };
    // Recorded so that layoutSubviews can tell when a new size needs a new layout.
    preparedSize_ = bounds().size();
    layout_->prepare(preparedSize_, counts, overrides);

    // Items that no longer exist give their cells back.
    cells_.recycleWhere([this](IndexPath path) { return path.row >= numberOfItems(path.section); },
                        cellHooks());
    std::erase_if(selected_,
                  [this](const IndexPath &path) { return path.row >= numberOfItems(path.section); });
    setContentSize(layout_->contentSize());
    rebuildHeaders();
}

// Headers are few (one per section): they are made again on every layout rather than reused.
void CollectionView::rebuildHeaders() {
    for (const QPointer<View> &header : headers_) {
        if (!header) continue;
        // Hidden at once but deleted later, because the header may still be in use by an event
        // being handled.
        header->hide();
        header->deleteLater();
    }
    headers_.assign(size_t(numberOfSections()), nullptr);
    if (!dataSource.viewForHeader) return;
    for (int s = 0; s < numberOfSections(); ++s) {
        const QRectF frame = frameForHeader(s);
        // A section with an empty header frame gets no view, and its slot stays null.
        if (frame.isEmpty()) continue;
        View *header = dataSource.viewForHeader(this, s);
        if (!header) continue;
        addSubview(header);
        header->setFrame(frame);
        header->show();
        headers_[size_t(s)] = header;
    }
}

View *CollectionView::headerView(int section) const {
    // Sections out of range, or without a header, give null.
    return section >= 0 && section < int(headers_.size()) ? headers_[size_t(section)].data() : nullptr;
}

void CollectionView::layoutSubviews() {
    ScrollView::layoutSubviews();
    // The pending reload lays everything out itself.
    if (needsReload_) {
        reloadData();
        return;
    }
    // Lines break by the visible size: a new size places the items again.
    if (bounds().size() != preparedSize_) rebuildLayout();
    layoutItems();
}

void CollectionView::contentOffsetDidChange() {
    if (!needsReload_) layoutItems();
}

void CollectionView::layoutItems() {
    // Calls made from within cells_.show return at once instead of nesting a second pass.
    if (layingOut_) return;
    layingOut_ = true;
    // The visible rectangle in content coordinates: the content offset with the view's size.
    cells_.show(layout_->itemsIn(QRectF(contentOffset(), bounds().size())), this, cellHooks());
    layingOut_ = false;
}

VisibleCells<CollectionViewCell>::Hooks CollectionView::cellHooks() {
    VisibleCells<CollectionViewCell>::Hooks hooks;
    if (dataSource.cellForItem)
        hooks.cellFor = [this](IndexPath path) { return dataSource.cellForItem(this, path); };
    hooks.frameFor = [this](IndexPath path) { return frameForItem(path); };
    hooks.adopt = [this](CollectionViewCell *cell, IndexPath path) {
        // Reused cells take the selected flag of the item they now show.
        cell->setSelected(selected_.count(path) > 0);
    };
    if (delegate.willDisplayCell)
        hooks.willDisplay = [this](CollectionViewCell *cell, IndexPath path) {
            delegate.willDisplayCell(this, cell, path);
        };
    if (delegate.didEndDisplayingCell)
        hooks.didEndDisplaying = [this](CollectionViewCell *cell, IndexPath path) {
            delegate.didEndDisplayingCell(this, cell, path);
        };
    return hooks;
}

std::optional<IndexPath> CollectionView::indexPathForItem(const QPointF &contentPoint) const {
    return layout_->itemAt(contentPoint);
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell *cell) const {
    return cells_.indexPathOf(cell);
}

CollectionViewCell *CollectionView::cellForItem(IndexPath path) const {
    return cells_.cellAt(path);
}

std::vector<CollectionViewCell *> CollectionView::visibleCells() const {
    return cells_.cells();
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() const {
    return cells_.indexPaths();
}

void CollectionView::scrollToItem(IndexPath path, ScrollPosition position, bool animated) {
    // Rows outside the data are ignored.
    if (path.row < 0 || path.row >= numberOfItems(path.section)) return;
    const QRectF item = frameForItem(path);
    if (position == ScrollPosition::None) {
        scrollRectToVisible(item, animated);
        return;
    }
    const bool vertical = layout_->scrollDirection == CollectionViewLayout::ScrollDirection::Vertical;
    const double start = vertical ? item.top() : item.left();
    const double length = vertical ? item.height() : item.width();
    const double visible = vertical ? bounds().height() : bounds().width();
    double along = start;
    // Vertical example: item top 300, height 100, view 400 high. Start scrolls to 300, Center to
    // 300 + 50 − 200 = 150, End to 300 + 100 − 400 = 0, before clamped() is applied.
    if (position == ScrollPosition::Center) along = start + length / 2 - visible / 2;
    if (position == ScrollPosition::End) along = start + length - visible;
    QPointF offset = contentOffset();
    if (vertical)
        offset.setY(along);
    else
        offset.setX(along);
    setContentOffset(clamped(offset), animated);
}

// The animated flag is ignored.
void CollectionView::selectItem(IndexPath path, bool, ScrollPosition position) {
    if (path.row < 0 || path.row >= numberOfItems(path.section)) return;
    if (!allowsMultipleSelection_) {
        // A copy is iterated, because deselectItem erases from selected_.
        for (const IndexPath &other : std::set<IndexPath>(selected_))
            if (other != path) deselectItem(other);
    }
    selected_.insert(path);
    // An item without a visible cell gets its flag through the adopt hook when it is shown.
    if (CollectionViewCell *cell = cellForItem(path)) cell->setSelected(true);
    if (position != ScrollPosition::None) scrollToItem(path, position);
}

void CollectionView::deselectItem(IndexPath path, bool) {
    selected_.erase(path);
    if (CollectionViewCell *cell = cellForItem(path)) cell->setSelected(false);
}

void CollectionView::cellTapped(CollectionViewCell *cell) {
    const std::optional<IndexPath> path = indexPathForCell(cell);
    // Taps on cells without an index path, or while selection is off, do nothing.
    if (!path || !allowsSelection_) return;
    SelectionTap tap;
    tap.deselect = [this](IndexPath other) { deselectItem(other); };
    if (delegate.didDeselectItem)
        tap.didDeselect = [this](IndexPath other) { delegate.didDeselectItem(this, other); };
    // Selecting here neither scrolls nor clears other items itself; SelectionTap decides what to
    // deselect through the deselect callback.
    tap.select = [this, cell](IndexPath tapped) {
        selected_.insert(tapped);
        cell->setSelected(true);
    };
    if (delegate.didSelectItem)
        tap.didSelect = [this](IndexPath tapped) { delegate.didSelectItem(this, tapped); };
    tap.apply(this, selected_, allowsMultipleSelection_, *path);
}

}  // namespace platform
