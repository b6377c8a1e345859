#pragma once

#include "platform/ui/EdgeInsets.h"
#include "platform/ui/IndexPath.h"

#include <QRectF>
#include <functional>
#include <optional>
#include <vector>

namespace platform {

// The flow layout of a collection: items run along a line until the line is full, then a new line
// starts; sections follow one another. Lines run across the scroll direction: rows for a collection
// that scrolls up and down, columns for one that scrolls sideways.
class CollectionViewLayout {
public:
    enum class ScrollDirection { Vertical, Horizontal };

    virtual ~CollectionViewLayout() = default;

    ScrollDirection scrollDirection = ScrollDirection::Vertical;
    QSizeF itemSize{50, 50};
    double minimumLineSpacing = 10;
    double minimumInteritemSpacing = 10;
    EdgeInsets sectionInset;
    // The header before each section's inset (across the whole line); an empty size gives none.
    QSizeF headerReferenceSize;
    // The footer after each section's inset; an empty size gives none.
    QSizeF footerReferenceSize;

    // Per-item and per-section answers that take the place of the values above when given.
    struct Overrides {
        std::function<QSizeF(IndexPath)> sizeForItem;
        std::function<EdgeInsets(int section)> insetForSection;
        std::function<double(int section)> lineSpacingForSection;
        std::function<double(int section)> interitemSpacingForSection;
        std::function<QSizeF(int section)> headerSizeForSection;
        std::function<QSizeF(int section)> footerSizeForSection;
    };

    // Places every item for a collection of the given visible size and item counts per section.
    void prepare(const QSizeF &visibleSize, const std::vector<int> &itemCounts,
                 const Overrides &overrides = {});

    QSizeF contentSize() const { return contentSize_; }
    int numberOfSections() const { return int(sections_.size()); }
    int numberOfItems(int section) const;
    QRectF frameForItem(IndexPath path) const;
    // An empty rectangle for a section without a header.
    QRectF frameForHeader(int section) const;
    QRectF frameForFooter(int section) const;
    // Items whose frames meet rect, in order.
    std::vector<IndexPath> itemsIn(const QRectF &rect) const;
    std::optional<IndexPath> itemAt(const QPointF &point) const;

protected:
    // Spreads the items of one full line over its length: `free` is the length left over after the
    // items and the minimum spacings. Returns where each item starts along the line.
    virtual std::vector<double> arrangeLine(const std::vector<double> &lengths, double lineStart,
                                            double spacing, double free) const;

private:
    struct Line {
        double start = 0;  // along the scroll direction
        double depth = 0;  // thickness along the scroll direction
        int firstItem = 0;
        int count = 0;
    };
    struct Section {
        QRectF header;
        QRectF footer;
        std::vector<QRectF> frames;
        std::vector<Line> lines;
        double start = 0;
        double end = 0;
    };

    bool vertical() const { return scrollDirection == ScrollDirection::Vertical; }

    QSizeF contentSize_;
    std::vector<Section> sections_;
};

// A flow layout whose items sit at the start of their line with exactly the minimum spacing, instead
// of being spread over the line's whole length.
class LeftAlignedCollectionViewLayout : public CollectionViewLayout {
protected:
    std::vector<double> arrangeLine(const std::vector<double> &lengths, double lineStart, double spacing,
                                    double free) const override;
};

}  // namespace platform
