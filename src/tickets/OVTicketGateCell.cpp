/*
 * A gate-chooser cell whose gate name, centred and filling the content view, sits on a white card
 * that turns light grey while the cell is selected.
 */
#include "tickets/OVTicketGateCell.h"

#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "uikit/UIColor+HLHexString.h"
#include "uikit/UIView+XXKit.h"

using namespace Qt::StringLiterals;

OVTicketGateCell::OVTicketGateCell(const QString &reuseIdentifier)
    : platform::CollectionViewCell(reuseIdentifier) {
    addCornerWithCornerRadius(this, 4, Qt::lightGray);
    setBackgroundColor(Qt::white);

    titleLabel = new platform::Label();
    titleLabel->setTextAlignment(Qt::AlignCenter);
    titleLabel->setTextColor(colorWithHexString(u"#2a2a2a"_s));
    titleLabel->setFont(platform::Font::system(15));
    contentView()->addSubview(titleLabel);
    // The label is pinned to every edge of the content view, so the whole cell is the label's
    // area.
    platform::ConstraintMaker::make(titleLabel).edges(contentView()->anchors());
}

void OVTicketGateCell::configEntranceItem(const OVTicketEntrance &entrance) {
    titleLabel->setText(entrance.name);
}

// The base setter runs first so the cell's selected state is stored, and then the colour follows
// it; deselecting restores white.
void OVTicketGateCell::setSelected(bool selected) {
    platform::CollectionViewCell::setSelected(selected);
    setBackgroundColor(selected ? colorWithHexString(u"#f1f1f1"_s) : QColor(Qt::white));
}
