#pragma once

#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableLayout.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/VisibleCells.h"

#include <QPointer>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace platform {

class TableView;

// One button a swipe to the left reveals on a row.
struct TableViewRowAction {
    enum class Style { Destructive, Normal };
    Style style = Style::Destructive;
    QString title;
    std::function<void(TableView *, IndexPath)> handler;
};

// Where the rows come from. numberOfRows and cellForRow are needed; the others are optional.
struct TableViewDataSource {
    std::function<int(TableView *)> numberOfSections;  // 1 when absent
    std::function<int(TableView *, int section)> numberOfRows;
    std::function<TableViewCell *(TableView *, IndexPath)> cellForRow;
    // Rows for which both hooks answer get the swipe's "删除", which calls commitDelete.
    std::function<bool(TableView *, IndexPath)> canEditRow;
    std::function<void(TableView *, IndexPath)> commitDelete;
};

// How rows look and what taps do. Every hook is optional: without a height hook the table's own
// heights apply; without a header view a header height leaves a blank band.
struct TableViewDelegate {
    std::function<double(TableView *, IndexPath)> heightForRow;
    std::function<double(TableView *, int section)> heightForHeader;
    std::function<View *(TableView *, int section)> viewForHeader;
    std::function<double(TableView *, int section)> heightForFooter;
    std::function<View *(TableView *, int section)> viewForFooter;
    std::function<void(TableView *, IndexPath)> didSelectRow;
    std::function<void(TableView *, IndexPath)> didDeselectRow;
    std::function<void(TableView *, TableViewCell *, IndexPath)> willDisplayCell;
    std::function<void(TableView *, TableViewCell *, IndexPath)> didEndDisplayingCell;
    // Buttons of a swipe to the left; when absent or empty, the data source's delete decides.
    std::function<std::vector<TableViewRowAction>(TableView *, IndexPath)> editActionsForRow;
};

// A vertical list of rows in sections, with section headers and footers and a header and footer view
// for the whole table. Only the rows in sight exist as cells: a row leaving the screen hands its cell
// to the reuse pool, from which the data source takes cells for rows coming into sight. Heights of their
// own are asked likewise: the first rows' at a reload, each further row's as it comes into sight or is
// scrolled to, with the average of the asked ones standing in meanwhile; laying the rows out anew (a reload,
// an end of updates, another width) leaves the first row in sight where it is on the screen. Plain tables
// keep a section's header at the top while its rows scroll under it; grouped tables scroll headers
// with their rows and sit on a grey ground.
class TableView : public ScrollView {
    Q_OBJECT
public:
    enum class Style { Plain, Grouped };
    enum class SeparatorStyle { None, SingleLine };
    enum class ScrollPosition { None, Top, Middle, Bottom };

    explicit TableView(Style style = Style::Plain, QWidget *parent = nullptr);
    TableView(const QRectF &frame, Style style, QWidget *parent = nullptr);
    ~TableView() override;

    Style style() const { return style_; }

    TableViewDataSource dataSource;
    TableViewDelegate delegate;

    // A row height (from setRowHeight or the delegate) that asks the row's cell: the height its
    // content view's constraints need at the table's width (View::fittingHeight).
    static constexpr double automaticDimension = -1;

    // Row height when the delegate gives none (44), section header and footer heights likewise (0).
    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height);
    // The height of an automatic row whose cell pins nothing to its bottom edge (else rowHeight 44).
    double estimatedRowHeight() const { return estimatedRowHeight_; }
    void setEstimatedRowHeight(double height);
    double sectionHeaderHeight() const { return sectionHeaderHeight_; }
    void setSectionHeaderHeight(double height);
    double sectionFooterHeight() const { return sectionFooterHeight_; }
    void setSectionFooterHeight(double height);

    SeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(SeparatorStyle style);
    QColor separatorColor() const { return separatorColor_; }
    void setSeparatorColor(const QColor &color);
    // Only left and right count.
    EdgeInsets separatorInset() const { return separatorInset_; }
    void setSeparatorInset(const EdgeInsets &inset);

    // Above the first section and below the last; the table owns them and sets their width.
    View *tableHeaderView() const { return tableHeaderView_; }
    void setTableHeaderView(View *view);
    View *tableFooterView() const { return tableFooterView_; }
    void setTableFooterView(View *view);

    // Cells made by `make` whenever the pool has none for the identifier.
    void registerCell(const QString &identifier, std::function<TableViewCell *()> make);
    template <class Cell>
    void registerClass(const QString &identifier) {
        registerCell(identifier,
                     [identifier] { return new Cell(TableViewCell::Style::Default, identifier); });
    }
    // A cell waiting in the pool under the identifier, or nullptr.
    TableViewCell *dequeueReusableCell(const QString &identifier);
    // A waiting cell, or a new one of the registered kind; nullptr only for an unregistered identifier.
    TableViewCell *dequeueReusableCell(const QString &identifier, IndexPath indexPath);

    // Asks the data source and delegate again for everything; drops the selection.
    void reloadData();
    // Asks again for the heights and the cells of these rows.
    void reloadRows(const std::vector<IndexPath> &paths);
    // An empty pair measures the rows again. The pass runs at the next turn of the event loop, once
    // for every pair asked before it, because a cell may ask while the table is configuring it.
    void beginUpdates();
    void endUpdates();

    int numberOfSections() const { return layout_.numberOfSections(); }
    int numberOfRows(int section) const { return layout_.numberOfRows(section); }
    // In content coordinates.
    QRectF rectForRow(IndexPath path) const;
    QRectF rectForSection(int section) const;
    std::optional<IndexPath> indexPathForRow(const QPointF &contentPoint) const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell *cell) const;
    // The cell of a row in sight, else nullptr.
    TableViewCell *cellForRow(IndexPath path) const;
    std::vector<TableViewCell *> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleRows() const;
    View *headerView(int section) const;
    View *footerView(int section) const;

    void scrollToRow(IndexPath path, ScrollPosition position, bool animated = false);

    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows) { allowsSelection_ = allows; }
    bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
    void setAllowsMultipleSelection(bool allows) { allowsMultipleSelection_ = allows; }
    // Selecting and deselecting from code does not call the delegate.
    void selectRow(IndexPath path, bool animated = false, ScrollPosition position = ScrollPosition::None);
    void deselectRow(IndexPath path, bool animated = false);
    std::optional<IndexPath> indexPathForSelectedRow() const;
    std::vector<IndexPath> indexPathsForSelectedRows() const;

    // The row swiped open to show its actions, if any; closing it is what a tap elsewhere does.
    std::optional<IndexPath> swipedRow() const;
    bool closeSwipedRow();

    bool shouldBeginDrag(Qt::Orientation orientation, const QPointF &start) const override;
    void dragBegan(const QPointF &start, Qt::Orientation orientation) override;
    void dragMoved(const QPointF &position) override;
    void dragEnded() override;

protected:
    void contentOffsetDidChange() override;
    void layoutSubviews() override;

private:
    friend class TableViewCell;
    struct SectionViews {
        QPointer<View> header;
        QPointer<View> footer;
    };

    // The first row in sight and how far the top edge lies below its top; none while the start is in sight.
    struct RowInSight {
        IndexPath path;
        double below = 0;
    };
    std::optional<RowInSight> firstRowInSight() const;
    void keepInSight(const RowInSight &row);
    void rebuildLayout();
    // Asks the delegate for these rows' heights and moves the rows below by what they changed.
    void askHeights(const std::vector<IndexPath> &paths);
    // Asks for the rows between two heights whose heights are still estimated; false when there are none.
    bool askHeightsBetween(double top, double bottom);
    // The same for the rows coming into sight, keeping the first row in sight whose height was known
    // where it is on the screen: rows above it turning taller or shorter never move what the person sees.
    void askHeightsInSight();
    double heightOfRow(IndexPath path, bool &measured);
    double measuredRowHeight(IndexPath path);
    // The heights or the header and footer views changed: place everything again.
    void relayout();
    void layoutVisibleContent();
    void layoutSectionViews();
    void placeTableHeaderAndFooter();
    View *adoptSectionView(View *view);
    static void discardSectionViews(SectionViews &views);
    VisibleCells<TableViewCell>::Hooks cellHooks();
    void configureSeparator(TableViewCell *cell) const;
    void cellTapped(TableViewCell *cell);
    std::vector<TableViewRowAction> actionsForRow(IndexPath path) const;
    void openSwipe(IndexPath path);
    void setSwipeReveal(double reveal);

    Style style_;
    double rowHeight_ = 44;
    double estimatedRowHeight_ = 0;
    // The width automatic rows were measured at: another width measures them again.
    std::optional<double> measuredWidth_;
    double sectionHeaderHeight_ = 0;
    double sectionFooterHeight_ = 0;
    SeparatorStyle separatorStyle_ = SeparatorStyle::SingleLine;
    QColor separatorColor_{0xC8, 0xC7, 0xCC};
    EdgeInsets separatorInset_{0, 15, 0, 0};
    QPointer<View> tableHeaderView_;
    QPointer<View> tableFooterView_;
    bool allowsSelection_ = true;
    bool allowsMultipleSelection_ = false;

    TableLayout layout_;
    VisibleCells<TableViewCell> cells_;
    std::map<int, SectionViews> sectionViews_;
    std::set<IndexPath> selected_;
    bool layingOut_ = false;
    bool needsReload_ = true;
    int updatesDepth_ = 0;
    bool remeasurePosted_ = false;
    bool remeasuring_ = false;

    // The swipe in progress or left open.
    struct Swipe {
        IndexPath path;
        QPointer<View> actionsView;
        double actionsWidth = 0;
        double reveal = 0;
        double startReveal = 0;
        QPointF start;
        bool dragging = false;
    };
    std::optional<Swipe> swipe_;
};

}  // namespace platform
