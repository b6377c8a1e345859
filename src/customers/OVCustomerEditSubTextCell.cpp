/*
 * Draws a maintenance row whose value has a smaller grey second line below it, filled from a cell
 * model's contentS and subContentS.
 */
#include "customers/OVCustomerEditSubTextCell.h"

#include "platform/ui/ConstraintMaker.h"

using platform::ConstraintMaker;

OVCustomerEditSubTextCell::OVCustomerEditSubTextCell(Style style, const QString &reuseIdentifier)
    : OVCustomerEditBaseCell(style, reuseIdentifier) {
    setAccessoryType(AccessoryType::DisclosureIndicator);
    contentLabel = makeValueLabel(15, Qt::black);
    subContentLabel = makeValueLabel(13, QColor(128, 128, 128));
    placeValueViews();
}

void OVCustomerEditSubTextCell::placeValueViews() {
    // Does nothing until both labels exist; remake replaces earlier constraints, so repeated calls
    // never stack them.
    if (!contentLabel || !subContentLabel) return;
    ConstraintMaker::remake(contentLabel)
        .left(titleLabel->anchors().right, 5)
        .right(contentView()->anchors().right, -15)
        .top(contentView()->anchors().top, 2)
        .height(20);
    // Two 20-high lines, 2 from the top and 2 from the bottom: in a 45-high row that leaves 1
    // point between them.
    ConstraintMaker::remake(subContentLabel)
        .left(titleLabel->anchors().right, 5)
        .right(contentView()->anchors().right, -15)
        .bottom(contentView()->anchors().bottom, -2)
        .height(20);
}

void OVCustomerEditSubTextCell::configCustomerEditSubTextCell(const OVCustomerEditCellModel &model) {
    showTitle(model, true);
    contentLabel->setText(model.contentS);
    subContentLabel->setText(model.subContentS);
}
