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
    cells_.recycleWhere([](IndexPath) { return true; }, cellHooks());
    selected_.clear();
    rebuildLayout();
    if (!moveIntoRange()) layoutItems();
}

void CollectionView::reloadItems(const std::vector<IndexPath> &paths) {
    if (needsReload_) return;
    rebuildLayout();
    cells_.recycle(paths, cellHooks());
    layoutItems();
}

void CollectionView::rebuildLayout() {
    const int sections = dataSource.numberOfSections ? std::max(0, dataSource.numberOfSections(this))
                                                     : (dataSource.numberOfItems ? 1 : 0);
    std::vector<int> counts(static_cast<size_t>(sections));
    for (int s = 0; s < sections; ++s) counts[size_t(s)] = dataSource.numberOfItems(this, s);

    CollectionViewLayout::Overrides overrides;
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
        header->hide();
        header->deleteLater();
    }
    headers_.assign(size_t(numberOfSections()), nullptr);
    if (!dataSource.viewForHeader) return;
    for (int s = 0; s < numberOfSections(); ++s) {
        const QRectF frame = frameForHeader(s);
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
    return section >= 0 && section < int(headers_.size()) ? headers_[size_t(section)].data() : nullptr;
}

void CollectionView::layoutSubviews() {
    ScrollView::layoutSubviews();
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
    if (layingOut_) return;
    layingOut_ = true;
    cells_.show(layout_->itemsIn(QRectF(contentOffset(), bounds().size())), this, cellHooks());
    layingOut_ = false;
}

VisibleCells<CollectionViewCell>::Hooks CollectionView::cellHooks() {
    VisibleCells<CollectionViewCell>::Hooks hooks;
    if (dataSource.cellForItem)
        hooks.cellFor = [this](IndexPath path) { return dataSource.cellForItem(this, path); };
    hooks.frameFor = [this](IndexPath path) { return frameForItem(path); };
    hooks.adopt = [this](CollectionViewCell *cell, IndexPath path) {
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
    if (position == ScrollPosition::Center) along = start + length / 2 - visible / 2;
    if (position == ScrollPosition::End) along = start + length - visible;
    QPointF offset = contentOffset();
    if (vertical)
        offset.setY(along);
    else
        offset.setX(along);
    setContentOffset(clamped(offset), animated);
}

void CollectionView::selectItem(IndexPath path, bool, ScrollPosition position) {
    if (path.row < 0 || path.row >= numberOfItems(path.section)) return;
    if (!allowsMultipleSelection_) {
        for (const IndexPath &other : std::set<IndexPath>(selected_))
            if (other != path) deselectItem(other);
    }
    selected_.insert(path);
    if (CollectionViewCell *cell = cellForItem(path)) cell->setSelected(true);
    if (position != ScrollPosition::None) scrollToItem(path, position);
}

void CollectionView::deselectItem(IndexPath path, bool) {
    selected_.erase(path);
    if (CollectionViewCell *cell = cellForItem(path)) cell->setSelected(false);
}

void CollectionView::cellTapped(CollectionViewCell *cell) {
    const std::optional<IndexPath> path = indexPathForCell(cell);
    if (!path || !allowsSelection_) return;
    SelectionTap tap;
    tap.deselect = [this](IndexPath other) { deselectItem(other); };
    if (delegate.didDeselectItem)
        tap.didDeselect = [this](IndexPath other) { delegate.didDeselectItem(this, other); };
    tap.select = [this, cell](IndexPath tapped) {
        selected_.insert(tapped);
        cell->setSelected(true);
    };
    if (delegate.didSelectItem)
        tap.didSelect = [this](IndexPath tapped) { delegate.didSelectItem(this, tapped); };
    tap.apply(this, selected_, allowsMultipleSelection_, *path);
}

}  // namespace platform
