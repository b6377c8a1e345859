/*
 * Shows a table's rows as reusable cells in a scroll view, asking the dataSource and delegate
 * blocks for counts, heights and views. rebuildLayout feeds every section's metrics to a
 * TableLayout. When heights vary, it asks real heights for up to 500 rows and estimates the rest.
 * layoutVisibleContent then asks the heights of rows coming into sight, holds a known row still,
 * hands the visible paths to cells_ and places the section and table views. needsReload_ holds
 * relayout off until reloadData runs.
 */
#include "platform/ui/TableView.h"

#include "platform/foundation/Scheduler.h"
#include "platform/ui/SelectionTap.h"

#include <algorithm>

namespace platform {

namespace {
// A long table asks the heights of its first rows at once and estimates the rest from them, asking each
// further row as it comes into sight: a table no longer than this knows every height from the start.
constexpr int kRowsAskedAtOnce = 500;
const QColor kGroupedBackground(0xEF, 0xEF, 0xF4);

// A view made without a frame (the usual empty footer that ends the separators) has none, as on a
// phone; left alone, a widget made without a parent would bring a desktop window's 640 x 480.
void takeNoRoomUnlessSized(View *view) {
    // WA_Resized is set once the widget is resized, so a view the caller sized, or one already
    // inside a parent, keeps its frame.
    if (view && !view->parentWidget() && !view->testAttribute(Qt::WA_Resized)) view->setFrame(QRectF());
}
}  // namespace

TableView::TableView(Style style, QWidget *parent) : ScrollView(parent), style_(style) {
    setBackgroundColor(style == Style::Grouped ? kGroupedBackground : QColor(Qt::white));
    setAlwaysBounceVertical(true);
}

TableView::TableView(const QRectF &frame, Style style, QWidget *parent) : TableView(style, parent) {
    setFrame(frame);
}

TableView::~TableView() = default;

void TableView::setRowHeight(double height) {
    rowHeight_ = height;
    relayout();
}

void TableView::setEstimatedRowHeight(double height) {
    estimatedRowHeight_ = height;
    relayout();
}

void TableView::setSectionHeaderHeight(double height) {
    sectionHeaderHeight_ = height;
    relayout();
}

void TableView::setSectionFooterHeight(double height) {
    sectionFooterHeight_ = height;
    relayout();
}

void TableView::relayout() {
    // While a reload is pending, the setters only store their value; the reload builds with it.
    if (needsReload_) return;
    rebuildLayout();
    layoutVisibleContent();
}

void TableView::setSeparatorStyle(SeparatorStyle style) {
    separatorStyle_ = style;
    // Only cells now shown are restyled; cells adopted later get the same settings through the
    // adopt hook.
    for (TableViewCell *cell : cells_.cells()) configureSeparator(cell);
}

void TableView::setSeparatorColor(const QColor &color) {
    separatorColor_ = color;
    // Reapplying the style restyles the visible cells with the new colour.
    setSeparatorStyle(separatorStyle_);
}

void TableView::setSeparatorInset(const EdgeInsets &inset) {
    separatorInset_ = inset;
    setSeparatorStyle(separatorStyle_);
}

void TableView::configureSeparator(TableViewCell *cell) const {
    cell->setSeparator(separatorStyle_ == SeparatorStyle::SingleLine, separatorInset_.left,
                       separatorInset_.right, separatorColor_);
}

void TableView::setTableHeaderView(View *view) {
    if (tableHeaderView_ == view) return;
    // The old view is deleted from the event loop rather than at once.
    if (tableHeaderView_) tableHeaderView_->deleteLater();
    tableHeaderView_ = view;
    // Must run before addSubview, because once the view has a parent its frame is left alone.
    takeNoRoomUnlessSized(view);
    if (view) addSubview(view);
    // rebuildLayout reads this view's frame height as the table header's height.
    relayout();
}

void TableView::setTableFooterView(View *view) {
    if (tableFooterView_ == view) return;
    if (tableFooterView_) tableFooterView_->deleteLater();
    tableFooterView_ = view;
    takeNoRoomUnlessSized(view);
    if (view) addSubview(view);
    relayout();
}

void TableView::registerCell(const QString &identifier, std::function<TableViewCell *()> make) {
    cells_.pool.registerFactory(identifier, std::move(make));
}

TableViewCell *TableView::dequeueReusableCell(const QString &identifier) {
    return cells_.pool.dequeue(identifier);
}

// The path is not used; unlike the one-argument form, this goes through the pool's dequeueOrMake.
TableViewCell *TableView::dequeueReusableCell(const QString &identifier, IndexPath) {
    return cells_.pool.dequeueOrMake(identifier);
}

void TableView::reloadData() {
    // Cleared first, so offset changes during the reload lay out content instead of being held
    // off.
    needsReload_ = false;
    closeSwipedRow();
    // Every cell shown goes back through the hooks, so the delegate hears of each one ending
    // display.
    cells_.recycleWhere([](IndexPath) { return true; }, cellHooks());
    for (auto &[section, views] : sectionViews_) discardSectionViews(views);
    sectionViews_.clear();
    selected_.clear();
    rebuildLayout();
    if (!moveIntoRange()) layoutVisibleContent();
}

void TableView::reloadRows(const std::vector<IndexPath> &paths) {
    // A pending reload asks every height anyway.
    if (needsReload_) return;
    // Only these rows' heights are asked again; the rows below move by what they changed.
    askHeights(paths);
    // Their cells are given back so the layout below asks the data source for fresh ones.
    cells_.recycle(paths, cellHooks());
    layoutVisibleContent();
}

void TableView::beginUpdates() {
    // Only the depth rises here; heights are asked again after the outermost endUpdates.
    ++updatesDepth_;
}

void TableView::endUpdates() {
    // Extra endUpdates calls leave the depth at zero.
    if (updatesDepth_ > 0) --updatesDepth_;
    // A pass measures every row, so what its own measuring asks for is already done.
    if (updatesDepth_ > 0 || remeasurePosted_ || remeasuring_) return;
    // Several endUpdates before the posted block runs schedule a single pass.
    remeasurePosted_ = true;
    dispatch::main(this, [this] {
        remeasurePosted_ = false;
        // remeasuring_ makes endUpdates calls set off by the pass's own measuring return at once.
        remeasuring_ = true;
        relayout();
        remeasuring_ = false;
    });
}

std::optional<TableView::RowInSight> TableView::firstRowInSight() const {
    const double top = contentOffset().y();
    // At or above the top resting offset nothing is anchored, so a table at its top stays there
    // after a rebuild.
    if (top <= minimumContentOffset().y()) return std::nullopt;
    const std::vector<IndexPath> rows = layout_.rowsBetween(top, top + bounds().height());
    if (rows.empty()) return std::nullopt;
    // below is how far the top edge is past the row's top: a row at 200 with offset 210 gives 10.
    return RowInSight{rows.front(), top - layout_.row(rows.front()).top};
}

void TableView::keepInSight(const RowInSight &row) {
    if (!layout_.contains(row.path)) return;
    // Its own height first: at the estimate a row scrolled partly out of sight may not reach the top edge.
    if (!layout_.isHeightKnown(row.path)) askHeights({row.path});
    // Moves by the difference. If that row now starts at 220 with below 10, the offset goes from
    // 210 to 230.
    shiftContentOffset(QPointF(0, layout_.row(row.path).top + row.below - contentOffset().y()));
}

void TableView::rebuildLayout() {
    // Rows past the first ones asked go back to an estimate, so the rows above the one in sight may add up
    // to another height than they did: the row stays where the person sees it instead.
    const std::optional<RowInSight> inSight = firstRowInSight();
    // Without numberOfSections there is one section if numberOfRows is set, and none otherwise.
    const int sections = dataSource.numberOfSections ? std::max(0, dataSource.numberOfSections(this))
                                                     : (dataSource.numberOfRows ? 1 : 0);
    // Any heightForRow block, or an automatic row height, makes every section keep per-row
    // heights.
    const bool heightsVary = delegate.heightForRow || rowHeight_ == automaticDimension;
    std::vector<TableLayout::Section> metrics(static_cast<size_t>(sections));
    bool measured = false;
    int budget = kRowsAskedAtOnce;
    double askedHeight = 0;
    for (int s = 0; s < sections; ++s) {
        TableLayout::Section &section = metrics[size_t(s)];
        section.rowCount = dataSource.numberOfRows ? dataSource.numberOfRows(this, s) : 0;
        section.headerHeight =
            delegate.heightForHeader ? delegate.heightForHeader(this, s) : sectionHeaderHeight_;
        section.footerHeight =
            delegate.heightForFooter ? delegate.heightForFooter(this, s) : sectionFooterHeight_;
        section.rowHeight = rowHeight_;
        section.heightsVary = heightsVary;
        if (!heightsVary) continue;
        // The 500-row budget is shared in order. With 300 rows in section 0 and 400 in section 1,
        // all of the first and 200 of the second are asked.
        section.rowHeights.resize(size_t(std::clamp(section.rowCount, 0, budget)));
        for (size_t r = 0; r < section.rowHeights.size(); ++r) {
            section.rowHeights[r] = heightOfRow({s, int(r)}, measured);
            // Negative heights add nothing to the sum the estimate averages.
            askedHeight += std::max(0.0, section.rowHeights[r]);
        }
        budget -= int(section.rowHeights.size());
    }
    // Rows not asked yet are taken to be as tall as the asked ones on average.
    const int asked = kRowsAskedAtOnce - budget;
    // Example: 500 asked rows summing 30000 give 60 for each row not asked. If nothing positive
    // was asked, rowHeight_ is used when positive, else 44.
    const double estimate = askedHeight > 0 ? askedHeight / asked : (rowHeight_ > 0 ? rowHeight_ : 44);
    if (heightsVary)
        for (TableLayout::Section &section : metrics) section.rowHeight = estimate;
    // Records the width the cells were measured at, so layoutSubviews rebuilds when the width
    // changes. With nothing measured, it stays empty and width changes cause no rebuild.
    measuredWidth_ = measured ? std::optional(bounds().width()) : std::nullopt;
    layout_.reset(tableHeaderView_ ? tableHeaderView_->frame().height() : 0, std::move(metrics),
                  tableFooterView_ ? tableFooterView_->frame().height() : 0);
    // Rows that no longer exist give their cells back.
    cells_.recycleWhere([this](IndexPath path) { return !layout_.contains(path); }, cellHooks());
    std::erase_if(selected_, [this](const IndexPath &path) { return !layout_.contains(path); });
    setContentSize(QSizeF(bounds().width(), layout_.contentHeight()));
    // Done after the layout is reset, comparing the anchor row's new top with the offset it had.
    if (inSight) keepInSight(*inSight);
}

void TableView::askHeights(const std::vector<IndexPath> &paths) {
    bool measured = false;
    for (const IndexPath &path : paths) {
        // setRowHeight moves everything below by the change; paths no longer in the layout are
        // skipped.
        if (layout_.contains(path)) layout_.setRowHeight(path, heightOfRow(path, measured));
    }
    // A measured height depends on the width, so this width becomes the one layoutSubviews
    // compares against.
    if (measured) measuredWidth_ = bounds().width();
    setContentSize(QSizeF(bounds().width(), layout_.contentHeight()));
}

bool TableView::askHeightsBetween(double top, double bottom) {
    std::vector<IndexPath> rows = layout_.rowsBetween(top, bottom);
    // Only rows still at an estimate are asked. The result tells callers whether any were, so they
    // can repeat until the range settles.
    std::erase_if(rows, [this](IndexPath path) { return layout_.isHeightKnown(path); });
    if (rows.empty()) return false;
    askHeights(rows);
    return true;
}

void TableView::askHeightsInSight() {
    // Asking heights moves rows, which can bring other estimated rows into sight. The loop repeats
    // until every row in sight is known.
    for (;;) {
        const double top = contentOffset().y();
        const std::vector<IndexPath> inSight = layout_.rowsBetween(top, top + bounds().height());
        std::vector<IndexPath> estimated;
        std::optional<IndexPath> anchor;
        for (const IndexPath &path : inSight) {
            // The first row in sight with a known height becomes the anchor; estimated rows above
            // it may change size.
            if (!layout_.isHeightKnown(path))
                estimated.push_back(path);
            else if (!anchor)
                anchor = path;
        }
        if (estimated.empty()) return;
        const double anchorTop = anchor ? layout_.row(*anchor).top : 0;
        askHeights(estimated);
        // Example: two estimated 44-point rows above the anchor come back as 60. The anchor moves
        // down 32 and the offset follows, so it stays in place on screen.
        if (anchor) shiftContentOffset(QPointF(0, layout_.row(*anchor).top - anchorTop));
    }
}

double TableView::heightOfRow(IndexPath path, bool &measured) {
    const double height = delegate.heightForRow ? delegate.heightForRow(this, path) : rowHeight_;
    // Only automaticDimension leads to measuring; any other value, including one from
    // heightForRow, is used as given.
    if (height != automaticDimension) return height;
    // Tells the caller that a height now depends on the table's width.
    measured = true;
    return measuredRowHeight(path);
}

double TableView::measuredRowHeight(IndexPath path) {
    const double fallback = estimatedRowHeight_ > 0 ? estimatedRowHeight_ : 44;
    TableViewCell *cell = dataSource.cellForRow ? dataSource.cellForRow(this, path) : nullptr;
    if (!cell) return fallback;
    // A cell already shown at this path is measured in place and kept. Any other cell is hidden
    // and parented to the table for the measurement.
    const bool shown = cells_.cellAt(path) == cell;
    if (!shown) {
        cell->hide();
        if (cell->parentWidget() != this) cell->setParent(this);
    }
    const QRectF frame = cell->frame();
    // Sized to the table's width, keeping a positive height or using the fallback, so its content
    // lays out as it will be shown.
    cell->setFrame(QRectF(frame.topLeft(), QSizeF(bounds().width(), frame.height() > 0 ? frame.height() : fallback)));
    cell->layoutIfNeeded();
    View *content = cell->contentView();
    const double height = content->fittingHeight(content->frame().width());
    // A cell made only to be measured waits in the pool like one that left the screen.
    if (!shown) {
        // A cell without a reuse identifier is deleted instead of pooled.
        if (cell->reuseIdentifier().isEmpty())
            cell->deleteLater();
        else
            cells_.pool.enqueue(cell);
    }
    // A negative fitting height falls back to estimatedRowHeight_ when positive, else 44.
    return height >= 0 ? height : fallback;
}

void TableView::layoutSubviews() {
    ScrollView::layoutSubviews();
    if (needsReload_) {
        // A pending reload rebuilds and lays out everything itself.
        reloadData();
        return;
    }
    // Only a width change after measuring forces a rebuild; a table of given heights keeps its
    // layout.
    if (measuredWidth_ && *measuredWidth_ != bounds().width()) rebuildLayout();
    setContentSize(QSizeF(bounds().width(), layout_.contentHeight()));
    layoutVisibleContent();
}

void TableView::contentOffsetDidChange() {
    if (!needsReload_) layoutVisibleContent();
}

void TableView::layoutVisibleContent() {
    // Guards against re-entry: asking heights and showing cells can move the offset, which calls
    // back here through contentOffsetDidChange.
    if (layingOut_) return;
    layingOut_ = true;
    // Heights are settled before cells are shown, so cells get their final frames.
    askHeightsInSight();
    const double top = contentOffset().y();
    cells_.show(layout_.rowsBetween(top, top + bounds().height()), this, cellHooks());
    layoutSectionViews();
    placeTableHeaderAndFooter();
    // Reapplies the open swipe's reveal after the cells are placed.
    if (swipe_) setSwipeReveal(swipe_->reveal);
    layingOut_ = false;
}

VisibleCells<TableViewCell>::Hooks TableView::cellHooks() {
    VisibleCells<TableViewCell>::Hooks hooks;
    if (dataSource.cellForRow)
        hooks.cellFor = [this](IndexPath path) { return dataSource.cellForRow(this, path); };
    hooks.frameFor = [this](IndexPath path) { return rectForRow(path); };
    hooks.adopt = [this](TableViewCell *cell, IndexPath path) {
        // A cell coming from the pool takes this row's selection state and the table's separator
        // settings.
        cell->setSelected(selected_.count(path) > 0);
        configureSeparator(cell);
    };
    if (delegate.willDisplayCell)
        hooks.willDisplay = [this](TableViewCell *cell, IndexPath path) {
            delegate.willDisplayCell(this, cell, path);
        };
    hooks.didEndDisplaying = [this](TableViewCell *cell, IndexPath path) {
        // A swiped row leaving the screen is closed first; then the delegate hears of it.
        if (swipe_ && swipe_->path == path) closeSwipedRow();
        if (delegate.didEndDisplayingCell) delegate.didEndDisplayingCell(this, cell, path);
    };
    return hooks;
}

void TableView::layoutSectionViews() {
    const double top = contentOffset().y();
    const double bottom = top + bounds().height();
    const std::vector<int> sections = layout_.sectionsBetween(top, bottom);
    // Views of sections out of sight are deleted and asked for again when the section returns.
    for (auto it = sectionViews_.begin(); it != sectionViews_.end();) {
        if (std::find(sections.begin(), sections.end(), it->first) != sections.end()) {
            ++it;
            continue;
        }
        discardSectionViews(it->second);
        it = sectionViews_.erase(it);
    }
    const double width = bounds().width();
    // A plain table pins each header under the top edge until the section's end pushes it away.
    const double pinnedTop = top + adjustedContentInset().top;
    for (int section : sections) {
        SectionViews &views = sectionViews_[section];
        const TableLayout::Span header = layout_.header(section);
        const TableLayout::Span footer = layout_.footer(section);
        // A view is asked for only when the layout gives the header room, and only once while the
        // section stays in sight.
        if (!views.header && header.height > 0 && delegate.viewForHeader)
            views.header = adoptSectionView(delegate.viewForHeader(this, section));
        if (!views.footer && footer.height > 0 && delegate.viewForFooter)
            views.footer = adoptSectionView(delegate.viewForFooter(this, section));
        if (views.header) {
            double y = header.top;
            if (style_ == Style::Plain)
                y = std::max(header.top,
                             std::min(pinnedTop, layout_.section(section).bottom() - header.height));
            views.header->setFrame(QRectF(0, y, width, header.height));
            // Keeps a pinned header above the cells scrolling under it.
            views.header->raise();
        }
        if (views.footer) views.footer->setFrame(QRectF(0, footer.top, width, footer.height));
    }
}

View *TableView::adoptSectionView(View *view) {
    if (!view) return nullptr;
    view->setParent(this);
    view->show();
    return view;
}

void TableView::discardSectionViews(SectionViews &views) {
    // QPointer gives null for a view already destroyed, which is skipped.
    for (View *view : {views.header.data(), views.footer.data()}) {
        if (!view) continue;
        view->hide();
        view->deleteLater();
    }
}

void TableView::placeTableHeaderAndFooter() {
    const double width = bounds().width();
    if (tableHeaderView_) tableHeaderView_->setFrame(QRectF(0, 0, width, layout_.tableHeader().height));
    if (tableFooterView_) {
        const TableLayout::Span footer = layout_.tableFooter();
        tableFooterView_->setFrame(QRectF(0, footer.top, width, footer.height));
    }
}

QRectF TableView::rectForRow(IndexPath path) const {
    // A path outside the layout gives an empty rect.
    if (!layout_.contains(path)) return {};
    const TableLayout::Span span = layout_.row(path);
    return QRectF(0, span.top, bounds().width(), span.height);
}

QRectF TableView::rectForSection(int section) const {
    // A section out of range gives an empty span, so the rect is zero-height at the top.
    const TableLayout::Span span = layout_.section(section);
    return QRectF(0, span.top, bounds().width(), span.height);
}

std::optional<IndexPath> TableView::indexPathForRow(const QPointF &contentPoint) const {
    // Only the point's y is used.
    return layout_.rowAt(contentPoint.y());
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell *cell) const {
    return cells_.indexPathOf(cell);
}

TableViewCell *TableView::cellForRow(IndexPath path) const {
    return cells_.cellAt(path);
}

std::vector<TableViewCell *> TableView::visibleCells() const {
    return cells_.cells();
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const {
    return cells_.indexPaths();
}

View *TableView::headerView(int section) const {
    auto it = sectionViews_.find(section);
    return it == sectionViews_.end() ? nullptr : it->second.header.data();
}

View *TableView::footerView(int section) const {
    auto it = sectionViews_.find(section);
    return it == sectionViews_.end() ? nullptr : it->second.footer.data();
}

void TableView::scrollToRow(IndexPath path, ScrollPosition position, bool animated) {
    if (!layout_.contains(path)) return;
    // The row's own height is asked first, so its rect is exact.
    if (!layout_.isHeightKnown(path)) askHeights({path});
    const EdgeInsets inset = adjustedContentInset();
    const double visible = bounds().height() - inset.top - inset.bottom;
    // None scrolls only as far as needed. A row above the visible area goes to the top, one below
    // goes to the bottom, and one fully visible causes no scroll.
    if (position == ScrollPosition::None) {
        const QRectF row = rectForRow(path);
        const double current = contentOffset().y() + inset.top;
        if (row.top() < current)
            position = ScrollPosition::Top;
        else if (row.bottom() > current + visible)
            position = ScrollPosition::Bottom;
        else
            return;
    }
    // The rows where the table comes to rest are asked before it moves, so that it lands exactly.
    QPointF target;
    // Each pass computes the target from the current rows, then asks the estimated rows in the
    // landing window. If any were asked, rows may have moved, so the target is computed again.
    do {
        const QRectF row = rectForRow(path);
        double y = 0;
        switch (position) {
            case ScrollPosition::Top:
                y = row.top();
                break;
            case ScrollPosition::Middle:
                // Example: a row from 1000 to 1044 with 600 points visible gives 722.
                y = row.center().y() - visible / 2;
                break;
            case ScrollPosition::Bottom:
            case ScrollPosition::None:
                y = row.bottom() - visible;
                break;
        }
        // clamped keeps the target in the scrollable range, so the last rows may not reach the
        // top.
        target = clamped(QPointF(contentOffset().x(), y - inset.top));
    } while (askHeightsBetween(target.y(), target.y() + bounds().height()));
    setContentOffset(target, animated);
}

void TableView::selectRow(IndexPath path, bool, ScrollPosition position) {
    if (!layout_.contains(path)) return;
    if (!allowsMultipleSelection_) {
        // A copy, because deselectRow erases from selected_ during the loop.
        for (const IndexPath &other : std::set<IndexPath>(selected_))
            if (other != path) deselectRow(other);
    }
    // No delegate block runs here; only taps report selection changes.
    selected_.insert(path);
    if (TableViewCell *cell = cellForRow(path)) cell->setSelected(true);
    if (position != ScrollPosition::None) scrollToRow(path, position);
}

void TableView::deselectRow(IndexPath path, bool) {
    selected_.erase(path);
    if (TableViewCell *cell = cellForRow(path)) cell->setSelected(false);
}

std::optional<IndexPath> TableView::indexPathForSelectedRow() const {
    if (selected_.empty()) return std::nullopt;
    // The smallest path in the set's order, even when several are selected.
    return *selected_.begin();
}

std::vector<IndexPath> TableView::indexPathsForSelectedRows() const {
    return {selected_.begin(), selected_.end()};
}

void TableView::cellTapped(TableViewCell *cell) {
    const std::optional<IndexPath> path = indexPathForCell(cell);
    // Taps on cells holding no row, or while selection is off, are ignored.
    if (!path || !allowsSelection_) return;
    SelectionTap tap;
    tap.deselect = [this](IndexPath other) { deselectRow(other); };
    if (delegate.didDeselectRow)
        tap.didDeselect = [this](IndexPath other) { delegate.didDeselectRow(this, other); };
    // The tapped cell is at hand, so it is marked directly instead of being looked up.
    tap.select = [this, cell](IndexPath tapped) {
        selected_.insert(tapped);
        cell->setSelected(true);
    };
    if (delegate.didSelectRow)
        tap.didSelect = [this](IndexPath tapped) { delegate.didSelectRow(this, tapped); };
    // Unlike selectRow, this reports each change to the delegate and stops if a delegate destroys
    // the table.
    tap.apply(this, selected_, allowsMultipleSelection_, *path);
}

}  // namespace platform
