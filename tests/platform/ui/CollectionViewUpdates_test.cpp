/*
 * Checks that item updates on a collection view (insert, delete, move, batch) keep each existing
 * cell on its own item and move it to its new frame, and that the data source is asked only for
 * cells of new items. The fixture lays four items in one horizontal row that fits the view, so
 * every item has a cell. The data source reads `names`, and `configured` counts each cellForItem
 * call after the first load. Each case changes `names` before telling the view, so the data source
 * already reports the new contents when the view updates. A second test drives an interactive
 * movement.
 */
#include "support/ClockFixture.h"

#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

using platform::CollectionView;
using platform::CollectionViewCell;
using platform::CollectionViewLayout;
using platform::IndexPath;

namespace {

// A cell whose only addition is a label inside its content view, set by the data source to the
// item's name.
class NameCell : public CollectionViewCell {
public:
    explicit NameCell(const QString &identifier) : CollectionViewCell(identifier) {
        label = new platform::Label(contentView());
    }
    platform::Label *label;
};

// A row of 60-point items, all in sight, whose cells show their item's name.
class CollectionUpdates : public orvotest::ClockFixture {
protected:
    void SetUp() override {
        ClockFixture::SetUp();
        // 400 wide: four 60-point items with 10 between take 4*60 + 3*10 = 270 points, so all four
        // stay in sight.
        window.setFrame(QRectF(0, 0, 400, 100));
        window.show();
        auto layout = std::make_unique<CollectionViewLayout>();
        layout->scrollDirection = CollectionViewLayout::ScrollDirection::Horizontal;
        layout->itemSize = QSizeF(60, 60);
        layout->minimumLineSpacing = 10;
        collection = new CollectionView(QRectF(0, 0, 400, 100), std::move(layout), &window);
        collection->registerClass<NameCell>(QStringLiteral("name"));
        // The section argument is ignored; there is one section, whose size follows `names`.
        collection->dataSource.numberOfItems = [this](CollectionView *, int) { return int(names.size()); };
        collection->dataSource.cellForItem = [this](CollectionView *view, IndexPath path) {
            auto *cell = static_cast<NameCell *>(view->dequeueReusableCell(QStringLiteral("name"), path));
            cell->label->setText(names[path.item()]);
            ++configured;
            return cell;
        };
        // The first load asks for all four cells; `configured` is zeroed after it, so the cases
        // count only cells asked for by their update.
        collection->reloadData();
        configured = 0;
    }

    // The names the cells show, in item order; every cell in its item's frame.
    QStringList shown() const {
        // An item without a cell makes the result empty, so the comparison fails instead of
        // dereferencing null; the frame check reports the failing index.
        QStringList texts;
        for (int i = 0; i < collection->numberOfItems(0); ++i) {
            auto *cell = static_cast<NameCell *>(collection->cellForItem({0, i}));
            if (!cell) return {};
            EXPECT_EQ(cell->frame(), collection->frameForItem({0, i})) << i;
            texts.append(cell->label->text());
        }
        return texts;
    }

    platform::View window;
    CollectionView *collection = nullptr;
    QStringList names = {"a", "b", "c", "d"};
    int configured = 0;
};

// One update: what it does to the names and the view, the names expected on screen afterwards, and
// how many cells it may ask for.
struct UpdateCase {
    const char *name;
    std::function<void(QStringList &, CollectionView *)> change;
    QStringList expected;
    int configured;  // cells asked for: only the new items'
};

// Joins the fixture to the case parameter so each UpdateCase runs on a fresh four-item view.
class Updates : public CollectionUpdates, public ::testing::WithParamInterface<UpdateCase> {};

TEST_P(Updates, OtherCellsKeepTheirItemsAndTakeTheirNewPlaces) {
    const UpdateCase c = GetParam();
    // The same callable changes both the model and the view, so they stay in step.
    c.change(names, collection);
    EXPECT_EQ(shown(), c.expected);
    EXPECT_EQ(configured, c.configured);
}

// Each instance is named after its case's `name` field.
INSTANTIATE_TEST_SUITE_P(Changes, Updates,
                         ::testing::Values(UpdateCase{"Insert",
                                                      [](QStringList &n, CollectionView *v) {
                                                          n.insert(1, "x");
                                                          v->insertItems({{0, 1}});
                                                      },
                                                      {"a", "x", "b", "c", "d"},
                                                      1},
                                           UpdateCase{"Delete",
                                                      [](QStringList &n, CollectionView *v) {
                                                          // "a" and "c" go; the remaining cells are reused, so
                                                          // no cell is asked for.
                                                          n = {"b", "d"};
                                                          v->deleteItems({{0, 2}, {0, 0}});
                                                      },
                                                      {"b", "d"},
                                                      0},
                                           UpdateCase{"MoveForward",
                                                      [](QStringList &n, CollectionView *v) {
                                                          // QStringList::move(0, 2) turns a, b, c, d into b,
                                                          // c, a, d.
                                                          n.move(0, 2);
                                                          v->moveItem({0, 0}, {0, 2});
                                                      },
                                                      {"b", "c", "a", "d"},
                                                      0},
                                           UpdateCase{"MoveBack",
                                                      [](QStringList &n, CollectionView *v) {
                                                          // move(3, 1) turns a, b, c, d into a, d, b, c.
                                                          n.move(3, 1);
                                                          v->moveItem({0, 3}, {0, 1});
                                                      },
                                                      {"a", "d", "b", "c"},
                                                      0},
                                           UpdateCase{"Batch",
                                                      [](QStringList &n, CollectionView *v) {
                                                          // Inside the batch "e" is appended at 4 and "a"
                                                          // removed at 0, giving b, c, d, e; only "e" needs a
                                                          // new cell, so one is asked for.
                                                          v->performBatchUpdates([&] {
                                                              n.append("e");
                                                              v->insertItems({{0, 4}});
                                                              n.removeAt(0);
                                                              v->deleteItems({{0, 0}});
                                                          });
                                                      },
                                                      {"b", "c", "d", "e"},
                                                      1}),
                         [](const auto &info) { return std::string(info.param.name); });

// The data source's move handler records each reported move and mirrors it in `names`.
TEST_F(CollectionUpdates, AnInteractiveMovementReportsOnlyAMoveThatEndsElsewhere) {
    QList<std::pair<int, int>> reported;
    collection->dataSource.moveItem = [&](CollectionView *, IndexPath from, IndexPath to) {
        reported.append({from.item(), to.item()});
        names.move(from.item(), to.item());
    };
    // Every item but 3 may be moved.
    collection->dataSource.canMoveItem = [](CollectionView *, IndexPath path) { return path.item() != 3; };

    // Item 3 is refused by canMoveItem; item 0 may start, and a second start while one movement
    // runs is refused.
    EXPECT_FALSE(collection->beginInteractiveMovementForItem({0, 3}));
    ASSERT_TRUE(collection->beginInteractiveMovementForItem({0, 0}));
    EXPECT_FALSE(collection->beginInteractiveMovementForItem({0, 1}));
    // Dragged over item 2 and then cancelled: nothing is reported and the order is unchanged.
    collection->updateInteractiveMovementTargetPosition(collection->frameForItem({0, 2}).center());
    collection->cancelInteractiveMovement();
    EXPECT_TRUE(reported.isEmpty());
    EXPECT_EQ(shown(), (QStringList{"a", "b", "c", "d"}));

    ASSERT_TRUE(collection->beginInteractiveMovementForItem({0, 0}));
    // Passing over item 1 on the way to item 2 reports only the final move 0 to 2, and the cells
    // are moved, not asked for again.
    collection->updateInteractiveMovementTargetPosition(collection->frameForItem({0, 1}).center());
    collection->updateInteractiveMovementTargetPosition(collection->frameForItem({0, 2}).center());
    collection->endInteractiveMovement();
    EXPECT_EQ(reported, (QList<std::pair<int, int>>{{0, 2}}));
    EXPECT_EQ(shown(), (QStringList{"b", "c", "a", "d"}));
    EXPECT_EQ(configured, 0);
}

}  // namespace
