#include "photopicker/HLPreviewPageList.h"

#include "photopicker/HLPhotoPickerPreviewCell.h"
#include "platform/device/DeviceInfo.h"
#include "platform/ui/CollectionView.h"

#include <algorithm>
#include <cmath>

const QString HLPreviewPageList::kCellId = QStringLiteral("DatePreviewCellId");

platform::CollectionView *HLPreviewPageList::make(QWidget *parent) {
    auto layout = std::make_unique<platform::CollectionViewLayout>();
    layout->scrollDirection = platform::CollectionViewLayout::ScrollDirection::Horizontal;
    layout->itemSize = platform::DeviceInfo::screenSize();
    layout->minimumLineSpacing = kPageGap;
    layout->minimumInteritemSpacing = 0;
    layout->sectionInset = platform::EdgeInsets{0, kSideOverhang, 0, kSideOverhang};
    const QSizeF page = layout->itemSize;
    auto *list = new platform::CollectionView(std::move(layout), parent);
    list->setPagingEnabled(true);
    // A new page is made at the page's size: its picture is fitted to the page when its item is set,
    // before the list places it.
    list->registerCell(kCellId, [page] {
        auto *cell = new HLPhotoPickerPreviewCell(kCellId);
        cell->setFrame(QRectF(QPointF(0, 0), page));
        return cell;
    });
    // A page comes back at normal zoom and stops loading once it has left the screen.
    list->delegate.willDisplayCell = [](platform::CollectionView *, platform::CollectionViewCell *cell,
                                        platform::IndexPath) {
        static_cast<HLPhotoPickerPreviewCell *>(cell)->resetScale();
    };
    list->delegate.didEndDisplayingCell = [](platform::CollectionView *, platform::CollectionViewCell *cell,
                                             platform::IndexPath) {
        static_cast<HLPhotoPickerPreviewCell *>(cell)->cancelRequest();
    };
    return list;
}

QRectF HLPreviewPageList::frameOver(const QRectF &area) {
    return area.adjusted(-kSideOverhang, 0, kSideOverhang, 0);
}

double HLPreviewPageList::pageStride() {
    return platform::DeviceInfo::screenSize().width() + kPageGap;
}

qsizetype HLPreviewPageList::pageIndex(double offsetX, qsizetype pageCount) {
    const double page = std::floor((pageStride() / 2 + offsetX) / pageStride());
    const qsizetype index = page > double(pageCount) ? pageCount : qsizetype(std::max(page, -1.0));
    return std::max<qsizetype>(0, std::min(index, pageCount - 1));
}
