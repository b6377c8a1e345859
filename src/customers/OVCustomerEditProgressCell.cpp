/*
 * Lays out a progress row: the title on the left, a right-aligned count 50 wide and 15 from the
 * right edge, and a 6-high bar stretched between them. Configuring counts the finished step keys
 * in the row's content, and the static showCount turns the chosen and total counts into the bar
 * share and the count text without needing a cell.
 */
#include "customers/OVCustomerEditProgressCell.h"

#include "platform/ui/ConstraintMaker.h"
#include "uikit/UIColor+HLHexString.h"

using namespace Qt::StringLiterals;
using platform::ConstraintMaker;

OVCustomerEditProgressCell::OVCustomerEditProgressCell(Style style, const QString &reuseIdentifier)
    : OVCustomerEditBaseCell(style, reuseIdentifier) {
    progressLabel = makeValueLabel(15, Qt::black);
    progressLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ConstraintMaker::make(progressLabel)
        .right(contentView()->anchors().right, -15)
        .width(50)
        .height(25)
        .centerY(contentView()->anchors().centerY);
    progressView = new platform::ProgressView(contentView());
    styleProgressView(progressView);
    ConstraintMaker::make(progressView)
        .left(titleLabel->anchors().right, 5)
        .right(progressLabel->anchors().left)
        .height(6)
        .centerY(contentView()->anchors().centerY);
}

void OVCustomerEditProgressCell::configCustomerEditProgressCell(const OVCustomerEditCellModel &model,
                                                                qint64 totalCount) {
    showTitle(model, false);
    // Splitting an empty string gives one element, hence the check: "" counts 0, and "1,3,4"
    // counts 3.
    const qint64 chosen = model.contentS.isEmpty() ? 0 : model.contentS.split(u',').size();
    showCount(progressView, progressLabel, chosen, totalCount);
}

void OVCustomerEditProgressCell::styleProgressView(platform::ProgressView *bar) {
    bar->setProgressTintColor(colorWithHexString(u"FE6433"_s));
    bar->setTrackTintColor(QColor(222, 223, 225));
    bar->setProgress(0);
}

void OVCustomerEditProgressCell::showCount(platform::ProgressView *bar, platform::Label *count, qint64 chosen,
                                           qint64 total) {
    if (total < 1) {
        bar->setProgress(0);
        count->setText(u"%1/?"_s.arg(chosen));
        return;
    }
    // The bar is capped at full, so 7 of 5 shows 1.0 and "7/5", while 2 of 8 shows 0.25.
    bar->setProgress(chosen >= total ? 1.0 : double(chosen) / double(total));
    count->setText(u"%1/%2"_s.arg(chosen).arg(total));
}
