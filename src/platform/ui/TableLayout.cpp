/*
 * Turns per-section metrics into vertical spans. reset clamps negative header, footer, count and
 * row-height values to zero, stacks sections under the table header and records each top. It then
 * adds the table footer to give the content height. A fixed-height section places a row by
 * multiplication; a section with varying heights keeps a RowOffsets. setRowHeight shifts later
 * sections by a row's change. The range queries binary-search the first section and row, then walk
 * forward.
 */
#include "platform/ui/TableLayout.h"

#include <algorithm>
#include <cmath>

namespace platform {

void TableLayout::reset(double tableHeaderHeight, std::vector<Section> sections, double tableFooterHeight) {
    tableHeaderHeight_ = std::max(0.0, tableHeaderHeight);
    tableFooterHeight_ = std::max(0.0, tableFooterHeight);
    sections_.clear();
    sections_.reserve(sections.size());
    double y = tableHeaderHeight_;
    for (const Section &metrics : sections) {
        Placed placed;
        placed.top = y;
        placed.headerHeight = std::max(0.0, metrics.headerHeight);
        placed.footerHeight = std::max(0.0, metrics.footerHeight);
        placed.rowCount = std::max(0, metrics.rowCount);
        placed.rowHeight = std::max(0.0, metrics.rowHeight);
        // Given heights force the per-row structure even when heightsVary is false. Rows past the
        // given ones start at rowHeight, which the caller sets to an estimate.
        if (metrics.heightsVary || !metrics.rowHeights.empty()) {
            placed.rows.emplace(placed.rowCount, placed.rowHeight);
            // Entries of rowHeights beyond rowCount are ignored.
            const int given = std::min(placed.rowCount, int(metrics.rowHeights.size()));
            for (int r = 0; r < given; ++r) placed.rows->setHeight(r, metrics.rowHeights[size_t(r)]);
        }
        // Example: after a 40-point table header, a section with a 20 header, three 44 rows and a
        // 10 footer spans 40 to 202. The next section then starts at 202.
        y += placed.height();
        sections_.push_back(std::move(placed));
    }
    contentHeight_ = y + tableFooterHeight_;
}

int TableLayout::numberOfRows(int section) const {
    return section >= 0 && section < numberOfSections() ? sections_[size_t(section)].rowCount : 0;
}

bool TableLayout::contains(IndexPath path) const {
    return path.row >= 0 && path.row < numberOfRows(path.section);
}

TableLayout::Span TableLayout::section(int section) const {
    if (section < 0 || section >= numberOfSections()) return {};
    const Placed &placed = sections_[size_t(section)];
    return {placed.top, placed.height()};
}

TableLayout::Span TableLayout::header(int section) const {
    if (section < 0 || section >= numberOfSections()) return {};
    const Placed &placed = sections_[size_t(section)];
    return {placed.top, placed.headerHeight};
}

TableLayout::Span TableLayout::footer(int section) const {
    if (section < 0 || section >= numberOfSections()) return {};
    const Placed &placed = sections_[size_t(section)];
    return {placed.rowsTop() + placed.rowsHeight(), placed.footerHeight};
}

TableLayout::Span TableLayout::row(IndexPath path) const {
    if (!contains(path)) return {};
    const Placed &placed = sections_[size_t(path.section)];
    // In a fixed-height section of 44-point rows, row 3 starts 132 below the section header.
    if (!placed.rows) return {placed.rowsTop() + path.row * placed.rowHeight, placed.rowHeight};
    return {placed.rowsTop() + placed.rows->top(path.row), placed.rows->height(path.row)};
}

bool TableLayout::isHeightKnown(IndexPath path) const {
    if (!contains(path)) return false;
    const Placed &placed = sections_[size_t(path.section)];
    return !placed.rows || placed.rows->isKnown(path.row);
}

void TableLayout::setRowHeight(IndexPath path, double height) {
    if (!contains(path)) return;
    std::optional<RowOffsets> &rows = sections_[size_t(path.section)].rows;
    // A fixed-height section has no per-row heights to change, so the call does nothing there.
    if (!rows) return;
    const double moved = rows->setHeight(path.row, height);
    // setHeight returns the change in height; zero leaves everything below in place.
    if (moved == 0) return;
    // Only tops are stored, so moving the later sections and the content height is enough; their
    // rows follow through rowsTop.
    for (size_t s = size_t(path.section) + 1; s < sections_.size(); ++s) sections_[s].top += moved;
    contentHeight_ += moved;
}

int TableLayout::firstSectionEndingAfter(double y) const {
    auto it = std::partition_point(sections_.begin(), sections_.end(),
                                   [&](const Placed &placed) { return placed.top + placed.height() <= y; });
    return int(it - sections_.begin());
}

int TableLayout::firstRowEndingAfter(const Placed &placed, double y) const {
    const double offset = y - placed.rowsTop();
    if (offset < 0) return 0;
    if (placed.rows) return placed.rows->firstEndingAfter(offset);
    // Zero-height rows take no room, so none can end after y and the row count is returned.
    if (placed.rowHeight <= 0) return placed.rowCount;
    // With 44-point rows an offset of 100 gives row 2, which ends at 132. Offsets past the last
    // row give rowCount.
    const double index = std::floor(offset / placed.rowHeight);
    return index >= placed.rowCount ? placed.rowCount : int(index);
}

std::vector<IndexPath> TableLayout::rowsBetween(double top, double bottom) const {
    std::vector<IndexPath> rows;
    for (int s = firstSectionEndingAfter(top); s < numberOfSections(); ++s) {
        const Placed &placed = sections_[size_t(s)];
        // Sections are in order, so the first one starting at or past bottom ends the walk.
        if (placed.top >= bottom) break;
        for (int r = firstRowEndingAfter(placed, top); r < placed.rowCount; ++r) {
            const Span span = row({s, r});
            if (span.top >= bottom) break;
            // Zero-height rows never overlap, so they are skipped while the walk goes on.
            if (span.overlaps(top, bottom)) rows.push_back({s, r});
        }
    }
    return rows;
}

std::vector<int> TableLayout::sectionsBetween(double top, double bottom) const {
    std::vector<int> found;
    for (int s = firstSectionEndingAfter(top); s < numberOfSections(); ++s) {
        if (sections_[size_t(s)].top >= bottom) break;
        found.push_back(s);
    }
    return found;
}

std::optional<IndexPath> TableLayout::rowAt(double y) const {
    // A range one representable step tall finds the row that covers y itself, or nothing in a gap
    // such as a header.
    const std::vector<IndexPath> rows = rowsBetween(y, std::nextafter(y, y + 1));
    if (rows.empty()) return std::nullopt;
    return rows.front();
}

}  // namespace platform
