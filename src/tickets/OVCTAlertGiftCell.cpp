/*
 * Lays out a non-selectable row: an 8-point red dot 20 points in, then a grey 15-point title 5
 * points after it and up to 10 points from the right. Both are vertically centred, and
 * configAlertGiftCell only sets the title text.
 */
#include "tickets/OVCTAlertGiftCell.h"

#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "uikit/UIColor+Theme.h"

using platform::ConstraintMaker;

OVCTAlertGiftCell::OVCTAlertGiftCell(Style style, const QString &reuseIdentifier)
    : platform::TableViewCell(style, reuseIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    platform::View *content = contentView();
    redPointView = new platform::View(QRectF(0, 0, 8, 8), content);
    redPointView->setBackgroundColor(redPointColor());
    // A radius of half the 8-point side makes the dot a circle.
    redPointView->setCornerRadius(4);
    ConstraintMaker::make(redPointView)
        .left(content->anchors().left, 20)
        .centerY(content->anchors().centerY)
        .size({8, 8});

    titleLabel = new platform::Label(content);
    titleLabel->setTextColor(QColor(128, 128, 128));
    titleLabel->setFont(platform::Font::system(15));
    ConstraintMaker::make(titleLabel)
        .left(redPointView->anchors().right, 5)
        .right(content->anchors().right, -10)
        .height(25)
        .centerY(content->anchors().centerY);
}

void OVCTAlertGiftCell::configAlertGiftCell(const QString &text) {
    titleLabel->setText(text);
}
