// A row swiped to the left, the buttons it reveals, and the drags that open and close it.
#include "platform/ui/TableView.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

#include <algorithm>

namespace platform {

namespace {
// Background for a button with the destructive style; buttons of every other style get
// kNormalGrey.
const QColor kDestructiveRed(0xFF, 0x3B, 0x30);
const QColor kNormalGrey(0xC7, 0xC7, 0xCC);
// Added on both sides of the title, so a title 40 wide gives a button 70 wide.
constexpr double kActionPadding = 15;
}  // namespace

// The delegate's list wins unless it is empty; otherwise a single destructive delete action is
// offered when the data source can edit the row and commit deletes. A path outside the layout gets
// no actions.
std::vector<TableViewRowAction> TableView::actionsForRow(IndexPath path) const {
    if (!layout_.contains(path)) return {};
    auto *self = const_cast<TableView *>(this);
    if (delegate.editActionsForRow) {
        std::vector<TableViewRowAction> actions = delegate.editActionsForRow(self, path);
        if (!actions.empty()) return actions;
    }
    if (dataSource.canEditRow && dataSource.commitDelete && dataSource.canEditRow(self, path)) {
        // The callback is copied into the action, so the action keeps the callback the data source
        // had when the list was built.
        auto commit = dataSource.commitDelete;
        return {{TableViewRowAction::Style::Destructive, QStringLiteral(u"删除"),
                 [commit](TableView *table, IndexPath row) { commit(table, row); }}};
    }
    return {};
}

std::optional<IndexPath> TableView::swipedRow() const {
    // A row counts as swiped only once released with some of its actions showing; during a drag
    // this gives nullopt.
    if (!swipe_ || swipe_->dragging || swipe_->reveal <= 0) return std::nullopt;
    return swipe_->path;
}

bool TableView::closeSwipedRow() {
    if (!swipe_) return false;
    // The cell may be scrolled away; the swipe state is cleared either way.
    if (TableViewCell *cell = cellForRow(swipe_->path)) cell->setSwipeOffset(0);
    if (swipe_->actionsView) {
        swipe_->actionsView->hide();
        // deleteLater, because this runs from inside a button's own touchUpInside handler, and
        // that button is a child of this view.
        swipe_->actionsView->deleteLater();
    }
    swipe_.reset();
    return true;
}

// Builds one button per action, laid out left to right in a strip as wide as all the buttons
// together: buttons 70 and 90 wide give actionsWidth 160. The strip is placed and shown only by
// setSwipeReveal.
void TableView::openSwipe(IndexPath path) {
    Swipe swipe;
    swipe.path = path;
    auto *actionsView = new View(this);
    double x = 0;
    for (const TableViewRowAction &action : actionsForRow(path)) {
        auto *button = new Button(actionsView);
        button->setTitle(action.title);
        button->setTitleColor(Qt::white);
        button->titleLabel()->setFont(Font::system(15));
        button->setBackgroundColor(action.style == TableViewRowAction::Style::Destructive ? kDestructiveRed
                                                                                          : kNormalGrey);
        const double width = button->intrinsicContentSize().width() + 2 * kActionPadding;
        button->setFrame(QRectF(x, 0, width, rectForRow(path).height()));
        x += width;
        connect(button, &Button::touchUpInside, this, [this, handler = action.handler, path] {
            // The row closes before the handler runs, so a handler that reloads or deletes the row
            // finds no open swipe.
            closeSwipedRow();
            if (handler) handler(this, path);
        });
    }
    swipe.actionsView = actionsView;
    swipe.actionsWidth = x;
    swipe_ = swipe;
}

// Needs an open swipe. The cell slides left by the clamped reveal, and the strip sits just past
// the row's right edge: a row 320 wide with reveal 100 puts the strip at x 220.
void TableView::setSwipeReveal(double reveal) {
    swipe_->reveal = std::clamp(reveal, 0.0, swipe_->actionsWidth);
    const QRectF row = rectForRow(swipe_->path);
    if (TableViewCell *cell = cellForRow(swipe_->path)) cell->setSwipeOffset(swipe_->reveal);
    if (swipe_->actionsView) {
        swipe_->actionsView->setFrame(
            QRectF(row.width() - swipe_->reveal, row.top(), swipe_->actionsWidth, row.height()));
        swipe_->actionsView->setVisible(swipe_->reveal > 0);
        swipe_->actionsView->raise();
    }
}

bool TableView::shouldBeginDrag(Qt::Orientation orientation, const QPointF &start) const {
    if (orientation == Qt::Vertical) return ScrollView::shouldBeginDrag(orientation, start);
    // Adding contentOffset turns the view point into content coordinates for the row lookup.
    const std::optional<IndexPath> path = indexPathForRow(start + contentOffset());
    return path && !actionsForRow(*path).empty();
}

void TableView::dragBegan(const QPointF &start, Qt::Orientation orientation) {
    if (orientation == Qt::Vertical) {
        // Scrolling closes any open row first.
        closeSwipedRow();
        ScrollView::dragBegan(start, orientation);
        return;
    }
    const std::optional<IndexPath> path = indexPathForRow(start + contentOffset());
    if (!path) return;
    // Swiping another row closes the open one; swiping the same row resumes from its current
    // reveal.
    if (swipe_ && swipe_->path != *path) closeSwipedRow();
    if (!swipe_) openSwipe(*path);
    swipe_->dragging = true;
    swipe_->start = start;
    swipe_->startReveal = swipe_->reveal;
}

void TableView::dragMoved(const QPointF &position) {
    if (swipe_ && swipe_->dragging) {
        // Moving left raises the reveal: with startReveal 0 and a drag from x 300 to 240, the
        // reveal becomes 60.
        setSwipeReveal(swipe_->startReveal + swipe_->start.x() - position.x());
        return;
    }
    ScrollView::dragMoved(position);
}

void TableView::dragEnded() {
    if (swipe_ && swipe_->dragging) {
        swipe_->dragging = false;
        // Past half its width the row stays open; otherwise it slides shut.
        if (swipe_->reveal > swipe_->actionsWidth / 2)
            setSwipeReveal(swipe_->actionsWidth);
        else
            closeSwipedRow();
        return;
    }
    ScrollView::dragEnded();
}

}  // namespace platform
