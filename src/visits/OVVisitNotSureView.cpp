/*
 * Builds the "不确定" form: one reason row preset to "未接听" above the note. Its reported height is
 * made from the row, the gaps and the note's own height. The controller fills in the row's tap
 * handler. Resetting returns the row to the default reason rather than leaving it empty.
 */
#include "visits/OVVisitNotSureView.h"

#include "platform/ui/ConstraintMaker.h"
#include "visits/OVVisitNoteView.h"
#include "visits/OVVisitOptionView.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace {

constexpr double kTop = 8;
constexpr double kRowHeight = 50;
constexpr double kGap = 15;

// One function-local static serves both as the initial choice and as the reset value, so the two
// cannot drift apart.
const QString &defaultReason() {
    static const QString reason = u"未接听"_s;
    return reason;
}

}  // namespace

OVVisitNotSureView::OVVisitNotSureView(QWidget *parent) : platform::View(parent) {
    setupViews();
}

void OVVisitNotSureView::setupViews() {
    reasonOptionView = new OVVisitOptionView();
    reasonOptionView->setTitle(u"回访结果"_s);
    reasonOptionView->setOptionTitle(defaultReason());
    addSubview(reasonOptionView);
    platform::ConstraintMaker::make(reasonOptionView)
        .top(anchors().top, kTop)
        .left(anchors().left)
        .right(anchors().right)
        .height(kRowHeight);

    noteView = new OVVisitNoteView();
    addSubview(noteView);
    platform::ConstraintMaker::make(noteView)
        .top(reasonOptionView->anchors().bottom, kGap)
        .left(anchors().left)
        .right(anchors().right);
    // The SMS text resizes the note, and so this form.
    connect(noteView, &platform::View::intrinsicContentSizeInvalidated, this,
            &platform::View::invalidateIntrinsicContentSize);
}

void OVVisitNotSureView::resetDataDisplay() {
    reasonOptionView->setOptionTitle(defaultReason());
    noteView->resetDataDisplay();
}

QSizeF OVVisitNotSureView::intrinsicContentSize() const {
    return {-1, sizeThatFits(QSizeF(frame().width(), std::numeric_limits<double>::max())).height()};
}

QSizeF OVVisitNotSureView::sizeThatFits(const QSizeF &size) const {
    // 8 + 50 + 15 + note + 15, that is 88 points plus the note's height.
    return {size.width(), kTop + kRowHeight + kGap + noteView->sizeThatFits(size).height() + kGap};
}
