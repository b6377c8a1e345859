/*
 * Builds the "参加" form as a column: three fixed 50-point rows, the optional bus-line row, then the
 * note 15 points below. It reports its own height from those pieces. setupViews hangs each row's
 * top from the previous row's bottom. updateBusLineDisplay and placeBusLineAndNote remake the last
 * two pieces whenever the bus row is shown or hidden. The note's size changes are passed up as
 * this view's own.
 */
#include "visits/OVVisitAttendView.h"

#include "platform/ui/ConstraintMaker.h"
#include "visits/OVVisitNoteView.h"
#include "visits/OVVisitOptionView.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace {

constexpr double kTop = 8;
constexpr double kRowHeight = 50;
constexpr double kGap = 15;

}  // namespace

OVVisitAttendView::OVVisitAttendView(QWidget *parent) : platform::View(parent) {
    setupViews();
}

// Adds a titled row across the full width at a fixed 50-point height, its top hung from the given
// anchor and offset.
OVVisitOptionView *OVVisitAttendView::addRow(const QString &title, const platform::Anchor &top,
                                             double topOffset) {
    auto *row = new OVVisitOptionView();
    row->setTitle(title);
    addSubview(row);
    platform::ConstraintMaker::make(row)
        .top(top, topOffset)
        .left(anchors().left)
        .right(anchors().right)
        .height(kRowHeight);
    return row;
}

void OVVisitAttendView::setupViews() {
    attendTimeView = addRow(u"参加时间"_s, anchors().top, kTop);
    attendCountView = addRow(u"参加人数"_s, attendTimeView->anchors().bottom, 0);
    trafficView = addRow(u"交通方式"_s, attendCountView->anchors().bottom, 0);
    busLineView = addRow(u"大把路线"_s, trafficView->anchors().bottom, 0);
    // Starts hidden, so placeBusLineAndNote gives it zero height until the transport is the bus.
    busLineView->setHidden(true);
    noteView = new OVVisitNoteView();
    addSubview(noteView);
    placeBusLineAndNote();
    // The SMS text resizes the note, and so this form.
    connect(noteView, &platform::View::intrinsicContentSizeInvalidated, this,
            &platform::View::invalidateIntrinsicContentSize);
}

void OVVisitAttendView::updateBusLineDisplay(bool show) {
    busLineView->setHidden(!show);
    placeBusLineAndNote();
    invalidateIntrinsicContentSize();
}

// Siblings are placed in the order their constraints were made, so the note is placed again after
// the bus-line row it hangs under.
void OVVisitAttendView::placeBusLineAndNote() {
    platform::ConstraintMaker::remake(busLineView)
        .top(trafficView->anchors().bottom)
        .left(anchors().left)
        .right(anchors().right)
        .height(busLineHeight());
    platform::ConstraintMaker::remake(noteView)
        .top(busLineView->anchors().bottom, kGap)
        .left(anchors().left)
        .right(anchors().right);
}

void OVVisitAttendView::resetDataDisplay() {
    for (OVVisitOptionView *row :
         {attendTimeView.data(), attendCountView.data(), trafficView.data(), busLineView.data()})
        row->setOptionTitle(QString());
    noteView->resetDataDisplay();
}

double OVVisitAttendView::busLineHeight() const {
    // Zero when hidden, so the note moves up by a whole row instead of leaving a gap.
    return busLineView->isHidden() ? 0 : kRowHeight;
}

QSizeF OVVisitAttendView::intrinsicContentSize() const {
    // Only the height is reported, measured at the current frame width with no height limit.
    return {-1, sizeThatFits(QSizeF(frame().width(), std::numeric_limits<double>::max())).height()};
}

QSizeF OVVisitAttendView::sizeThatFits(const QSizeF &size) const {
    // Stacks the fixed parts on the note's own height: with the bus row hidden, 8 + 150 + 0 + 15 +
    // note + 15 = 188 points plus the note; with it shown, 238 plus the note.
    return {size.width(),
            kTop + 3 * kRowHeight + busLineHeight() + kGap + noteView->sizeThatFits(size).height() + kGap};
}
