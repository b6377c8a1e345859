/*
 * Lays out a non-attending homeowner's row. The call button is fixed to the right edge. Name,
 * number and ticket sit in a row just above the vertical centre, and the address sits just below
 * it. configForCustomer only sets text. A tap on the button runs whatever phonecallHandle the
 * owner stored, so a reused cell calls the number it was last given.
 */
#include "visits/OVUnAttendCell.h"

#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "uikit/UIColor+HLHexString.h"

using namespace Qt::StringLiterals;

OVUnAttendCell::OVUnAttendCell(Style style, const QString &reuseIdentifier)
    : platform::TableViewCell(style, reuseIdentifier) {
    platform::View *content = contentView();
    // Every label uses the 12-point system font and is added to the content view before it is
    // constrained against it.
    const auto makeLabel = [content](const QString &hex) {
        auto *label = new platform::Label();
        label->setFont(platform::Font::system(12));
        label->setTextColor(colorWithHexString(hex));
        content->addSubview(label);
        return label;
    };
    callButton = new platform::Button(platform::Button::Type::System);
    callButton->setBackgroundColor(colorWithHexString(u"#18B4ED"_s));
    callButton->setCornerRadius(20);
    callButton->setImage(platform::Image::named(u"icon_common_phoneCall"_s));
    // Does nothing while no handler has been set.
    connect(callButton, &platform::Button::touchUpInside, this, [this] {
        if (phonecallHandle) phonecallHandle();
    });
    content->addSubview(callButton);
    platform::ConstraintMaker::make(callButton)
        .right(content->anchors().right, -15)
        .centerY(content->anchors().centerY)
        .width(40)
        .height(40);

    // The name's bottom sits 2 above the centre and the address's top 2 below it, so the two lines
    // meet at the row's middle.
    nameLabel = makeLabel(u"#2a2a2a"_s);
    platform::ConstraintMaker::make(nameLabel)
        .left(content->anchors().left, 15)
        .bottom(content->anchors().centerY, -2);
    phoneLabel = makeLabel(u"#2a2a2a"_s);
    platform::ConstraintMaker::make(phoneLabel)
        .left(nameLabel->anchors().right, 20)
        .centerY(nameLabel->anchors().centerY);
    ticketLabel = makeLabel(u"#2a2a2a"_s);
    platform::ConstraintMaker::make(ticketLabel)
        .left(phoneLabel->anchors().right, 20)
        .centerY(nameLabel->anchors().centerY);
    // The address stops 8 before the call button so long text does not run under it.
    addressLabel = makeLabel(u"#404040"_s);
    platform::ConstraintMaker::make(addressLabel)
        .left(content->anchors().left, 15)
        .top(content->anchors().centerY, 2)
        .right(callButton->anchors().left, -8);
}

void OVUnAttendCell::configForCustomer(const OVCustomerModel &customer) {
    nameLabel->setText(customer.contacts_name);
    phoneLabel->setText(customer.contacts_mobile());
    ticketLabel->setText(customer.ticket_num);
    addressLabel->setText(customer.ticket_address);
}
