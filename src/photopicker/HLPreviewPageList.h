#pragma once

#include <QRectF>
#include <QString>

class QWidget;

namespace platform {
class CollectionView;
}

// The full-screen pages of the previewer and the pager: each page the size of the screen, 20 points
// between pages, and the list 10 points wider than the screen on each side, so one page plus its gap
// is exactly the list's width and every page fills the screen when paging stops.
class HLPreviewPageList {
public:
    static constexpr double kPageGap = 20;
    static constexpr double kSideOverhang = 10;
    static const QString kCellId;

    // A paging list of preview page cells under kCellId that resets a page's zoom before it shows and
    // cancels its loading when it has left; the screen gives it its data and the other hooks.
    static platform::CollectionView *make(QWidget *parent);
    // The list's frame over an area: the area's height, kSideOverhang beyond either side.
    static QRectF frameOver(const QRectF &area);
    // The screen's width plus the gap.
    static double pageStride();
    // The page under the middle of the screen at a horizontal offset, kept within 0 and the last page.
    static qsizetype pageIndex(double offsetX, qsizetype pageCount);
};
