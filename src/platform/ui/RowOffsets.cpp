/*
 * Gives each row's top as row × estimate plus a Fenwick prefix sum of the differences of rows
 * whose height was set. setHeight adds a row's difference to the tree nodes that cover it. top
 * sums the nodes below a row, and firstEndingAfter descends the tree in halving power-of-two
 * steps.
 */
#include "platform/ui/RowOffsets.h"

#include <algorithm>
#include <bit>

namespace platform {

RowOffsets::RowOffsets(int count, double estimate)
    : count_(std::max(0, count)), estimate_(std::max(0.0, estimate)), known_(size_t(count_)) {}

double RowOffsets::top(int row) const {
    double sum = row * estimate_;
    if (differences_.empty()) return sum;
    // Example: top(6) adds node 6 (rows 4 and 5) and node 4 (rows 0 to 3) to 6 × estimate.
    for (int i = row; i > 0; i &= i - 1) sum += differences_[size_t(i)];
    return sum;
}

int RowOffsets::firstEndingAfter(double offset) const {
    // The most rows whose tops stay at or above offset; the row after them is the one asked for.
    int rows = 0;
    double top = 0;
    for (int step = int(std::bit_floor(unsigned(count_))); step > 0; step >>= 1) {
        const int next = rows + step;
        if (next > count_) continue;
        const double nextTop = top + step * estimate_ + (differences_.empty() ? 0 : differences_[size_t(next)]);
        if (nextTop <= offset) {
            rows = next;
            top = nextTop;
        }
    }
    return rows;
}

double RowOffsets::setHeight(int row, double height) {
    height = std::max(0.0, height);
    known_[size_t(row)] = true;
    const double moved = height - this->height(row);
    if (moved == 0) return 0;
    if (heights_.empty()) {
        heights_.assign(size_t(count_), estimate_);
        differences_.assign(size_t(count_) + 1, 0);
    }
    heights_[size_t(row)] = height;
    // Example: with 8 rows, setting row 2 updates nodes 3, 4 and 8.
    for (int i = row + 1; i <= count_; i += i & -i) differences_[size_t(i)] += moved;
    difference_ += moved;
    return moved;
}

}  // namespace platform
