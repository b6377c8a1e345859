/*
 * Lays out one fair row of the drop-down, with the name at the left and a check icon at the right.
 * configActivityCell sets the text, its colour and the icon's visibility on every call, so a
 * reused cell never keeps the previous fair's selection.
 */
#include "tickets/OVTurnCashActivityCell.h"

#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tickets/TicketResources.h"

using platform::ConstraintMaker;
using namespace Qt::StringLiterals;

OVTurnCashActivityCell::OVTurnCashActivityCell(Style style, const QString &reuseIdentifier)
    : platform::TableViewCell(style, reuseIdentifier) {
    // Runs before the check icon is looked up by name.
    loadTicketResources();
    setBackgroundColor(Qt::white);
    platform::View *content = contentView();

    checkView = new platform::ImageView(platform::Image::named(u"icon_turntocash_check_normal"_s), content);
    ConstraintMaker::make(checkView)
        .right(content->anchors().right, -20)
        .centerY(content->anchors().centerY)
        .size({15, 10});

    nameLabel = new platform::Label(content);
    nameLabel->setFont(platform::Font::system(15));
    // The name stops 10 points short of the check icon, which sits 20 points in from the right
    // edge.
    ConstraintMaker::make(nameLabel)
        .left(content->anchors().left, 20)
        .right(checkView->anchors().left, -10)
        .centerY(content->anchors().centerY);
}

void OVTurnCashActivityCell::configActivityCell(const OVActivityListModel &fair, bool isSelected) {
    nameLabel->setText(fair.fair_name);
    nameLabel->setTextColor(isSelected ? QColor(24, 180, 237) : QColor(Qt::black));
    checkView->setHidden(!isSelected);
}
