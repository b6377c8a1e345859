#pragma once

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/VisibleCells.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <set>

namespace platform {

class CollectionView;

// Where the items come from. numberOfItems and cellForItem are needed.
struct CollectionViewDataSource {
    std::function<int(CollectionView *)> numberOfSections;  // 1 when absent
    std::function<int(CollectionView *, int section)> numberOfItems;
    std::function<CollectionViewCell *(CollectionView *, IndexPath)> cellForItem;
    // A section's header view (the collection owns it); asked on every reload for each section whose
    // header size is not empty.
    std::function<View *(CollectionView *, int section)> viewForHeader;
    // Interactive movement: whether an item may be moved (all when absent), and the move to make in
    // the data (the cells have moved already).
    std::function<bool(CollectionView *, IndexPath)> canMoveItem;
    std::function<void(CollectionView *, IndexPath from, IndexPath to)> moveItem;
};

// Sizes and taps. Every hook is optional; the size hooks take the place of the layout's own values.
struct CollectionViewDelegate {
    std::function<QSizeF(CollectionView *, IndexPath)> sizeForItem;
    std::function<EdgeInsets(CollectionView *, int section)> insetForSection;
    std::function<double(CollectionView *, int section)> minimumLineSpacing;
    std::function<double(CollectionView *, int section)> minimumInteritemSpacing;
    std::function<QSizeF(CollectionView *, int section)> sizeForHeader;
    std::function<QSizeF(CollectionView *, int section)> sizeForFooter;
    std::function<void(CollectionView *, IndexPath)> didSelectItem;
    std::function<void(CollectionView *, IndexPath)> didDeselectItem;
    std::function<void(CollectionView *, CollectionViewCell *, IndexPath)> willDisplayCell;
    std::function<void(CollectionView *, CollectionViewCell *, IndexPath)> didEndDisplayingCell;
};

// Items in sections, placed by a flow layout and scrolled up and down or sideways as the layout says.
// Only the items in sight exist as cells; the others' cells wait in the reuse pool.
class CollectionView : public ScrollView {
    Q_OBJECT
public:
    enum class ScrollPosition { None, Start, Center, End };

    explicit CollectionView(std::unique_ptr<CollectionViewLayout> layout, QWidget *parent = nullptr);
    CollectionView(const QRectF &frame, std::unique_ptr<CollectionViewLayout> layout,
                   QWidget *parent = nullptr);
    ~CollectionView() override;

    CollectionViewDataSource dataSource;
    CollectionViewDelegate delegate;

    CollectionViewLayout *collectionViewLayout() const { return layout_.get(); }
    void setCollectionViewLayout(std::unique_ptr<CollectionViewLayout> layout);

    void registerCell(const QString &identifier, std::function<CollectionViewCell *()> make);
    template <class Cell>
    void registerClass(const QString &identifier) {
        registerCell(identifier, [identifier] { return new Cell(identifier); });
    }
    // A waiting cell, or a new one of the registered kind; nullptr only for an unregistered identifier.
    CollectionViewCell *dequeueReusableCell(const QString &identifier, IndexPath indexPath);

    // Asks the data source and delegate again for everything; drops the selection.
    void reloadData();
    void reloadItems(const std::vector<IndexPath> &paths);
    // Changes the data source has already made, shown without a reload: the other cells keep their
    // items and take their new places (at once: items do not glide here).
    void insertItems(const std::vector<IndexPath> &paths);
    void deleteItems(const std::vector<IndexPath> &paths);
    void moveItem(IndexPath from, IndexPath to);
    // The changes made inside `updates` are laid out once, at its end; the completion follows.
    void performBatchUpdates(const std::function<void()> &updates,
                             const std::function<void(bool finished)> &completion = {});

    // A drag of one item that the collection runs itself: the item follows the target position from
    // place to place and, when the movement ends elsewhere, the data source's moveItem hears it.
    // Beginning fails for a missing item, one the data source may not move, or during another movement.
    bool beginInteractiveMovementForItem(IndexPath path);
    // In content coordinates.
    void updateInteractiveMovementTargetPosition(const QPointF &contentPoint);
    void endInteractiveMovement();
    // Puts the item back where the movement began; nothing is reported.
    void cancelInteractiveMovement();

    int numberOfSections() const { return layout_->numberOfSections(); }
    int numberOfItems(int section) const { return layout_->numberOfItems(section); }
    // In content coordinates.
    QRectF frameForItem(IndexPath path) const { return layout_->frameForItem(path); }
    QRectF frameForHeader(int section) const { return layout_->frameForHeader(section); }
    QRectF frameForFooter(int section) const { return layout_->frameForFooter(section); }
    // The header view of a section, while there is one.
    View *headerView(int section) const;
    std::optional<IndexPath> indexPathForItem(const QPointF &contentPoint) const;
    std::optional<IndexPath> indexPathForCell(const CollectionViewCell *cell) const;
    CollectionViewCell *cellForItem(IndexPath path) const;
    std::vector<CollectionViewCell *> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleItems() const;

    // Start, centre or end along the scroll direction; None scrolls the least that shows the item.
    void scrollToItem(IndexPath path, ScrollPosition position, bool animated = false);

    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows) { allowsSelection_ = allows; }
    bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
    void setAllowsMultipleSelection(bool allows) { allowsMultipleSelection_ = allows; }
    // From code: the delegate is not told.
    void selectItem(IndexPath path, bool animated = false, ScrollPosition position = ScrollPosition::None);
    void deselectItem(IndexPath path, bool animated = false);
    std::vector<IndexPath> indexPathsForSelectedItems() const { return {selected_.begin(), selected_.end()}; }

protected:
    void contentOffsetDidChange() override;
    void layoutSubviews() override;

private:
    friend class CollectionViewCell;
    void rebuildLayout();
    void rebuildHeaders();
    void layoutItems();
    VisibleCells<CollectionViewCell>::Hooks cellHooks();
    void cellTapped(CollectionViewCell *cell);
    void renumber(const std::function<std::optional<IndexPath>(IndexPath)> &newPath);
    void finishInteractiveMovement(bool keep);

    std::unique_ptr<CollectionViewLayout> layout_;
    VisibleCells<CollectionViewCell> cells_;
    std::set<IndexPath> selected_;
    std::vector<QPointer<View>> headers_;
    bool allowsSelection_ = true;
    bool allowsMultipleSelection_ = false;
    bool needsReload_ = true;
    bool layingOut_ = false;
    int batchDepth_ = 0;
    std::optional<IndexPath> movementStart_;
    std::optional<IndexPath> movementAt_;
    QSizeF preparedSize_;
};

}  // namespace platform
