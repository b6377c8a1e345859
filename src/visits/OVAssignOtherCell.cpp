/*
 * Builds the sharing-list row: a grey name label and a 36-point delete button pinned 15 points
 * from the right. Tapping the button calls the cell's deleteHandle with the cell itself, and
 * configure fills the label from an entry.
 */
#include "visits/OVAssignOtherCell.h"

#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Label.h"
#include "uikit/UIColor+HLHexString.h"
#include "visits/OVAssignMember.h"
#include "visits/VisitResources.h"

using namespace Qt::StringLiterals;

const QString OVAssignOtherCell::kIdentifier = u"kOVAssignOtherCellIdentifier"_s;

OVAssignOtherCell::OVAssignOtherCell(Style style, const QString &reuseIdentifier)
    : platform::TableViewCell(style, reuseIdentifier) {
    setupViews();
}

void OVAssignOtherCell::setupViews() {
    loadVisitResources();
    setSelectionStyle(SelectionStyle::None);
    // Grey set at setup here, and set again by configure below.
    textLabel()->setTextColor(colorWithHexString(u"#999999"_s));

    deleteButton = new platform::Button(platform::Button::Type::Custom);
    deleteButton->setImage(platform::Image::named(u"icon_common_delete"_s));
    // The handler is read at tap time, so the one assigned last, for example on reuse, is the one
    // that runs. With no handler set, the tap does nothing.
    connect(deleteButton, &platform::Button::touchUpInside, this, [this] {
        if (deleteHandle) deleteHandle(this);
    });
    contentView()->addSubview(deleteButton);
    platform::ConstraintMaker::make(deleteButton)
        .right(contentView()->anchors().right, -15)
        .centerY(contentView()->anchors().centerY)
        .size({36, 36});
}

void OVAssignOtherCell::configure(const OVAssignMember &member) {
    textLabel()->setText(member.mermberName);
    // Reapplied on each configure, so the row shows grey whatever colour the label held before.
    textLabel()->setTextColor(colorWithHexString(u"#999999"_s));
}
