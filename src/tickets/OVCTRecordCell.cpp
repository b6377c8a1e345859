/*
 * Lays out one check-history row with three 13-point labels: a green count at the left, a red
 * refund note right after it, and the date right-aligned at the right edge.
 * configCTRecordCellWithModel fills all three from a history model and the row's index.
 */
#include "tickets/OVCTRecordCell.h"

#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "uikit/OVDateHelper.h"
#include "uikit/UIColor+HLHexString.h"

using platform::ConstraintMaker;
using namespace Qt::StringLiterals;

namespace {

// Shared maker for the row's three labels; only their colours differ.
platform::Label *label(const QColor &color, QWidget *parent) {
    auto *l = new platform::Label(parent);
    l->setTextColor(color);
    l->setFont(platform::Font::system(13));
    return l;
}

}  // namespace

OVCTRecordCell::OVCTRecordCell(Style style, const QString &reuseIdentifier)
    : platform::TableViewCell(style, reuseIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    platform::View *content = contentView();
    ctCountLabel = label(colorWithHexString(u"51C579"_s), content);
    ConstraintMaker::make(ctCountLabel).left(content->anchors().left, 12).centerY(content->anchors().centerY);
    refundTipLabel = label(Qt::red, content);
    ConstraintMaker::make(refundTipLabel)
        .left(ctCountLabel->anchors().right, 4)
        .centerY(content->anchors().centerY);
    ctDateLabel = label(Qt::black, content);
    ctDateLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ConstraintMaker::make(ctDateLabel)
        .right(content->anchors().right, -12)
        .centerY(content->anchors().centerY);
}

void OVCTRecordCell::configCTRecordCellWithModel(const OVCheckTicketHistoryModel &model, qint64 index) {
    // The passed index is shown as given; for example, 3 gives "[已检3次]".
    ctCountLabel->setText(u"[已检%1次]"_s.arg(index));
    refundTipLabel->setText(model.refund_deposit_note);
    // An empty note hides its label, so no blank red label sits after the count.
    refundTipLabel->setHidden(model.refund_deposit_note.isEmpty());
    // The date text comes from the timestamp in c_time, formatted by the date helper.
    ctDateLabel->setText(OVDateHelper::helperForcalculateDateWithTimestamp(model.c_time, 0));
}
