/*
 * Lays out a sale-record row: buyer name and phone on top, the pay type under it, both at the
 * left, and the price centred vertically at the right. configList fills all three labels, so a
 * reused cell keeps none of its earlier record.
 */
#include "tickets/OVTicketSaleRecordListCell.h"

#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "uikit/UIColor+Theme.h"

using namespace Qt::StringLiterals;

OVTicketSaleRecordListCell::OVTicketSaleRecordListCell(Style style, const QString &reuseIdentifier)
    : platform::TableViewCell(style, reuseIdentifier) {
    // Rows are display-only; the list controller also turns off selection on the table.
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Qt::white);
    platform::View *content = contentView();

    nameLabel = new platform::Label;
    nameLabel->setFont(platform::Font::boldSystem(16));
    nameLabel->setTextColor(textBlackColor());
    content->addSubview(nameLabel);
    platform::ConstraintMaker::make(nameLabel)
        .top(content->anchors().top, 18)
        .left(content->anchors().left, 16)
        .height(21);

    payTypeLabel = new platform::Label;
    payTypeLabel->setFont(platform::Font::system(14));
    payTypeLabel->setTextColor(textDarkGrayColor());
    content->addSubview(payTypeLabel);
    platform::ConstraintMaker::make(payTypeLabel)
        .top(nameLabel->anchors().bottom, 5)
        .left(content->anchors().left, 16)
        .height(18);

    priceLabel = new platform::Label;
    priceLabel->setFont(platform::Font::boldSystem(16));
    priceLabel->setTextColor(textBlackColor());
    content->addSubview(priceLabel);
    platform::ConstraintMaker::make(priceLabel)
        .right(content->anchors().right, -16)
        .centerY(content->anchors().centerY);
}

// The name reads "name(phone)". A pay_type of exactly 1 reads as cash, and every other value, 0
// included, reads as online. A price of "25" is shown as "¥25".
void OVTicketSaleRecordListCell::configList(const OVTicketSaleRecordItem &item) {
    nameLabel->setText(u"%1(%2)"_s.arg(item.contacts_name, item.phone));
    payTypeLabel->setText(item.pay_type == 1 ? u"现金收款"_s : u"在线收款"_s);
    priceLabel->setText(u"¥%1"_s.arg(item.price));
}
