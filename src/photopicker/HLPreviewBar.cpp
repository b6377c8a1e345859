/*
 * Runs the thumbnail strip over a list view that the strip builds at construction and feeds from
 * its own copy of the items. Cells take their border from selectAsset_ each time they are
 * configured. On a reorderable strip, a long press floats a shaking snapshot of the cell, reorders
 * the data and the list together while the finger moves, and animates the drop before reporting
 * the net move.
 */
#include "photopicker/HLPreviewBar.h"

#include "photopicker/HLPreviewBarCell.h"
#include "platform/ui/Animation.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/DragAutoScroll.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/LayerAnimation.h"
#include "platform/ui/LongPressGesture.h"

#include <cmath>
#include <numbers>

HLPreviewBar::HLPreviewBar(const QRectF &frame, QWidget *parent, bool enablePanGes)
    : View(frame, parent), enablePanGes_(enablePanGes) {
    customInit();
}

HLPreviewBar::~HLPreviewBar() = default;

void HLPreviewBar::customInit() {
    borderWidth_ = 2;
    borderColor_ = Qt::black;

    // The thumbnail size follows the height the strip is built with, not later ones.
    const double h = bounds().height();
    auto layout = std::make_unique<platform::CollectionViewLayout>();
    layout->scrollDirection = platform::CollectionViewLayout::ScrollDirection::Horizontal;
    // With 15-point insets above and below, a square thumbnail of the height minus 30 exactly
    // fills the strip: a 100-high strip gives 70 by 70 items, because 15 + 70 + 15 is 100.
    layout->itemSize = QSizeF(h - 30, h - 30);
    layout->sectionInset = {15, 15, 15, 15};
    layout->minimumLineSpacing = 15;
    layout->minimumInteritemSpacing = 0;

    auto *list = new platform::CollectionView(bounds(), std::move(layout), this);
    list->setBackgroundColor(QColor());
    list->dataSource.numberOfItems = [this](platform::CollectionView *, int section) {
        return numberOfItemsInSection(section);
    };
    list->dataSource.cellForItem = [this](platform::CollectionView *, platform::IndexPath path) {
        return cellForItemAtIndexPath(path);
    };
    list->dataSource.canMoveItem = [this](platform::CollectionView *, platform::IndexPath path) {
        return canMoveItemAtIndexPath(path);
    };
    list->dataSource.moveItem = [this](platform::CollectionView *, platform::IndexPath from,
                                       platform::IndexPath to) { moveItemAtIndexPath(from, to); };
    list->delegate.didSelectItem = [this](platform::CollectionView *, platform::IndexPath path) {
        didSelectItemAtIndexPath(path);
    };
    list->registerClass<HLPreviewBarCell>(HLPreviewBarCell::identifier());
    collectionView_ = list;

    // The long press and the auto-scroll helper exist only when enablePanGes_ was set here;
    // otherwise autoScroll_ stays null, and each later use checks for that.
    if (enablePanGes_) {
        new platform::LongPressGesture(
            list, [this](platform::LongPressGesture *gesture) { handlelongGesture(gesture); });
        autoScroll_ = new platform::DragAutoScroll(list);
    }
}

void HLPreviewBar::layoutSubviews() {
    View::layoutSubviews();
    if (collectionView_) collectionView_->setFrame(bounds());
}

void HLPreviewBar::setDataSource(const QList<HLPhotoItemPtr> &items) {
    myDataSource_ = items;
}

void HLPreviewBar::reloadData() {
    collectionView_->reloadData();
}

void HLPreviewBar::setSelectAsset(const HLPhotoItemPtr &item) {
    // Setting the same item again only re-centres it. A repeated null, or an item not in the list,
    // does nothing.
    if (item == selectAsset_) {
        if (!item) return;
        const qsizetype index = myDataSource_.indexOf(item);
        if (index >= 0)
            collectionView_->scrollToItem({0, int(index)}, platform::CollectionView::ScrollPosition::Center,
                                          true);
        return;
    }
    // The old index is looked up before selectAsset_ changes, so reloading that cell drops its
    // border. Going from the item at 2 to the one at 5 reloads 2 unframed, then 5 framed, then
    // centres 5.
    const qsizetype oldIndex = myDataSource_.indexOf(selectAsset_);
    selectAsset_ = item;
    if (oldIndex >= 0) collectionView_->reloadItems({{0, int(oldIndex)}});
    const qsizetype newIndex = item ? myDataSource_.indexOf(item) : -1;
    if (newIndex < 0) return;
    collectionView_->reloadItems({{0, int(newIndex)}});
    collectionView_->scrollToItem({0, int(newIndex)}, platform::CollectionView::ScrollPosition::Center, true);
}

void HLPreviewBar::addAssetInDataSource(const HLPhotoItemPtr &item) {
    if (!item) return;
    collectionView_->performBatchUpdates([this, item] {
        myDataSource_.append(item);
        collectionView_->insertItems({{0, int(myDataSource_.size() - 1)}});
    });
}

void HLPreviewBar::removeAssetInDataSource(const HLPhotoItemPtr &item) {
    if (!item) return;
    collectionView_->performBatchUpdates([this, item] {
        const qsizetype index = myDataSource_.indexOf(item);
        // The list holds one cell per entry: every removed occurrence gives its cell back.
        std::vector<platform::IndexPath> gone;
        // The scan starts at the first occurrence, so indexOf's -1 for a missing item skips the
        // loop and deletes nothing. For [a, b, a], removing a collects 0 and 2 and leaves [b].
        for (qsizetype i = index; i >= 0 && i < myDataSource_.size(); ++i)
            if (myDataSource_.at(i) == item) gone.push_back({0, int(i)});
        myDataSource_.removeAll(item);
        if (!gone.empty()) collectionView_->deleteItems(gone);
    });
}

void HLPreviewBar::selectCell(HLPreviewBarCell *cell, const HLPhotoItemPtr &asset) {
    if (!cell) return;
    platform::View *border = cell->borderLayer();
    // Only the current item gets the border; a null asset never matches, even when nothing is
    // current.
    if (asset && asset == selectAsset_) {
        border->setBorderColor(borderColor_);
        border->setBorderWidth(borderWidth_);
    } else {
        border->setBorderWidth(0);
    }
}

void HLPreviewBar::starShake(QWidget *view) {
    if (!view) return;
    // pi/60 radians is 3 degrees, so the view rocks between -3 and +3 degrees every quarter second
    // until stopShake removes the animation by the same key.
    constexpr double angle = std::numbers::pi / 60;
    platform::LayerAnimation shake;
    shake.keyPath = QStringLiteral("transform.rotation");
    shake.values = {-angle, angle, -angle};
    shake.duration = 0.25;
    shake.repeatCount = platform::LayerAnimation::kForever;
    platform::addAnimation(view, shake, QString::fromLatin1(kShakeKey));
}

void HLPreviewBar::stopShake(QWidget *view) {
    if (view) platform::removeAnimation(view, QString::fromLatin1(kShakeKey));
}

int HLPreviewBar::numberOfItemsInSection(int) const {
    return int(myDataSource_.size());
}

platform::CollectionViewCell *HLPreviewBar::cellForItemAtIndexPath(platform::IndexPath indexPath) {
    auto *cell = static_cast<HLPreviewBarCell *>(
        collectionView_->dequeueReusableCell(HLPreviewBarCell::identifier(), indexPath));
    const HLPhotoItemPtr &item = myDataSource_.at(indexPath.item());
    cell->setAsset(item);
    selectCell(cell, item);
    return cell;
}

bool HLPreviewBar::canMoveItemAtIndexPath(platform::IndexPath) const {
    return true;
}

void HLPreviewBar::didSelectItemAtIndexPath(platform::IndexPath indexPath) {
    // The list's own selection is cleared at once, because the framed look comes only from
    // selectAsset_. The tap is reported before setSelectAsset, so the callback still sees the
    // previous current item.
    collectionView_->deselectItem(indexPath, true);
    if (indexPath.item() < 0 || indexPath.item() >= myDataSource_.size()) return;
    const HLPhotoItemPtr item = myDataSource_.at(indexPath.item());
    if (didSelectItem_) didSelectItem_(item);
    setSelectAsset(item);
}

void HLPreviewBar::handlelongGesture(platform::LongPressGesture *gesture) {
    action(gesture);
}

void HLPreviewBar::action(platform::LongPressGesture *gesture) {
    if (!collectionView_) return;
    // Began starts a drag and Changed follows the finger. Every other state, such as ended or
    // cancelled, drops the snapshot. Both Changed and the drop do nothing unless a drag really
    // began.
    switch (gesture->state()) {
        case platform::LongPressGesture::State::Began:
            dragBegan(gesture->locationIn(collectionView_), gesture->locationIn(this));
            break;
        case platform::LongPressGesture::State::Changed:
            if (!dragging_) return;
            snapshotView_->setCenter(gesture->locationIn(this));
            if (autoScroll_) autoScroll_->watch(snapshotView_);
            updateCellMovementTargetPosition(gesture->locationIn(collectionView_));
            break;
        default:
            if (dragging_) dragEnded();
            break;
    }
}

QRectF HLPreviewBar::frameInStrip(platform::IndexPath path) const {
    // The item's frame is given in the list's scrolling content, so adding the list's origin and
    // subtracting the scroll offset gives strip coordinates. For example, an item at x 300, in a
    // list at x 0 scrolled by 200, sits at x 100 in the strip.
    return collectionView_->frameForItem(path).translated(collectionView_->frame().topLeft() -
                                                          collectionView_->contentOffset());
}

void HLPreviewBar::dragBegan(const QPointF &inList, const QPointF &inStrip) {
    // A new press while the last drop still settles leaves that drop alone.
    if (snapshotView_) return;
    sourceIndexPath_ = destinationIndexPath_ = collectionView_->indexPathForItem(inList);
    if (!sourceIndexPath_) return;
    platform::CollectionViewCell *cell = collectionView_->cellForItem(*sourceIndexPath_);
    if (!cell) {
        sourceIndexPath_.reset();
        destinationIndexPath_.reset();
        return;
    }
    // The snapshot is a picture of the cell placed exactly over it. The real cell is hidden, so
    // the floating copy seems to lift out of the strip.
    const QPixmap picture = cell->grab();
    auto *snapshot =
        new platform::ImageView(platform::Image(picture.toImage(), picture.devicePixelRatio()), this);
    snapshot->setFrame(platform::rectInAncestor(cell, this));
    snapshot->setUserInteractionEnabled(false);
    snapshot->setAttribute(Qt::WA_TransparentForMouseEvents);
    addSubview(snapshot);
    snapshotView_ = snapshot;
    cell->hide();
    starShake(snapshot);
    dragging_ = true;

    if (autoScroll_)
        autoScroll_->setChangeHandler(
            [this](const QPointF &center) { updateCellMovementTargetPosition(center); });
    // The lift grows the snapshot by 5% and brings its centre under the finger. Watching for edge
    // scrolling starts only after that animation ends, and only if the drag is still live.
    platform::animate(
        snapshot, 0.25,
        [snapshot, inStrip] {
            snapshot->setScale(1.05);
            snapshot->setCenter(inStrip);
        },
        [this](bool) {
            if (dragging_ && autoScroll_) autoScroll_->watch(snapshotView_);
        });
}

void HLPreviewBar::dragEnded() {
    dragging_ = false;
    // The cell is held through QPointer because the list may reuse or delete it before the drop
    // animation ends.
    QPointer<platform::CollectionViewCell> cell = collectionView_->cellForItem(*destinationIndexPath_);
    const QRectF target = frameInStrip(*destinationIndexPath_);
    collectionView_->setUserInteractionEnabled(false);
    platform::View *snapshot = snapshotView_;
    stopShake(snapshot);
    if (autoScroll_) autoScroll_->watch(nullptr);
    platform::animate(
        this, 0.25,
        [snapshot, target] {
            snapshot->setCenter(target.center());
            snapshot->setScale(1);
        },
        [this, snapshot = QPointer<platform::View>(snapshot), cell](bool) {
            if (snapshot) snapshot->removeFromSuperview();
            snapshotView_ = nullptr;
            // Only a cell still in the list: one that went to the pool stays hidden there.
            if (cell && collectionView_->indexPathForCell(cell)) cell->show();
            collectionView_->setUserInteractionEnabled(true);
            // myDataSource_ was already reordered step by step during the drag, so only the net
            // move from the first slot to the last is reported, with the item now at the final
            // index. A drop back where it began reports nothing.
            const std::optional<platform::IndexPath> from = sourceIndexPath_, to = destinationIndexPath_;
            sourceIndexPath_.reset();
            destinationIndexPath_.reset();
            if (from && to && *from != *to && didMoveItem_ && to->item() < myDataSource_.size())
                didMoveItem_(myDataSource_.at(to->item()), from->item(), to->item());
        });
}

void HLPreviewBar::updateCellMovementTargetPosition(const QPointF &p) {
    if (!dragging_ || !destinationIndexPath_ || !snapshotView_) return;
    const std::optional<platform::IndexPath> target = collectionView_->indexPathForItem(p);
    if (!target || *target == *destinationIndexPath_) return;
    // A swap happens only once the snapshot's centre is within half its scaled width of the
    // target's centre. For a width of 70 at scale 1.05 that half is 36.75, so a centre 40 away
    // keeps the order and one 30 away moves the item.
    const QPointF gap = snapshotView_->center() - frameInStrip(*target).center();
    const float dx = float(gap.x()), dy = float(gap.y());
    const float distance = std::sqrt(dx * dx + dy * dy);
    const double halfWidth = snapshotView_->frame().width() * snapshotView_->scale() / 2;
    if (distance > halfWidth) return;
    // The data and the list move by the same indices, so cell i keeps showing myDataSource_[i].
    // QList::move puts the item exactly at the target index.
    myDataSource_.move(destinationIndexPath_->item(), target->item());
    collectionView_->moveItem(*destinationIndexPath_, *target);
    destinationIndexPath_ = target;
}

// Uses the list's built-in interactive movement instead of a floating copy. Here snapshotView_ is
// the live cell itself, and only the shake is added to it.
void HLPreviewBar::iOS9_Action(platform::LongPressGesture *gesture) {
    if (!collectionView_) return;
    switch (gesture->state()) {
        case platform::LongPressGesture::State::Began: {
            const std::optional<platform::IndexPath> path =
                collectionView_->indexPathForItem(gesture->locationIn(collectionView_));
            if (!path || !collectionView_->beginInteractiveMovementForItem(*path)) return;
            snapshotView_ = collectionView_->cellForItem(*path);
            starShake(snapshotView_);
            break;
        }
        case platform::LongPressGesture::State::Changed:
            collectionView_->updateInteractiveMovementTargetPosition(gesture->locationIn(collectionView_));
            break;
        case platform::LongPressGesture::State::Ended:
            stopShake(snapshotView_);
            snapshotView_ = nullptr;
            collectionView_->endInteractiveMovement();
            break;
        default:
            stopShake(snapshotView_);
            snapshotView_ = nullptr;
            collectionView_->cancelInteractiveMovement();
            break;
    }
}

void HLPreviewBar::moveItemAtIndexPath(platform::IndexPath sourceIndexPath,
                                       platform::IndexPath destinationIndexPath) {
    const qsizetype from = sourceIndexPath.item(), to = destinationIndexPath.item();
    // Out-of-range indices are ignored and nothing is reported. For [a, b, c], moving 0 to 2 takes
    // a out to leave [b, c], then inserts it at 2 to give [b, c, a].
    if (from < 0 || from >= myDataSource_.size() || to < 0 || to >= myDataSource_.size()) return;
    const HLPhotoItemPtr item = myDataSource_.takeAt(from);
    myDataSource_.insert(to, item);
    if (didMoveItem_) didMoveItem_(item, from, to);
}
