#pragma once

#include "platform/ui/IndexPath.h"
#include "platform/ui/RowOffsets.h"

#include <optional>
#include <vector>

namespace platform {

// Where the table header, each section's header, rows and footer, and the table footer lie, top to
// bottom in content coordinates. A section of one fixed row height costs nothing per row; a section
// whose rows have heights of their own knows the heights it was given and estimates the rest until
// they are set, so finding the rows of one screen and changing one row's height take a search either way.
class TableLayout {
public:
    struct Span {
        double top = 0;
        double height = 0;
        double bottom() const { return top + height; }
        bool overlaps(double from, double to) const { return height > 0 && top < to && bottom() > from; }
    };

    struct Section {
        double headerHeight = 0;
        double footerHeight = 0;
        int rowCount = 0;
        // Every row's height; where the heights vary, the estimate of the rows past rowHeights.
        double rowHeight = 0;
        std::vector<double> rowHeights;  // the first rows' heights where they vary
        bool heightsVary = false;        // implied by rowHeights
    };

    void reset(double tableHeaderHeight, std::vector<Section> sections, double tableFooterHeight);

    int numberOfSections() const { return int(sections_.size()); }
    int numberOfRows(int section) const;
    bool contains(IndexPath path) const;

    double contentHeight() const { return contentHeight_; }
    Span tableHeader() const { return {0, tableHeaderHeight_}; }
    Span tableFooter() const { return {contentHeight_ - tableFooterHeight_, tableFooterHeight_}; }
    Span section(int section) const;
    Span header(int section) const;
    Span footer(int section) const;
    Span row(IndexPath path) const;

    // Rows and sections that overlap the content from `top` to `bottom`, in order.
    std::vector<IndexPath> rowsBetween(double top, double bottom) const;
    std::vector<int> sectionsBetween(double top, double bottom) const;
    std::optional<IndexPath> rowAt(double y) const;

    // Whether a row's height was given, rather than estimated.
    bool isHeightKnown(IndexPath path) const;
    // Gives a row its height; the rows, sections and table footer below move with it.
    void setRowHeight(IndexPath path, double height);

private:
    // A section as placed.
    struct Placed {
        double top = 0;
        double headerHeight = 0;
        double footerHeight = 0;
        int rowCount = 0;
        double rowHeight = 0;
        std::optional<RowOffsets> rows;  // where the heights vary
        double rowsTop() const { return top + headerHeight; }
        double rowsHeight() const { return rows ? rows->total() : rowCount * rowHeight; }
        double height() const { return headerHeight + rowsHeight() + footerHeight; }
    };

    int firstSectionEndingAfter(double y) const;
    int firstRowEndingAfter(const Placed &placed, double y) const;

    double tableHeaderHeight_ = 0;
    double tableFooterHeight_ = 0;
    double contentHeight_ = 0;
    std::vector<Placed> sections_;
};

}  // namespace platform
