/*
 * Tests TableView and TableLayout in a 320 by 480 window. makeTable fills records with names "row
 * i", registers RecordCell under one identifier and counts every cellForRow call in cellRequests,
 * so a test can tell exactly which rows the table asked for. Row height defaults to 44 in these
 * tests, which is where the 44-based numbers come from. The tests cover keeping only the rows in
 * sight as cells, reuse without stale content, selection and swipe actions through a simulated
 * finger, pinned section headers, per-row, estimated and constraint-measured heights, and keeping
 * the rows in sight still when the layout is worked out again. TableLayoutTest calls TableLayout
 * directly on section descriptions and checks which rows it finds at given heights.
 */
#include "Finger.h"
#include "support/ClockFixture.h"

#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableLayout.h"
#include "platform/ui/TableView.h"

#include <QCoreApplication>
#include <memory>

using platform::IndexPath;
using platform::TableLayout;
using platform::TableView;
using platform::TableViewCell;
using platform::View;

namespace {

struct Record {
    QString name;
    QString note;  // empty for most rows
};

// A cell as the screens write them: everything it shows comes from configure().
class RecordCell : public TableViewCell {
public:
    // Subtitle style provides the detail label that the reuse test reads.
    explicit RecordCell(const QString &identifier) : TableViewCell(Style::Subtitle, identifier) {}
    void configure(const Record &record) {
        textLabel()->setText(record.name);
        // An empty note sets nothing, so the reuse test passes only if a dequeued cell comes back
        // without the text of the row it showed before.
        if (!record.note.isEmpty()) detailTextLabel()->setText(record.note);
    }
};

class TableViewTest : public orvotest::ClockFixture {
protected:
    void SetUp() override {
        ClockFixture::SetUp();
        window.setFrame(QRectF(0, 0, 320, 480));
        window.show();
    }

    // A table filling the window over `count` records, counting the cells it asks for.
    TableView *makeTable(int count, TableView::Style style = TableView::Style::Plain) {
        // Cleared because a test may call makeTable more than once, as the header test does for
        // each style.
        records.clear();
        for (int i = 0; i < count; ++i) records.push_back({QStringLiteral("row %1").arg(i), {}});
        auto *table = new TableView(QRectF(0, 0, 320, 480), style, &window);
        table->registerCell(QStringLiteral("record"),
                            [] { return new RecordCell(QStringLiteral("record")); });
        // The same list serves every section; tests with several sections get identical rows in
        // each.
        table->dataSource.numberOfRows = [this](TableView *, int) { return int(records.size()); };
        table->dataSource.cellForRow = [this](TableView *t, IndexPath path) {
            ++cellRequests;
            auto *cell = static_cast<RecordCell *>(t->dequeueReusableCell(QStringLiteral("record"), path));
            // Only the row indexes records; the section is ignored.
            cell->configure(records[size_t(path.row)]);
            return cell;
        };
        // reloadData asks for the visible cells at once, so cellRequests already counts them;
        // tests reset it before measuring.
        table->reloadData();
        return table;
    }

    // Counts the cell widgets parented directly to the table, which limits how many cells exist at
    // all and not only how many are visible.
    static int cellWidgets(const TableView *table) {
        return int(table->findChildren<TableViewCell *>(Qt::FindDirectChildrenOnly).size());
    }

    static QString shownText(TableViewCell *cell) { return cell->textLabel()->text(); }

    View window;
    std::vector<Record> records;
    int cellRequests = 0;
};

TEST_F(TableViewTest, OnlyTheRowsInSightExistAsCellsWhateverTheLength) {
    TableView *table = makeTable(100000);
    // 480 / 44: eleven rows show, the last one in part.
    EXPECT_EQ(table->visibleCells().size(), 11u);
    // Only about eleven widgets exist for 100000 rows, so cells are not made for rows out of
    // sight.
    EXPECT_EQ(cellWidgets(table), 11);
    // 100000 rows of 44 give 4,400,000 points without any cell for most of them.
    EXPECT_DOUBLE_EQ(table->contentSize().height(), 100000 * 44.0);

    // Two hundred steps of 17 points reach 3400; the cell count staying at 13 or less shows cells
    // are recycled and not piled up.
    for (int step = 1; step <= 200; ++step) table->setContentOffset(QPointF(0, step * 17.0));
    EXPECT_LE(cellWidgets(table), 13);
    // 99990*44 + 440 is 100000*44, so this is the largest offset, with the last row at the bottom.
    table->setContentOffset(QPointF(0, 99990 * 44.0 - 480 + 44 * 10));
    EXPECT_LE(cellWidgets(table), 13);
    const std::vector<IndexPath> rows = table->indexPathsForVisibleRows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back().row, 99999);
}

// The usual way to end the separators under the last row: an empty footer view, made without a frame.
// It adds no room, so the list ends with its last row.
TEST_F(TableViewTest, AnEmptyFooterViewMadeWithoutAFrameTakesNoRoom) {
    TableView *table = makeTable(20);
    table->setTableFooterView(new View);
    table->setTableHeaderView(new View());
    // A footer and header made without a frame add nothing to the content height.
    EXPECT_EQ(table->contentSize().height(), 20 * table->rowHeight());
    table->setContentOffset(table->maximumContentOffset());
    // At the largest offset the viewport's bottom lines up with row 19's bottom, with no blank
    // band under it.
    EXPECT_EQ(table->contentOffset().y() + table->bounds().height(), table->rectForRow({0, 19}).bottom());
    // A footer given a size keeps it.
    table->setTableFooterView(new View(QRectF(0, 0, 320, 30)));
    // Once given a 30-point frame, the footer adds its 30 points.
    EXPECT_EQ(table->contentSize().height(), 20 * table->rowHeight() + 30);
}

TEST_F(TableViewTest, AReusedCellNeverShowsTheRowItShowedBefore) {
    TableView *table = makeTable(60);
    records[3].note = QStringLiteral("VIP");
    table->reloadData();
    // Only row 3 carries a note, so any other row that shows "VIP" got a stale cell.
    ASSERT_EQ(table->cellForRow({0, 3})->detailTextLabel()->text(), QStringLiteral("VIP"));

    // Scroll in small steps so cells go round the pool many times, checking every row on screen.
    for (int step = 0; step < 120; ++step) {
        // Steps of 13 points up to 1547 pass row 3 in and out of sight many times, on cells reused
        // from other rows.
        table->setContentOffset(QPointF(0, step * 13.0));
        for (const IndexPath &path : table->indexPathsForVisibleRows()) {
            TableViewCell *cell = table->cellForRow(path);
            ASSERT_EQ(shownText(cell), records[size_t(path.row)].name);
            ASSERT_EQ(cell->detailTextLabel()->text(), records[size_t(path.row)].note) << "row " << path.row;
            // The cell's frame must match the layout's rect at every step, not just its text.
            ASSERT_EQ(cell->frame(), table->rectForRow(path));
        }
    }
}

TEST_F(TableViewTest, ScrollingAsksOnlyForRowsComingIntoSight) {
    TableView *table = makeTable(1000);
    cellRequests = 0;
    // Viewport 132 to 612 brings in rows 11, 12 and 13, the last one spanning 572 to 616.
    table->setContentOffset(QPointF(0, 44 * 3));
    EXPECT_EQ(cellRequests, 3);
    // The bottom edge is now at 614 and row 14 starts at 616, so no new row is asked for.
    table->setContentOffset(QPointF(0, 44 * 3 + 2));  // row 14 still below the bottom edge
    EXPECT_EQ(cellRequests, 3);
}

TEST_F(TableViewTest, ReloadRowsAsksAgainForThoseRowsOnly) {
    TableView *table = makeTable(30);
    records[2].name = QStringLiteral("renamed");
    cellRequests = 0;
    table->reloadRows({{0, 2}, {0, 25}});
    // Row 25 starts at 1100, below the 480-point viewport, so only row 2 is asked for again.
    EXPECT_EQ(cellRequests, 1);  // row 25 is out of sight
    EXPECT_EQ(shownText(table->cellForRow({0, 2})), QStringLiteral("renamed"));
}

TEST_F(TableViewTest, ATapSelectsTheRowAndTellsTheDelegateOnce) {
    TableView *table = makeTable(30);
    std::vector<IndexPath> selected, deselected;
    table->delegate.didSelectRow = [&](TableView *, IndexPath path) { selected.push_back(path); };
    table->delegate.didDeselectRow = [&](TableView *, IndexPath path) { deselected.push_back(path); };
    orvotest::Finger finger(&window);

    // y 108 lies in row 2, which spans 88 to 132.
    finger.tap(QPointF(100, 44 * 2 + 20));
    EXPECT_EQ(selected, std::vector<IndexPath>({{0, 2}}));
    EXPECT_TRUE(table->cellForRow({0, 2})->isSelected());

    // y 240 lies in row 5; selecting it deselects row 2 and the delegate hears of both.
    finger.tap(QPointF(100, 44 * 5 + 20));
    EXPECT_EQ(selected, std::vector<IndexPath>({{0, 2}, {0, 5}}));
    EXPECT_EQ(deselected, std::vector<IndexPath>({{0, 2}}));
    EXPECT_EQ(table->indexPathForSelectedRow(), IndexPath({0, 5}));

    table->deselectRow({0, 5});
    EXPECT_FALSE(table->cellForRow({0, 5})->isSelected());
    // Deselecting from code changes the cell but leaves the delegate lists as they were.
    EXPECT_EQ(deselected.size(), 1u);  // from code: the delegate is not told

    // Selection follows the row, not the cell, when the cell is reused elsewhere.
    finger.tap(QPointF(100, 20));
    // After the tap on row 0, an offset of 880 shows rows 20 to 30, so row 0's cell gets reused
    // for one of them.
    table->setContentOffset(QPointF(0, 44 * 20));
    for (TableViewCell *cell : table->visibleCells()) {
        EXPECT_FALSE(cell->isSelected());
    }
    table->setContentOffset(QPointF(0, 0));
    // Back at the top, row 0 still shows as selected, so the state lives with the row.
    EXPECT_TRUE(table->cellForRow({0, 0})->isSelected());
}

TEST_F(TableViewTest, ADragScrollsTheListAndSelectsNothing) {
    TableView *table = makeTable(100);
    int selections = 0, scrolls = 0, endedDrags = 0;
    table->delegate.didSelectRow = [&](TableView *, IndexPath) { ++selections; };
    table->scrollDelegate.didScroll = [&](platform::ScrollView *) { ++scrolls; };
    table->scrollDelegate.didEndDragging = [&](platform::ScrollView *, bool) { ++endedDrags; };
    orvotest::Finger finger(&window);

    finger.drag(QPointF(100, 400), QPointF(100, 200));
    EXPECT_EQ(selections, 0);
    EXPECT_GT(scrolls, 0);
    EXPECT_EQ(endedDrags, 1);
    // Moving the finger up 200 points gives offset 200, with no selection on the way.
    EXPECT_DOUBLE_EQ(table->contentOffset().y(), 200);
    for (TableViewCell *cell : table->visibleCells()) {
        EXPECT_FALSE(cell->isHighlighted());
    }
}

TEST_F(TableViewTest, AShortListPulledPastItsEndsSpringsBack) {
    // Three rows take 132 points, less than the viewport, so there is nothing to scroll within the
    // range.
    TableView *table = makeTable(3);
    orvotest::Finger finger(&window);
    finger.press(QPointF(100, 100));
    finger.moveTo(QPointF(100, 200));
    // Bouncing lets the content move past the top while the finger holds it.
    EXPECT_LT(table->contentOffset().y(), 0);  // bounces: the content follows the finger, dampened
    finger.release();
    EXPECT_EQ(table->contentOffset(), QPointF(0, 0));

    // Without bounces the same pull leaves the offset at 0.
    table->setBounces(false);
    finger.drag(QPointF(100, 100), QPointF(100, 300));
    EXPECT_EQ(table->contentOffset(), QPointF(0, 0));
}

TEST_F(TableViewTest, PlainHeadersStayAtTheTopUntilTheNextSectionPushesThemAway) {
    for (auto style : {TableView::Style::Plain, TableView::Style::Grouped}) {
        SCOPED_TRACE(style == TableView::Style::Plain ? "plain" : "grouped");
        TableView *table = makeTable(10, style);
        table->dataSource.numberOfSections = [](TableView *) { return 3; };
        table->delegate.heightForHeader = [](TableView *, int) { return 30.0; };
        table->delegate.viewForHeader = [](TableView *, int section) {
            auto *header = new platform::Label(QStringLiteral("section %1").arg(section));
            return header;
        };
        table->reloadData();
        // Each section: 30 header + 10 rows of 44 = 470.
        EXPECT_EQ(table->rectForSection(1), QRectF(0, 470, 320, 470));
        table->setContentOffset(QPointF(0, 100));
        // A plain table pins header 0 to the viewport's top at 100; a grouped one lets it scroll
        // with the content at 0.
        const double expected = style == TableView::Style::Plain ? 100 : 0;
        ASSERT_NE(table->headerView(0), nullptr);
        EXPECT_DOUBLE_EQ(table->headerView(0)->frame().top(), expected);
        // Near the section's end the next header pushes it up.
        table->setContentOffset(QPointF(0, 460));
        if (style == TableView::Style::Plain) {
            // Section 0 ends at 470, so its 30-point header is pushed up to 470 - 30 = 440 and
            // cannot stay pinned at 460.
            EXPECT_DOUBLE_EQ(table->headerView(0)->frame().top(), 440);
        }
        EXPECT_DOUBLE_EQ(table->headerView(1)->frame().top(), 470);
        // Deleted so that the next style's table is the only one in the window.
        delete table;
    }
}

TEST_F(TableViewTest, PerRowHeightsPlaceRowsAndFindThem) {
    TableView *table = makeTable(50);
    table->delegate.heightForRow = [](TableView *, IndexPath path) { return path.row % 2 ? 20.0 : 60.0; };
    table->reloadData();
    // Even rows are 60 and odd rows 20, so row 3 starts at 60 + 20 + 60 = 140.
    EXPECT_EQ(table->rectForRow({0, 3}), QRectF(0, 60 + 20 + 60, 320, 20));
    // y 150 falls inside row 3, which spans 140 to 160.
    EXPECT_EQ(table->indexPathForRow(QPointF(5, 150)), IndexPath({0, 3}));
    // Fifty rows are 25 pairs of 80 points.
    EXPECT_DOUBLE_EQ(table->contentSize().height(), 25 * 80.0);
}

TEST_F(TableViewTest, ReloadingOneRowsHeightMovesTheRowsBelow) {
    std::vector<double> heights(40, 44.0);
    TableView *table = makeTable(40);
    table->delegate.heightForRow = [&](TableView *, IndexPath path) { return heights[size_t(path.row)]; };
    table->reloadData();
    const QRectF fifth = table->rectForRow({0, 4});
    heights[3] = 100;
    table->reloadRows({{0, 3}});
    EXPECT_EQ(table->rectForRow({0, 3}), QRectF(0, 3 * 44, 320, 100));
    // Row 3 grew from 44 to 100, so every row below moves down by 56.
    EXPECT_EQ(table->rectForRow({0, 4}), fifth.translated(0, 56));
    EXPECT_EQ(table->cellForRow({0, 4})->frame(), fifth.translated(0, 56));
    EXPECT_DOUBLE_EQ(table->contentSize().height(), 39 * 44 + 100);
    // Row 3 now spans 132 to 232, so 231 still falls in it.
    EXPECT_EQ(table->indexPathForRow(QPointF(5, 3 * 44 + 99)), IndexPath({0, 3}));
}

// Positions add up thousands of heights: "exactly" allows for rounding far below a pixel.
constexpr double kExact = 1e-6;

// Heights of their own on a table far longer than the rows it asks about at once.
TEST_F(TableViewTest, ALongTableWithVariedHeightsLandsExactlyAndAsksOnlyRowsInSight) {
    const int count = 20000;
    // Heights run from 30 to 79 and differ row by row.
    const auto heightOf = [](int row) { return 30.0 + (row * 37) % 50; };
    int asked = 0;
    TableView *table = makeTable(count);
    table->delegate.heightForRow = [&](TableView *, IndexPath path) {
        ++asked;
        return heightOf(path.row);
    };
    table->reloadData();
    // Far fewer heights than rows are asked for, so most rows start out estimated.
    EXPECT_LT(asked, 1000);

    const auto rowOnScreen = [&](IndexPath path) {
        return table->rectForRow(path).translated(0, -table->contentOffset().y());
    };
    const IndexPath last{0, count - 1};
    asked = 0;
    table->scrollToRow(last, TableView::ScrollPosition::Bottom);
    // Jumping to the end asks only for heights near the target and does not walk the whole table.
    EXPECT_LT(asked, 100);
    EXPECT_NEAR(rowOnScreen(last).bottom(), 480, kExact);
    EXPECT_NEAR(rowOnScreen(last).height(), heightOf(count - 1), kExact);
    // The offset is the content height minus the viewport, so the estimates did not leave room
    // past the last row.
    EXPECT_NEAR(table->contentOffset().y(), table->contentSize().height() - 480, kExact) << "the end, not past it";
    ASSERT_TRUE(table->cellForRow(last));
    EXPECT_EQ(table->cellForRow(last)->frame(), table->rectForRow(last));

    // Rows coming into sight above take their own heights without moving what is on the screen.
    const double lastTop = rowOnScreen(last).top();
    // Rows measured above may differ from their estimates, but the last row must move exactly 300
    // points on screen.
    table->setContentOffset(table->contentOffset() - QPointF(0, 300));
    EXPECT_NEAR(rowOnScreen(last).top(), lastTop + 300, kExact);
    for (const IndexPath &path : table->indexPathsForVisibleRows()) {
        EXPECT_NEAR(table->rectForRow(path).height(), heightOf(path.row), kExact) << path.row;
        EXPECT_EQ(table->cellForRow(path)->frame(), table->rectForRow(path)) << path.row;
    }

    const IndexPath middle{0, 12345};
    for (auto position : {TableView::ScrollPosition::Top, TableView::ScrollPosition::Middle}) {
        table->scrollToRow(middle, position);
        // Middle centres the row in 480 points: row 12345 is 30 + (12345*37) % 50 = 45 tall, so
        // its top sits at 240 - 22.5 = 217.5.
        const double expected = position == TableView::ScrollPosition::Top ? 0 : 240 - heightOf(middle.row) / 2;
        EXPECT_NEAR(rowOnScreen(middle).top(), expected, kExact) << int(position);
        EXPECT_EQ(table->cellForRow(middle)->frame(), table->rectForRow(middle));
    }
}

TEST_F(TableViewTest, ScrollingThroughALongTableEndsAtTheSumOfItsHeights) {
    const int count = 1500;
    // Heights run from 20 to 89.
    const auto heightOf = [](int row) { return 20.0 + (row * 13) % 70; };
    TableView *table = makeTable(count);
    table->delegate.heightForRow = [&](TableView *, IndexPath path) { return heightOf(path.row); };
    table->reloadData();
    double sum = 0;
    for (int r = 0; r < count; ++r) sum += heightOf(r);
    // The limit is read again on each pass because the content height changes as estimates are
    // replaced, and steps of 400 show every row.
    for (double y = 0; y < table->contentSize().height(); y += 400) table->setContentOffset(QPointF(0, y));
    EXPECT_NEAR(table->contentSize().height(), sum, kExact);
    // Once every row has been seen, both the content height and the last row's bottom equal the
    // exact sum.
    EXPECT_NEAR(table->rectForRow({0, count - 1}).bottom(), sum, kExact);
}

// A cell whose row is as tall as the box it holds, for rows measured from their constraints.
class BoxCell : public TableViewCell {
public:
    // The box is the only view in the content view, so its constraints alone decide the row
    // height.
    BoxCell() : TableViewCell(Style::Default, QStringLiteral("box")), box(new View(contentView())) {}
    void configure(double height) {
        // remake is used because a reused cell is configured again with another height each time.
        platform::ConstraintMaker::remake(box)
            .top(contentView()->anchors().top)
            .left(contentView()->anchors().left)
            .bottom(contentView()->anchors().bottom)
            .size({10, height});
    }
    View *box;
};

// Past the rows asked at once every height is an estimate until the row comes into sight again, so
// what decides the layout anew must not move the row the person scrolled to.
TEST_F(TableViewTest, AReloadAnEndOfUpdatesOrANewWidthLeavesTheRowsInSightWhereTheyAre) {
    // Rows below 500 are 44 and the rest 120, so estimates made from early rows go wrong further
    // down.
    const auto heightOf = [](int row) { return row < 500 ? 44.0 : 120.0; };
    struct Case {
        const char *trigger;
        bool measured;  // heights from the cells' constraints rather than from the delegate
        // A plain function pointer, so every case is a captureless lambda.
        void (*act)(TableView *);
    } cases[] = {
        {"reload", false, [](TableView *t) { t->reloadData(); }},
        {"reload", true, [](TableView *t) { t->reloadData(); }},
        {"end of updates", false,
         [](TableView *t) {
             // An empty begin/end pair only asks for the layout to be worked out again; the event
             // turn afterwards lets any deferred measuring run.
             t->beginUpdates();
             t->endUpdates();
             QCoreApplication::processEvents();
         }},
        {"new width", true,
         [](TableView *t) {
             // A new width makes measured rows measure again, which is deferred the same way.
             t->setFrame(QRectF(0, 0, 480, 480));
             QCoreApplication::processEvents();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.trigger) + (c.measured ? ", measured rows" : ", delegate heights"));
        // Owned by unique_ptr so each case's table is destroyed before the next case builds its
        // own.
        auto table = std::make_unique<TableView>(QRectF(0, 0, 320, 480), TableView::Style::Plain, &window);
        table->registerCell(QStringLiteral("box"), [] { return new BoxCell; });
        if (c.measured)
            table->setRowHeight(TableView::automaticDimension);
        else
            table->delegate.heightForRow = [&](TableView *, IndexPath path) { return heightOf(path.row); };
        table->dataSource.numberOfRows = [](TableView *, int) { return 2000; };
        table->dataSource.cellForRow = [&](TableView *t, IndexPath path) {
            auto *cell = static_cast<BoxCell *>(t->dequeueReusableCell(QStringLiteral("box"), path));
            cell->configure(heightOf(path.row));
            return cell;
        };
        table->reloadData();
        // Scrolled down past row 700's top, every row above it seen on the way.
        while (table->indexPathsForVisibleRows().front().row < 700)
            table->setContentOffset(table->contentOffset() + QPointF(0, 400));
        // Every row above 700 was seen on the way down, so their heights are known; rows below may
        // still be estimates.
        table->scrollToRow({0, 700}, TableView::ScrollPosition::Top);
        // The extra 50 leaves row 700 half off the top, so the anchor is not a row boundary.
        table->setContentOffset(table->contentOffset() + QPointF(0, 50));
        const auto rowOnScreen = [&](IndexPath path) {
            return table->rectForRow(path).translated(0, -table->contentOffset().y());
        };
        ASSERT_NEAR(rowOnScreen({0, 700}).top(), -50, kExact);

        c.act(table.get());
        const std::vector<IndexPath> shown = table->indexPathsForVisibleRows();
        ASSERT_FALSE(shown.empty());
        // Whatever the trigger, the same row stays first and keeps its exact -50.
        EXPECT_EQ(shown.front(), IndexPath({0, 700}));
        EXPECT_NEAR(rowOnScreen({0, 700}).top(), -50, kExact);
        for (const IndexPath &path : shown) {
            EXPECT_NEAR(table->rectForRow(path).height(), heightOf(path.row), kExact) << path.row;
            EXPECT_EQ(table->cellForRow(path)->frame(), table->rectForRow(path)) << path.row;
        }
        // Rows above come into sight at their own heights, down to the first one at the very top.
        while (table->contentOffset().y() > table->minimumContentOffset().y())
            table->setContentOffset(table->contentOffset() - QPointF(0, 400));
        // Walking back to the top must end exactly at row 0 with top 0, so no estimate error is
        // left above.
        EXPECT_EQ(table->indexPathsForVisibleRows().front(), IndexPath({0, 0}));
        EXPECT_NEAR(table->rectForRow({0, 0}).top(), 0, kExact);
    }
}

TEST_F(TableViewTest, ScrollToRowPutsTheRowWhereAsked) {
    TableView *table = makeTable(100);
    struct Case {
        TableView::ScrollPosition position;
        double startOffset;
        double expected;
    } cases[] = {
        {TableView::ScrollPosition::Top, 0, 20 * 44},
        {TableView::ScrollPosition::Middle, 0, 20 * 44 + 22 - 240},
        {TableView::ScrollPosition::Bottom, 0, 21 * 44 - 480},
        {TableView::ScrollPosition::None, 0, 21 * 44 - 480},              // below: just into sight
        {TableView::ScrollPosition::None, 2000, 20 * 44},                 // above: to the top
        {TableView::ScrollPosition::None, 20 * 44 - 100, 20 * 44 - 100},  // already in sight
    };
    for (const Case &c : cases) {
        table->setContentOffset(QPointF(0, c.startOffset));
        table->scrollToRow({0, 20}, c.position);
        // Middle gives 880 + 22 - 240 = 662; Bottom and None from 0 give 924 - 480 = 444; None
        // from 2000 goes to the top edge; from 780 the row is already in sight and nothing moves.
        EXPECT_DOUBLE_EQ(table->contentOffset().y(), c.expected)
            << int(c.position) << " from " << c.startOffset;
    }
    table->scrollToRow({0, 99}, TableView::ScrollPosition::Top);
    // Row 99 at the top would need 4356, but the offset stops at 4400 - 480 = 3920.
    EXPECT_DOUBLE_EQ(table->contentOffset().y(), 100 * 44 - 480);  // never past the end
}

TEST_F(TableViewTest, SwipingARowLeftOffersDeleteAndTappingItDeletes) {
    TableView *table = makeTable(10);
    std::vector<IndexPath> deleted;
    // Row 0 cannot be edited, so a swipe on it must open nothing.
    table->dataSource.canEditRow = [](TableView *, IndexPath path) { return path.row != 0; };
    table->dataSource.commitDelete = [&](TableView *t, IndexPath path) {
        deleted.push_back(path);
        records.erase(records.begin() + path.row);
        // The record is removed before the reload, so the table then counts one row fewer.
        t->reloadData();
    };
    orvotest::Finger finger(&window);

    finger.drag(QPointF(300, 20), QPointF(100, 20));  // row 0 cannot be edited: nothing opens
    EXPECT_FALSE(table->swipedRow());

    finger.drag(QPointF(300, 44 * 2 + 20), QPointF(100, 44 * 2 + 20));
    ASSERT_EQ(table->swipedRow(), IndexPath({0, 2}));
    // A horizontal swipe opens the row without scrolling the table.
    EXPECT_EQ(table->contentOffset(), QPointF(0, 0));
    // The open row slides its content view left to make room for the button.
    EXPECT_LT(table->cellForRow({0, 2})->contentView()->frame().left(), 0);

    // The button sits at the right end of the row.
    finger.tap(QPointF(310, 44 * 2 + 20));
    EXPECT_EQ(deleted, std::vector<IndexPath>({{0, 2}}));
    // After the delete and reload, the row at index 2 shows the former row 3.
    EXPECT_EQ(shownText(table->cellForRow({0, 2})), QStringLiteral("row 3"));
    EXPECT_FALSE(table->swipedRow());
}

TEST_F(TableViewTest, ATapWhileARowIsOpenOnlyClosesIt) {
    TableView *table = makeTable(10);
    int selections = 0;
    table->delegate.didSelectRow = [&](TableView *, IndexPath) { ++selections; };
    // A custom action list stands in for delete; canEditRow is not set here, yet row 0 still
    // opens.
    table->delegate.editActionsForRow = [](TableView *, IndexPath) {
        return std::vector<platform::TableViewRowAction>{
            {platform::TableViewRowAction::Style::Normal, QStringLiteral(u"置顶"), {}}};
    };
    orvotest::Finger finger(&window);
    finger.drag(QPointF(300, 20), QPointF(150, 20));
    ASSERT_TRUE(table->swipedRow());
    // y 196 is row 4, but while row 0 is open the tap only closes it.
    finger.tap(QPointF(100, 44 * 4 + 20));
    EXPECT_FALSE(table->swipedRow());
    EXPECT_EQ(selections, 0);
    // Closing puts row 0's content view back at its resting place.
    EXPECT_EQ(table->cellForRow({0, 0})->contentView()->frame().left(), 0);
}

TEST_F(TableViewTest, TableHeaderAndFooterViewsFrameTheRows) {
    TableView *table = makeTable(3);
    table->setTableHeaderView(new View(QRectF(0, 0, 10, 100)));
    table->setTableFooterView(new View(QRectF(0, 0, 10, 0)));
    // The header keeps its 100-point height but is stretched to the table's width.
    EXPECT_EQ(table->tableHeaderView()->frame(), QRectF(0, 0, 320, 100));
    // Rows start under the header.
    EXPECT_EQ(table->rectForRow({0, 0}), QRectF(0, 100, 320, 44));
    EXPECT_DOUBLE_EQ(table->tableFooterView()->frame().top(), 100 + 3 * 44);
    // A footer with zero height adds nothing after the three rows.
    EXPECT_DOUBLE_EQ(table->contentSize().height(), 100 + 3 * 44);
}

// Each Section lists header height, footer height, row count, default row height and optional
// per-row heights; top and bottom form the queried band.
struct LayoutCase {
    const char *name;
    std::vector<TableLayout::Section> sections;
    double top, bottom;
    std::vector<IndexPath> rows;
};

TEST(TableLayoutTest, FindsTheRowsBetweenTwoHeights) {
    // Rows that only touch the band at an edge are left out: band 20 to 30 gives row 2 but not row
    // 1, which ends at 20, or row 3, which starts at 30.
    const LayoutCase cases[] = {
        {"fixed heights", {{0, 0, 100, 10, {}}}, 25, 45, {{0, 2}, {0, 3}, {0, 4}}},
        {"edges touch but do not overlap", {{0, 0, 100, 10, {}}}, 20, 30, {{0, 2}}},
        {"per-row heights", {{0, 0, 4, 0, {5, 50, 5, 5}}}, 10, 56, {{0, 1}, {0, 2}}},
        {"zero-height rows never show", {{0, 0, 3, 0, {10, 0, 10}}}, 0, 30, {{0, 0}, {0, 2}}},
        {"headers and footers between sections",
         {{20, 5, 2, 10, {}}, {20, 5, 2, 10, {}}},
         30,
         80,
         {{0, 1}, {1, 0}, {1, 1}}},
        {"empty sections", {{0, 0, 0, 10, {}}, {10, 0, 1, 10, {}}}, 0, 100, {{1, 0}}},
        {"above the content", {{0, 0, 3, 10, {}}}, -50, -1, {}},
    };
    for (const LayoutCase &c : cases) {
        TableLayout layout;
        // The first argument is space above the first section, 5 in the next test.
        layout.reset(0, c.sections, 0);
        EXPECT_EQ(layout.rowsBetween(c.top, c.bottom), c.rows) << c.name;
    }
}

TEST(TableLayoutTest, EstimatedRowsTakeTheirHeightsOneByOne) {
    TableLayout layout;
    // Two given heights and 98 rows estimated at 10, then a section of fixed rows.
    layout.reset(5, {{0, 0, 100, 10, {30, 0}, true}, {20, 0, 2, 10, {}}}, 0);
    // 5 above, 30 + 0 + 98*10 for section 0, then a 20-point header and two 10-point rows.
    EXPECT_DOUBLE_EQ(layout.contentHeight(), 5 + 30 + 98 * 10 + 20 + 20);
    EXPECT_TRUE(layout.isHeightKnown({0, 1}));
    EXPECT_FALSE(layout.isHeightKnown({0, 50}));
    // Row 50 starts at 5 + 30 + 0 + 48*10 = 515, so the band 515 to 525 holds it alone.
    EXPECT_EQ(layout.rowsBetween(5 + 30 + 480, 5 + 30 + 490), (std::vector<IndexPath>{{0, 50}}));

    layout.setRowHeight({0, 50}, 60);
    EXPECT_TRUE(layout.isHeightKnown({0, 50}));
    EXPECT_DOUBLE_EQ(layout.row({0, 50}).height, 60);
    // Row 50 grew from 10 to 60, so row 51 starts at 515 + 60 = 575.
    EXPECT_DOUBLE_EQ(layout.row({0, 51}).top, 5 + 30 + 480 + 60);
    // Section 1 moves down by the same 50.
    EXPECT_DOUBLE_EQ(layout.header(1).top, 5 + 30 + 98 * 10 + 50);
    EXPECT_DOUBLE_EQ(layout.row({1, 1}).top, 5 + 30 + 98 * 10 + 50 + 20 + 10);
    EXPECT_EQ(layout.rowAt(5 + 30 + 480 + 59), IndexPath({0, 50}));
    // Row 50 covers 515 to 574.99; 575 belongs to row 51.
    EXPECT_EQ(layout.rowAt(5 + 30 + 480 + 60), IndexPath({0, 51}));

    layout.setRowHeight({0, 0}, 0);  // the rows below move up; a zero-height row is never found
    EXPECT_DOUBLE_EQ(layout.row({0, 2}).top, 5);
    // Rows 0 and 1 now both have zero height, so the lookup at 5 skips them and finds row 2.
    EXPECT_EQ(layout.rowAt(5), IndexPath({0, 2}));
    // Dropping row 0 from 30 to 0 takes 30 off the content height.
    EXPECT_DOUBLE_EQ(layout.contentHeight(), 5 + 98 * 10 + 50 + 20 + 20);
}



// A note card as the forms draw it: a wrapping label inside a card inside the content view, each
// pinned to the bottom of its container, so the row is as tall as the note.
class NoteCell : public TableViewCell {
public:
    NoteCell() : TableViewCell(Style::Default, QStringLiteral("note")) {
        using platform::ConstraintMaker;
        card = new View(contentView());
        // Margins 10 above and below the card add 20 to the height.
        ConstraintMaker::make(card).edges(contentView()->anchors(), QMarginsF(15, 10, 15, 10));
        note = new platform::Label(card);
        // Zero lines lets the label wrap as far as its text needs.
        note->setNumberOfLines(0);
        // 18 above and 18 below the label inside the card, which with the card's margins makes 56
        // around the text.
        ConstraintMaker::make(note).top(card->anchors().top, 18).left(card->anchors().left, 16)
            .right(card->anchors().right, -16).bottom(card->anchors().bottom, -18);
    }
    View *card;
    platform::Label *note;
};

TEST_F(TableViewTest, AutomaticRowsAreAsTallAsTheirConstraintsNeedAtTheTablesWidth) {
    // A short note, one long enough to wrap many times, and an empty one.
    const QStringList notes = {QStringLiteral("短"), QString(QStringLiteral("很长的备注")).repeated(30), {}};
    auto *table = new TableView(QRectF(0, 0, 320, 480), TableView::Style::Plain, &window);
    table->registerCell(QStringLiteral("note"), [] { return new NoteCell; });
    table->setRowHeight(TableView::automaticDimension);
    // The estimate of 100 holds only until a row is measured.
    table->setEstimatedRowHeight(100);
    table->dataSource.numberOfRows = [&](TableView *, int) { return int(notes.size()); };
    table->dataSource.cellForRow = [&](TableView *t, IndexPath path) {
        auto *cell = static_cast<NoteCell *>(t->dequeueReusableCell(QStringLiteral("note"), path));
        cell->note->setText(notes[path.row]);
        return cell;
    };
    table->reloadData();
    // Measuring may finish at the next event turn, so the checks wait for it.
    QCoreApplication::processEvents();

    const auto height = [&](int row) { return table->rectForRow({0, row}).height(); };
    const auto labelHeight = [&](int row) {
        return static_cast<NoteCell *>(table->cellForRow({0, row}))->note->frame().height();
    };
    // 10 + 18 + text + 18 + 10 around the note, whatever the estimate says.
    EXPECT_NEAR(height(0), 56 + labelHeight(0), 0.5);
    // The long note's label must be taller than three lines of the short one.
    EXPECT_GT(labelHeight(1), 3 * labelHeight(0)) << "the long note wraps over several lines";
    EXPECT_NEAR(height(1), 56 + labelHeight(1), 0.5);
    // An empty label takes no height, leaving the 56 points around it.
    EXPECT_NEAR(height(2), 56, 0.5) << "an empty note leaves the insets";
    // Row 1 starts right after row 0's measured height, with no estimate between them.
    EXPECT_EQ(table->rectForRow({0, 1}).top(), height(0));

    const double narrowLong = height(1);
    table->setFrame(QRectF(0, 0, 480, 480));
    QCoreApplication::processEvents();
    // At 480 wide the long note wraps onto fewer lines, so the measured row gets shorter.
    EXPECT_LT(height(1), narrowLong) << "a wider table measures the rows again";
    EXPECT_NEAR(height(1), 56 + labelHeight(1), 0.5);
}

TEST_F(TableViewTest, AnAutomaticRowWhoseCellPinsNothingTakesTheEstimate) {
    TableView *table = makeTable(2);
    table->setRowHeight(TableView::automaticDimension);
    table->setEstimatedRowHeight(60);
    table->reloadData();
    // RecordCell pins nothing to its content view, so both rows fall back to the 60-point
    // estimate.
    EXPECT_EQ(table->rectForRow({0, 1}), QRectF(0, 60, 320, 60));
}

// A row whose cell asks the table to measure again while it is being configured, as a cell does whose
// text view reports the text it is given.
TEST_F(TableViewTest, ARemeasureAskedWhileConfiguringRunsOnceAtTheNextTurn) {
    std::vector<double> heights{40, 40, 40};
    auto *table = new TableView(QRectF(0, 0, 320, 480), TableView::Style::Plain, &window);
    table->setRowHeight(TableView::automaticDimension);
    table->registerCell(QStringLiteral("sized"), [] {
        auto *cell = new TableViewCell(TableViewCell::Style::Default, QStringLiteral("sized"));
        auto *box = new View(cell->contentView());
        box->setObjectName(QStringLiteral("box"));
        return cell;
    });
    table->dataSource.numberOfRows = [&](TableView *, int) { return int(heights.size()); };
    table->dataSource.cellForRow = [&](TableView *t, IndexPath path) {
        ++cellRequests;
        TableViewCell *cell = t->dequeueReusableCell(QStringLiteral("sized"), path);
        auto *box = cell->contentView()->findChild<View *>(QStringLiteral("box"));
        platform::ConstraintMaker::remake(box)
            .top(cell->contentView()->anchors().top)
            .left(cell->contentView()->anchors().left)
            .bottom(cell->contentView()->anchors().bottom)
            .size({10, heights[size_t(path.row)]});
        // Asks for a remeasure from inside configuring, during the table's own pass.
        t->beginUpdates();
        t->endUpdates();
        return cell;
    };
    table->reloadData();
    // The first pass uses the 40-point heights.
    EXPECT_EQ(table->rectForRow({0, 1}).height(), 40);

    heights[1] = 90;
    table->beginUpdates();
    table->endUpdates();
    // The request is deferred, so the old height stands until control returns to the event loop.
    EXPECT_EQ(table->rectForRow({0, 1}).height(), 40) << "not inside the call";
    QCoreApplication::processEvents();
    EXPECT_EQ(table->rectForRow({0, 1}).height(), 90);
    // Row 2 starts at 40 + 90 = 130 once row 1 is measured again.
    EXPECT_EQ(table->rectForRow({0, 2}).top(), 130);

    // The pass's own asks are already answered: the table settles instead of measuring for ever.
    QCoreApplication::processEvents();
    // After one more turn any follow-up pass has run; this count is the settled value.
    const int settled = cellRequests;
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    // The begin/end calls made while the pass configured its cells must not schedule yet another
    // pass.
    EXPECT_EQ(cellRequests, settled);
}

}  // namespace
