/*
 * Lays out and fills a one-line maintenance row: a 15-point black value label placed to the right
 * of the base cell's title.
 */
#include "customers/OVCustomerEditTextCell.h"

#include "platform/ui/ConstraintMaker.h"

using platform::ConstraintMaker;

OVCustomerEditTextCell::OVCustomerEditTextCell(Style style, const QString &reuseIdentifier)
    : OVCustomerEditBaseCell(style, reuseIdentifier) {
    // The read-only phone row carries the mark too.
    setAccessoryType(AccessoryType::DisclosureIndicator);
    contentLabel = makeValueLabel(15, Qt::black);
    placeValueViews();
}

void OVCustomerEditTextCell::placeValueViews() {
    // Skips until the label exists. Centred at 25 high, the label leaves 10 above and 10 below in
    // a 45-high row.
    if (!contentLabel) return;
    ConstraintMaker::remake(contentLabel)
        .left(titleLabel->anchors().right, 5)
        .right(contentView()->anchors().right, -15)
        .height(25)
        .centerY(contentView()->anchors().centerY);
}

void OVCustomerEditTextCell::configCustomerEditTextCell(const OVCustomerEditCellModel &model) {
    showTitle(model, true);
    contentLabel->setText(model.contentS);
}
