#pragma once

#include "photopicker/HLPhotoItem.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/View.h"

#include <QList>
#include <QPointer>
#include <functional>
#include <optional>

class HLPreviewBarCell;

namespace platform {
class CollectionView;
class CollectionViewCell;
class DragAutoScroll;
class LongPressGesture;
}  // namespace platform

// A sideways strip of thumbnails of a list of items. The current item is framed and kept in view, a tap
// on a thumbnail reports its item, and, when the strip is built reorderable, a long press drags a
// thumbnail to another place of the strip's own copy of the list and reports the move.
class HLPreviewBar : public platform::View {
    Q_OBJECT
public:
    using DidSelectItem = std::function<void(const HLPhotoItemPtr &item)>;
    using DidMoveItem = std::function<void(const HLPhotoItemPtr &item, qint64 fromIndex, qint64 toIndex)>;

    // The strip takes its thumbnail size from the frame's height now and keeps it. enablePanGes is read
    // here only: a strip built without it never reorders, even when the switch is turned on later.
    explicit HLPreviewBar(const QRectF &frame, QWidget *parent = nullptr, bool enablePanGes = false);
    ~HLPreviewBar() override;

    // Setting takes a copy and does not reload by itself; reading gives a copy of the strip's list.
    QList<HLPhotoItemPtr> dataSource() const { return myDataSource_; }
    void setDataSource(const QList<HLPhotoItemPtr> &items);
    const QList<HLPhotoItemPtr> &myDataSource() const { return myDataSource_; }
    void reloadData();

    const HLPhotoItemPtr &selectAsset() const { return selectAsset_; }
    // Frames the item and centres its thumbnail; only the old and the new current cells are reloaded.
    void setSelectAsset(const HLPhotoItemPtr &item);

    void addAssetInDataSource(const HLPhotoItemPtr &item);
    // Every occurrence of the item leaves the list.
    void removeAssetInDataSource(const HLPhotoItemPtr &item);

    void setDidSelectItem(DidSelectItem block) { didSelectItem_ = std::move(block); }
    void setDidMoveItem(DidMoveItem block) { didMoveItem_ = std::move(block); }

    // Cells take the border look when they are next configured.
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width) { borderWidth_ = width; }
    QColor borderColor() const { return borderColor_; }
    void setBorderColor(const QColor &color) { borderColor_ = color; }

    bool enablePanGes() const { return enablePanGes_; }
    void setEnablePanGes(bool enable) { enablePanGes_ = enable; }

    platform::CollectionView *collectionView() const { return collectionView_; }
    std::optional<platform::IndexPath> sourceIndexPath() const { return sourceIndexPath_; }
    std::optional<platform::IndexPath> destinationIndexPath() const { return destinationIndexPath_; }
    platform::View *snapshotView() const { return snapshotView_; }

    // The long-press drag: the strip's own drop animation, or the list's interactive movement.
    void handlelongGesture(platform::LongPressGesture *gesture);
    void action(platform::LongPressGesture *gesture);
    void iOS9_Action(platform::LongPressGesture *gesture);
    // p in the list's content coordinates.
    void updateCellMovementTargetPosition(const QPointF &p);

    void selectCell(HLPreviewBarCell *cell, const HLPhotoItemPtr &asset);
    void starShake(QWidget *view);
    void stopShake(QWidget *view);

    // The list's data source and delegate.
    int numberOfItemsInSection(int section) const;
    platform::CollectionViewCell *cellForItemAtIndexPath(platform::IndexPath indexPath);
    bool canMoveItemAtIndexPath(platform::IndexPath indexPath) const;
    void moveItemAtIndexPath(platform::IndexPath sourceIndexPath, platform::IndexPath destinationIndexPath);
    void didSelectItemAtIndexPath(platform::IndexPath indexPath);

    static constexpr const char *kShakeKey = "cellShake";

protected:
    void layoutSubviews() override;

private:
    void customInit();
    void dragBegan(const QPointF &inList, const QPointF &inStrip);
    void dragEnded();
    QRectF frameInStrip(platform::IndexPath path) const;

    QList<HLPhotoItemPtr> myDataSource_;
    HLPhotoItemPtr selectAsset_;
    double borderWidth_ = 2;
    QColor borderColor_ = Qt::black;
    bool enablePanGes_ = false;
    DidSelectItem didSelectItem_;
    DidMoveItem didMoveItem_;
    QPointer<platform::CollectionView> collectionView_;
    std::optional<platform::IndexPath> sourceIndexPath_;
    std::optional<platform::IndexPath> destinationIndexPath_;
    QPointer<platform::View> snapshotView_;
    QPointer<platform::DragAutoScroll> autoScroll_;
    // From a drag's start to its drop; the drop animation follows with the list not interactive.
    bool dragging_ = false;
};
