#pragma once

#include <cstddef>
#include <vector>

namespace platform {

// Where the rows of a section with heights of their own lie: the heights asked so far, and an estimate
// for rows not asked yet. A row's top, the row at an offset and a change of one row's height each take
// about log n steps, so a long list costs only the rows that were asked.
class RowOffsets {
public:
    RowOffsets(int count, double estimate);

    int count() const { return count_; }
    bool isKnown(int row) const { return known_[std::size_t(row)]; }
    double height(int row) const { return heights_.empty() ? estimate_ : heights_[std::size_t(row)]; }
    double top(int row) const;  // the sum of the heights of the rows before
    double total() const { return count_ * estimate_ + difference_; }
    // The first row whose bottom lies below offset (measured from the first row's top), or count().
    int firstEndingAfter(double offset) const;

    // Sets a row's height (negative counts as 0); returns how far the rows below it moved.
    double setHeight(int row, double height);

private:
    int count_;
    double estimate_;
    std::vector<bool> known_;
    // Each row's height and a Fenwick tree of the rows' differences from the estimate, both made on
    // the first row that differs: rows as tall as the estimate cost nothing.
    std::vector<double> heights_;
    std::vector<double> differences_;
    double difference_ = 0;  // of all rows
};

}  // namespace platform
