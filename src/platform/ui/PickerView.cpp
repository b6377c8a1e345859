/*
 * Draws wheels of rows side by side and turns them by drag, tap or mouse wheel. Each Wheel holds
 * its row count, its selected row and a fractional position that painting reads. The counts are
 * loaded lazily through loadIfNeeded on the first layout, paint, press, wheel turn or selectRow.
 * Painting and hit testing both derive their geometry from rectForComponent and rowHeight, which
 * ask the delegate on every call. A press records the wheel and its starting position, moves turn
 * it past the slop, and the release settles it; settle is the only place the delegate's
 * didSelectRow is called.
 */
#include "platform/ui/PickerView.h"

#include "platform/ui/DragTracker.h"
#include "platform/ui/Font.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {
constexpr double kComponentGap = 5;
const QColor kBandColor(0xEE, 0xEE, 0xF0);
}  // namespace

PickerView::PickerView(QWidget *parent) : View(parent) {
    setProperty(DragTracker::kOwnsDragsProperty, true);
    setFont(Font::system(20));
}

PickerView::PickerView(const QRectF &frame, QWidget *parent) : PickerView(parent) {
    setFrame(frame);
}

int PickerView::numberOfRows(int component) const {
    // A component out of range counts as having no rows.
    return component >= 0 && component < numberOfComponents() ? wheels_[size_t(component)].rows : 0;
}

void PickerView::loadIfNeeded() {
    if (!loaded_) reloadAllComponents();
}

void PickerView::layoutSubviews() {
    View::layoutSubviews();
    loadIfNeeded();
}

void PickerView::reloadAllComponents() {
    loaded_ = true;
    // Without a numberOfComponents hook there is one wheel; a negative count is taken as zero.
    const int components =
        dataSource.numberOfComponents ? std::max(0, dataSource.numberOfComponents(this)) : 1;
    // resize keeps the existing wheels, so their selections survive a reload.
    wheels_.resize(size_t(components));
    for (int c = 0; c < components; ++c) reloadComponent(c);
}

void PickerView::reloadComponent(int component) {
    if (component < 0 || component >= numberOfComponents()) return;
    Wheel &wheel = wheels_[size_t(component)];
    wheel.rows = dataSource.numberOfRows ? std::max(0, dataSource.numberOfRows(this, component)) : 0;
    // The wheel keeps its row where it can, else stops on the nearest one.
    wheel.selected = wheel.rows == 0 ? -1 : std::clamp(wheel.selected, 0, wheel.rows - 1);
    // The position follows the selection; -1 becomes 0.
    wheel.position = std::max(0, wheel.selected);
    update();
}

int PickerView::selectedRow(int component) const {
    return component >= 0 && component < numberOfComponents() ? wheels_[size_t(component)].selected : -1;
}

void PickerView::selectRow(int row, int component, bool) {
    loadIfNeeded();
    // numberOfRows gives 0 for a bad component, so this check also guards the indexing below.
    if (row < 0 || row >= numberOfRows(component)) return;
    Wheel &wheel = wheels_[size_t(component)];
    wheel.selected = row;
    wheel.position = row;
    update();
}

void PickerView::setShowsSelectionIndicator(bool shows) {
    showsSelectionIndicator_ = shows;
    update();
}

double PickerView::rowHeight(int component) const {
    // The delegate is asked again on every call, including each paint and each move.
    return delegate.rowHeight ? delegate.rowHeight(const_cast<PickerView *>(this), component)
                              : kDefaultRowHeight;
}

QRectF PickerView::rectForComponent(int component) const {
    const int count = numberOfComponents();
    if (component < 0 || component >= count) return {};
    auto *self = const_cast<PickerView *>(this);
    std::vector<double> widths(static_cast<size_t>(count));
    // E.g. a width of 300 with 3 wheels gives (300 - 10) / 3, about 96.7 each.
    const double equal = (bounds().width() - kComponentGap * (count - 1)) / count;
    for (int c = 0; c < count; ++c)
        widths[size_t(c)] = delegate.widthForComponent ? delegate.widthForComponent(self, c) : equal;
    double total = kComponentGap * (count - 1);
    for (double width : widths) total += width;
    // The wheels sit together in the middle.
    double x = (bounds().width() - total) / 2;
    // Each earlier wheel and its gap push this one right.
    for (int c = 0; c < component; ++c) x += widths[size_t(c)] + kComponentGap;
    return QRectF(x, 0, widths[size_t(component)], bounds().height());
}

QRectF PickerView::selectionBand(int component) const {
    const QRectF wheel = rectForComponent(component);
    const double height = rowHeight(component);
    // The band is one row high, centred vertically in the wheel.
    return QRectF(wheel.left(), wheel.center().y() - height / 2, wheel.width(), height);
}

int PickerView::componentAt(const QPointF &point) const {
    for (int c = 0; c < numberOfComponents(); ++c)
        if (rectForComponent(c).contains(point)) return c;
    return -1;
}

QString PickerView::title(int row, int component) {
    return delegate.titleForRow ? delegate.titleForRow(this, row, component) : QString();
}

void PickerView::settle(int component, int row) {
    Wheel &wheel = wheels_[size_t(component)];
    if (wheel.rows == 0) return;
    // Out-of-range rows, from a drag past an end or several wheel notches, stop at the first or
    // last row.
    row = std::clamp(row, 0, wheel.rows - 1);
    wheel.selected = row;
    wheel.position = row;
    update();
    // The state is updated first, so the delegate sees the new selection.
    if (delegate.didSelectRow) delegate.didSelectRow(this, row, component);
}

void PickerView::paintEvent(QPaintEvent *event) {
    View::paintEvent(event);
    loadIfNeeded();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font());
    const double centre = bounds().height() / 2;
    if (showsSelectionIndicator_ && numberOfComponents() > 0) {
        const QRectF first = selectionBand(0);
        const QRectF last = selectionBand(numberOfComponents() - 1);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kBandColor);
        // One band spans from the first wheel to the last, widened by 4 on each side.
        painter.drawRoundedRect(QRectF(first.topLeft(), last.bottomRight()).adjusted(-4, 0, 4, 0), 7, 7);
    }
    for (int c = 0; c < numberOfComponents(); ++c) {
        const Wheel &wheel = wheels_[size_t(c)];
        const QRectF area = rectForComponent(c);
        const double height = rowHeight(c);
        if (wheel.rows == 0 || height <= 0) continue;
        // The rows needed to fill half the height, plus one: height 200 with rows of 32 gives
        // ceil(100 / 32) + 1 = 5.
        const int reach = int(std::ceil(centre / height)) + 1;
        const int middle = int(std::lround(wheel.position));
        for (int row = std::max(0, middle - reach); row <= std::min(wheel.rows - 1, middle + reach); ++row) {
            const double distance = row - wheel.position;
            // E.g. position 2.4 puts row 3 at distance 0.6, its centre 19.2 below the middle with
            // 32-high rows.
            const QRectF rowRect(area.left(), centre + distance * height - height / 2, area.width(), height);
            QColor color(Qt::black);
            // Rows fade as they turn away from the middle band.
            color.setAlphaF(std::max(0.15, 1.0 - std::abs(distance) * 0.25));
            painter.setPen(color);
            painter.drawText(rowRect, Qt::AlignCenter, title(row, c));
        }
    }
}

void PickerView::mousePressEvent(QMouseEvent *event) {
    loadIfNeeded();
    // A non-left button or a press in a gap leaves no wheel to turn.
    turning_ = event->button() == Qt::LeftButton ? componentAt(event->position()) : -1;
    if (turning_ < 0 || numberOfRows(turning_) == 0) {
        turning_ = -1;
        // Ignored so that the press goes on to the parent.
        event->ignore();
        return;
    }
    dragged_ = false;
    pressPoint_ = event->position();
    // The drag is measured from this position, not added up move by move.
    pressPosition_ = wheels_[size_t(turning_)].position;
    event->accept();
}

void PickerView::mouseMoveEvent(QMouseEvent *event) {
    if (turning_ < 0) return;
    const double dy = event->position().y() - pressPoint_.y();
    // Until the slop is passed nothing turns, and the release counts as a tap.
    if (!dragged_ && std::abs(dy) < DragTracker::kTouchSlop) return;
    dragged_ = true;
    Wheel &wheel = wheels_[size_t(turning_)];
    // Dragging down shows earlier rows: from 3 with dy 80 and rows of 32, 3 - 2.5 = 0.5. The limit
    // lets the wheel go half a row past either end; settle clamps the rounded row back.
    wheel.position = std::clamp(pressPosition_ - dy / rowHeight(turning_), -0.5, wheel.rows - 0.5);
    update();
}

void PickerView::mouseReleaseEvent(QMouseEvent *event) {
    if (turning_ < 0) return;
    const int component = turning_;
    // Cleared before settle, so later moves do nothing until the next press.
    turning_ = -1;
    const Wheel &wheel = wheels_[size_t(component)];
    if (dragged_) {
        settle(component, int(std::lround(wheel.position)));
        return;
    }
    // A tap turns the wheel to the row tapped; a tap on the middle band changes nothing.
    const double rowsAway = (event->position().y() - bounds().height() / 2) / rowHeight(component);
    // E.g. a tap 40 below the centre with rows of 32 gives 1.25, rounded to 1: the row after the
    // selected one.
    const int row = wheel.selected + int(std::lround(rowsAway));
    if (row != wheel.selected && row >= 0 && row < wheel.rows) settle(component, row);
}

void PickerView::wheelEvent(QWheelEvent *event) {
    loadIfNeeded();
    const int component = componentAt(event->position());
    // Each 120 units is one notch; smaller deltas give 0 and are ignored. Turning up gives
    // positive notches and so earlier rows.
    const int notches = event->angleDelta().y() / 120;
    if (component < 0 || notches == 0 || numberOfRows(component) == 0) {
        event->ignore();
        return;
    }
    event->accept();
    // settle clamps a turn past either end.
    settle(component, wheels_[size_t(component)].selected - notches);
}

}  // namespace platform
