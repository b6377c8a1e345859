/*
 * Computes every item, header and footer frame of a flow layout in one pass, and then answers
 * position queries from the stored result. prepare() walks the sections along the scroll direction
 * and fills lines across it, closing a line when the next item would not fit. Each full line is
 * handed to arrangeLine(), which the left-aligned subclass overrides, to decide where its items
 * start along the line. Because lines are stored in increasing order along the scroll direction,
 * itemsIn() can binary-search them.
 */
#include "platform/ui/CollectionViewLayout.h"

#include <algorithm>

namespace platform {

void CollectionViewLayout::prepare(const QSizeF &visibleSize, const std::vector<int> &itemCounts,
                                   const Overrides &overrides) {
    sections_.clear();
    sections_.reserve(itemCounts.size());
    // u runs along a line, v along the scroll direction.
    const bool down = vertical();
    double v = 0;
    for (int s = 0; s < int(itemCounts.size()); ++s) {
        const EdgeInsets inset = overrides.insetForSection ? overrides.insetForSection(s) : sectionInset;
        const double lineSpacing =
            overrides.lineSpacingForSection ? overrides.lineSpacingForSection(s) : minimumLineSpacing;
        const double spacing = overrides.interitemSpacingForSection ? overrides.interitemSpacingForSection(s)
                                                                    : minimumInteritemSpacing;
        const double uStart = down ? inset.left : inset.top;
        const double lineLength = (down ? visibleSize.width() : visibleSize.height()) - uStart -
                                  (down ? inset.right : inset.bottom);

        Section section;
        section.start = v;
        const QSizeF header =
            overrides.headerSizeForSection ? overrides.headerSizeForSection(s) : headerReferenceSize;
        // Negative sizes count as zero. A header spans the whole visible width (or height), and a
        // zero depth stores no header frame, so frameForHeader stays empty.
        const double headerDepth = std::max(0.0, down ? header.height() : header.width());
        if (headerDepth > 0)
            section.header = down ? QRectF(0, v, visibleSize.width(), headerDepth)
                                  : QRectF(v, 0, headerDepth, visibleSize.height());
        v += headerDepth;
        v += down ? inset.top : inset.left;
        const int count = std::max(0, itemCounts[size_t(s)]);
        section.frames.resize(size_t(count));

        std::vector<double> lengths, depths;
        double used = 0;
        int first = 0;
        // Lays out the pending items as one line and moves v past it. With width 320, no insets,
        // 50×50 items and spacing 10, five items use 290 and the sixth would need 350, so the line
        // closes with free = 30.
        auto closeLine = [&] {
            if (lengths.empty()) return;
            const double free = lineLength - used;
            const std::vector<double> starts = arrangeLine(lengths, uStart, spacing, free);
            const double depth = *std::max_element(depths.begin(), depths.end());
            for (size_t i = 0; i < lengths.size(); ++i) {
                // Items thinner than the line's deepest item are centred in its depth: a 40-deep
                // item on a 60-deep line sits 10 further along.
                const double itemV = v + (depth - depths[i]) / 2;
                section.frames[size_t(first) + i] = down ? QRectF(starts[i], itemV, lengths[i], depths[i])
                                                         : QRectF(itemV, starts[i], depths[i], lengths[i]);
            }
            section.lines.push_back({v, depth, first, int(lengths.size())});
            v += depth + lineSpacing;
            first += int(lengths.size());
            lengths.clear();
            depths.clear();
            used = 0;
        };
        for (int i = 0; i < count; ++i) {
            const QSizeF size = overrides.sizeForItem ? overrides.sizeForItem({s, i}) : itemSize;
            const double length = std::max(0.0, down ? size.width() : size.height());
            const double depth = std::max(0.0, down ? size.height() : size.width());
            const double needed = lengths.empty() ? length : used + spacing + length;
            // A line is only closed when it already holds an item, so an item longer than the line
            // still gets a line of its own; its free length is then negative.
            if (!lengths.empty() && needed > lineLength) closeLine();
            used = lengths.empty() ? length : used + spacing + length;
            lengths.push_back(length);
            depths.push_back(depth);
        }
        closeLine();
        // This removes the spacing added after the last line. An empty section has no lines and
        // never added any, so nothing is taken away.
        if (!section.lines.empty()) v -= lineSpacing;
        v += down ? inset.bottom : inset.right;
        const QSizeF footer =
            overrides.footerSizeForSection ? overrides.footerSizeForSection(s) : footerReferenceSize;
        const double footerDepth = std::max(0.0, down ? footer.height() : footer.width());
        if (footerDepth > 0)
            section.footer = down ? QRectF(0, v, visibleSize.width(), footerDepth)
                                  : QRectF(v, 0, footerDepth, visibleSize.height());
        v += footerDepth;
        section.end = v;
        sections_.push_back(std::move(section));
    }
    // Across the scroll direction, the content keeps the visible extent; along it, the content
    // takes the total length of every section.
    contentSize_ = down ? QSizeF(visibleSize.width(), v) : QSizeF(v, visibleSize.height());
}

std::vector<double> CollectionViewLayout::arrangeLine(const std::vector<double> &lengths, double lineStart,
                                                      double spacing, double free) const {
    // A lone item sits in the middle of its line; more items spread to both ends.
    std::vector<double> starts;
    starts.reserve(lengths.size());
    // In the 320-wide example, a lone 50-long item has free = 270 and starts at 135. A negative
    // free length is clamped to 0, so an item too long for its line starts at lineStart.
    if (lengths.size() == 1) {
        starts.push_back(lineStart + std::max(0.0, free) / 2);
        return starts;
    }
    // The free length is split between the gaps. Five items with free = 30 get gap 17.5, and so
    // start at 0, 67.5, 135, 202.5 and 270; the last one ends at 320.
    const double gap = spacing + std::max(0.0, free) / double(lengths.size() - 1);
    double u = lineStart;
    for (double length : lengths) {
        starts.push_back(u);
        u += length + gap;
    }
    return starts;
}

// The free length is ignored here, so a line may end short of its full length.
std::vector<double> LeftAlignedCollectionViewLayout::arrangeLine(const std::vector<double> &lengths,
                                                                 double lineStart, double spacing,
                                                                 double) const {
    std::vector<double> starts;
    starts.reserve(lengths.size());
    double u = lineStart;
    for (double length : lengths) {
        starts.push_back(u);
        u += length + spacing;
    }
    return starts;
}

int CollectionViewLayout::numberOfItems(int section) const {
    // An out-of-range section counts as empty, so frameForItem returns an empty QRectF for any
    // invalid path.
    return section >= 0 && section < numberOfSections() ? int(sections_[size_t(section)].frames.size()) : 0;
}

QRectF CollectionViewLayout::frameForItem(IndexPath path) const {
    if (path.row < 0 || path.row >= numberOfItems(path.section)) return {};
    return sections_[size_t(path.section)].frames[size_t(path.row)];
}

QRectF CollectionViewLayout::frameForHeader(int section) const {
    return section >= 0 && section < numberOfSections() ? sections_[size_t(section)].header : QRectF();
}

QRectF CollectionViewLayout::frameForFooter(int section) const {
    return section >= 0 && section < numberOfSections() ? sections_[size_t(section)].footer : QRectF();
}

std::vector<IndexPath> CollectionViewLayout::itemsIn(const QRectF &rect) const {
    const double from = vertical() ? rect.top() : rect.left();
    const double to = vertical() ? rect.bottom() : rect.right();
    std::vector<IndexPath> found;
    for (int s = 0; s < numberOfSections(); ++s) {
        const Section &section = sections_[size_t(s)];
        // Sections follow one another along the scroll direction: those ending before rect are
        // skipped, and the loop stops at the first that starts at or after its far edge.
        if (section.end <= from) continue;
        if (section.start >= to) break;
        // This finds the first line that does not end at or before `from`. That is valid because
        // lines are appended with increasing start and never overlap.
        auto line = std::partition_point(section.lines.begin(), section.lines.end(),
                                         [&](const Line &l) { return l.start + l.depth <= from; });
        for (; line != section.lines.end() && line->start < to; ++line) {
            for (int i = line->firstItem; i < line->firstItem + line->count; ++i) {
                // A line that meets rect along the scroll direction may still reach beyond rect
                // across it, so each frame is tested.
                if (section.frames[size_t(i)].intersects(rect)) found.push_back({s, i});
            }
        }
    }
    return found;
}

std::optional<IndexPath> CollectionViewLayout::itemAt(const QPointF &point) const {
    // A tiny rectangle at the point narrows the candidates to the lines near it; contains() then
    // picks the item that really holds the point.
    for (const IndexPath &path : itemsIn(QRectF(point, QSizeF(1e-6, 1e-6)))) {
        if (frameForItem(path).contains(point)) return path;
    }
    return std::nullopt;
}

}  // namespace platform
