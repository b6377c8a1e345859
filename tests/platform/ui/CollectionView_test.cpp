/*
 * Tests the flow layout's geometry on its own and the collection view built on it. Layout tests
 * call prepare with the bounds, the item count of each section and optional size overrides, then
 * read frameForItem, contentSize and itemsIn. The CollectionViewTest fixture makes a 320 by 480
 * vertical view of 3000 items of 100 points, whose ChipCell shows its item number. prepareForReuse
 * clears that label, so a reused cell that was not configured again would show empty text. The
 * view tests cover cell reuse while scrolling, tap selection and sizes from the delegate.
 */
#include "Finger.h"
#include "support/ClockFixture.h"

#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"

using platform::CollectionView;
using platform::CollectionViewCell;
using platform::CollectionViewLayout;
using platform::EdgeInsets;
using platform::IndexPath;
using platform::LeftAlignedCollectionViewLayout;
using platform::View;

namespace {

// A cell whose label fills its content view; the label is emptied on reuse.
class ChipCell : public CollectionViewCell {
public:
    explicit ChipCell(const QString &identifier) : CollectionViewCell(identifier) {
        label = new platform::Label(contentView());
    }
    void configure(const QString &text) { label->setText(text); }
    void prepareForReuse() override {
        CollectionViewCell::prepareForReuse();
        label->setText(QString());
    }
    void layoutSubviews() override {
        CollectionViewCell::layoutSubviews();
        label->setFrame(contentView()->bounds());
    }
    platform::Label *label;
};

// Frames of the first `count` items of section 0, read from a layout that has been prepared.
std::vector<QRectF> framesOf(const CollectionViewLayout &layout, int count) {
    std::vector<QRectF> frames;
    for (int i = 0; i < count; ++i) frames.push_back(layout.frameForItem({0, i}));
    return frames;
}

TEST(CollectionViewLayoutTest, FlowLinesSpreadTheirItemsAndLeftAlignedLinesDoNot) {
    // 300 wide, insets 10: 280 for a line; items 80 wide with at least 10 between: three a line.
    const std::vector<QSizeF> sizes = {{80, 40}, {80, 20}, {80, 40}, {80, 40}, {80, 40}};
    CollectionViewLayout::Overrides overrides;
    // Every item gets its own size from `sizes`, indexed by row; item 1 is only 20 tall.
    overrides.sizeForItem = [&](IndexPath path) { return sizes[size_t(path.row)]; };

    CollectionViewLayout flow;
    // From the expected frames: 5 above, 10 on each side, 15 below.
    flow.sectionInset = {5, 10, 15, 10};
    flow.minimumInteritemSpacing = 10;
    flow.minimumLineSpacing = 6;
    flow.prepare(QSizeF(300, 500), {5}, overrides);
    // Line one: 240 points of items in 280 leave 40, split into two gaps of 20, so x is 10, 110
    // and 210. Item 1 is centred in the 40-tall line: 5 + (40 - 20) / 2 = 15. Line two starts at 5
    // + 40 + 6 = 51.
    EXPECT_EQ(framesOf(flow, 5), (std::vector<QRectF>{
                                     {10, 5, 80, 40},
                                     {110, 15, 80, 20},  // centred in its line's height
                                     {210, 5, 80, 40},
                                     {10, 51, 80, 40},  // two left: spread to both ends
                                     {210, 51, 80, 40},
                                 }));
    // The last line ends at 51 + 40, and the bottom inset adds 15.
    EXPECT_EQ(flow.contentSize(), QSizeF(300, 51 + 40 + 15));

    // The left-aligned layout packs items at the minimum spacing, 10 + 80 + 10 = 100 for the
    // second of a line, with the same vertical centring.
    LeftAlignedCollectionViewLayout left;
    left.sectionInset = flow.sectionInset;
    left.minimumInteritemSpacing = 10;
    left.minimumLineSpacing = 6;
    left.prepare(QSizeF(300, 500), {5}, overrides);
    EXPECT_EQ(left.frameForItem({0, 1}), QRectF(100, 15, 80, 20));
    EXPECT_EQ(left.frameForItem({0, 4}), QRectF(100, 51, 80, 40));

    // A lone item in its line sits in the middle of a flow line, at the start of a left-aligned one.
    flow.prepare(QSizeF(300, 500), {1});
    left.prepare(QSizeF(300, 500), {1});
    EXPECT_DOUBLE_EQ(flow.frameForItem({0, 0}).left(), 10 + (280 - 50) / 2.0);
    EXPECT_DOUBLE_EQ(left.frameForItem({0, 0}).left(), 10);
}

// A horizontal layout whose bounds are one item tall: each line holds one item, and lines run
// across.
TEST(CollectionViewLayoutTest, ASidewaysLayoutRunsItsLinesDownAndScrollsAcross) {
    CollectionViewLayout chips;
    chips.scrollDirection = CollectionViewLayout::ScrollDirection::Horizontal;
    chips.itemSize = QSizeF(88, 52);
    chips.minimumLineSpacing = 0;
    chips.minimumInteritemSpacing = 0;
    // Ten 88-point lines with no spacing give 880 points of width; item 3 starts at 3 * 88 = 264.
    chips.prepare(QSizeF(300, 52), {10});
    EXPECT_EQ(chips.contentSize(), QSizeF(880, 52));
    EXPECT_EQ(chips.frameForItem({0, 3}), QRectF(264, 0, 88, 52));
    // The rect spans x 100 to 400: item 1 (88 to 176) is the first to reach into it and item 4
    // (352 to 440) the last, since item 5 starts at 440.
    const std::vector<IndexPath> shown = chips.itemsIn(QRectF(100, 0, 300, 52));
    EXPECT_EQ(shown.front(), IndexPath({0, 1}));
    EXPECT_EQ(shown.back(), IndexPath({0, 4}));
}

class CollectionViewTest : public orvotest::ClockFixture {
protected:
    void SetUp() override {
        ClockFixture::SetUp();
        window.setFrame(QRectF(0, 0, 320, 480));
        window.show();
        auto layout = std::make_unique<CollectionViewLayout>();
        // 320 wide with items of 100 and spacing 10: 3 * 100 + 2 * 10 = 320, three a line.
        layout->itemSize = QSizeF(100, 100);
        layout->minimumInteritemSpacing = 10;
        layout->minimumLineSpacing = 10;
        collection = new CollectionView(QRectF(0, 0, 320, 480), std::move(layout), &window);
        collection->registerClass<ChipCell>(QStringLiteral("chip"));
        collection->dataSource.numberOfItems = [this](CollectionView *, int) { return itemCount; };
        // Each cell shows its item number, so a cell left on a stale item shows the wrong text.
        collection->dataSource.cellForItem = [](CollectionView *view, IndexPath path) {
            auto *cell = static_cast<ChipCell *>(view->dequeueReusableCell(QStringLiteral("chip"), path));
            cell->configure(QString::number(path.item()));
            return cell;
        };
        collection->reloadData();
    }

    View window;
    CollectionView *collection = nullptr;
    int itemCount = 3000;
};

TEST_F(CollectionViewTest, OnlyTheItemsInSightExistAndReusedCellsShowTheirOwnItem) {
    // Three items a line, lines 110 apart: five lines (15 items) reach into 480 points.
    EXPECT_EQ(collection->visibleCells().size(), 15u);
    // 100 scroll steps of 37 points, down to 3663; at each step every visible cell must show its
    // own item and sit in its item's frame.
    for (int step = 0; step < 100; ++step) {
        collection->setContentOffset(QPointF(0, step * 37.0));
        for (const IndexPath &path : collection->indexPathsForVisibleItems()) {
            auto *cell = static_cast<ChipCell *>(collection->cellForItem(path));
            ASSERT_EQ(cell->label->text(), QString::number(path.item()));
            ASSERT_EQ(cell->frame(), collection->frameForItem(path));
        }
    }
    // However far the view has scrolled, it keeps at most 21 cells as direct children.
    EXPECT_LE(collection->findChildren<CollectionViewCell *>(Qt::FindDirectChildrenOnly).size(), 21);
}

TEST_F(CollectionViewTest, ATapSelectsTheItemUnderTheFinger) {
    std::vector<IndexPath> selected, deselected;
    // The delegate records every selection and deselection in order.
    collection->delegate.didSelectItem = [&](CollectionView *, IndexPath path) { selected.push_back(path); };
    collection->delegate.didDeselectItem = [&](CollectionView *, IndexPath path) {
        deselected.push_back(path);
    };
    orvotest::Finger finger(&window);
    const QPointF second = collection->frameForItem({0, 1}).center();
    finger.tap(second);
    // With single selection, tapping item 4 deselects item 1.
    finger.tap(collection->frameForItem({0, 4}).center());
    EXPECT_EQ(selected, (std::vector<IndexPath>{{0, 1}, {0, 4}}));
    EXPECT_EQ(deselected, (std::vector<IndexPath>{{0, 1}}));
    EXPECT_TRUE(collection->cellForItem({0, 4})->isSelected());
    EXPECT_FALSE(collection->cellForItem({0, 1})->isSelected());

    // With multiple selection a tap toggles: item 1 goes in and out again, leaving only item 4.
    collection->setAllowsMultipleSelection(true);
    finger.tap(second);
    finger.tap(second);  // a second tap takes a selected item out again
    EXPECT_EQ(collection->indexPathsForSelectedItems(), (std::vector<IndexPath>{{0, 4}}));

    // A gap between items is no item.
    finger.tap(QPointF(105, 50));
    // The point at x 105 falls in the 10-point gap between item 0 (0 to 100) and item 1 (110 to
    // 210), so no third callback is added to the three selections.
    EXPECT_EQ(selected.size(), 3u);
}

TEST_F(CollectionViewTest, DelegateSizesReplaceTheLayoutsAndANewWidthBreaksLinesAgain) {
    collection->delegate.sizeForItem = [](CollectionView *, IndexPath) { return QSizeF(60, 30); };
    collection->delegate.insetForSection = [](CollectionView *, int) { return EdgeInsets{0, 20, 0, 20}; };
    // The reload makes the layout use the delegate's sizes and insets.
    collection->reloadData();
    EXPECT_DOUBLE_EQ(collection->frameForItem({0, 0}).left(), 20);
    // 280 points for 60-point items 10 apart: four a line.
    EXPECT_DOUBLE_EQ(collection->frameForItem({0, 4}).top(), 40);
    // 200 minus 40 of insets leaves 160: two items (130) fit, three (200) do not, so item 2 starts
    // the second line at 30 + 10 = 40.
    collection->setFrame(QRectF(0, 0, 200, 480));
    EXPECT_DOUBLE_EQ(collection->frameForItem({0, 2}).top(), 40);  // now two a line

    collection->scrollToItem({0, 100}, CollectionView::ScrollPosition::Start);
    EXPECT_DOUBLE_EQ(collection->contentOffset().y(), 50 * 40);
    ASSERT_NE(collection->cellForItem({0, 100}), nullptr);
}

}  // namespace
