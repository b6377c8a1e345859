/*
 * Lays out one verification record as a white rounded card inset inside a transparent cell, with
 * five labels pinned by fixed heights and offsets. The constructor builds the card once through
 * commonInit. configList then fills the labels for each item: type 3 hides the amount and its
 * line, type 2 shows the returned money and its payout way, and other types show a coupon value
 * with its spending threshold.
 */
#include "welfare/HLWelfareCheckRecordCell.h"

#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "uikit/HLDateHelper.h"
#include "uikit/UIColor+Theme.h"

using namespace Qt::StringLiterals;
using platform::ConstraintMaker;

namespace {

// Creates a label as a child of the card with the given font and colour; positioning is left to
// the caller.
platform::Label *labelIn(platform::View *card, const QFont &font, const QColor &color) {
    auto *label = new platform::Label(card);
    label->setFont(font);
    label->setTextColor(color);
    return label;
}

}  // namespace

HLWelfareCheckRecordCell::HLWelfareCheckRecordCell(Style style, const QString &reuseIdentifier)
    : platform::TableViewCell(style, reuseIdentifier) {
    commonInit();
}

void HLWelfareCheckRecordCell::commonInit() {
    setBackgroundColor(Qt::transparent);
    contentView()->setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);

    auto *card = new platform::View(contentView());
    card->setBackgroundColor(Qt::white);
    card->setCornerRadius(10);
    card->setClipsToBounds(true);
    // Insets the card 10 from the sides and 5 from the top and bottom, so neighbouring cards have
    // a 10-point gap.
    ConstraintMaker::make(card).edges(contentView()->anchors(), QMarginsF(10, 5, 10, 5));
    infoContainerView = card;

    titleLabel = labelIn(card, platform::Font::boldSystem(16), textBlackColor());
    ConstraintMaker::make(titleLabel).top(card->anchors().top, 18).left(card->anchors().left, 16).height(20);
    amountLabel = labelIn(card, platform::Font::boldSystem(19), textBlackColor());
    amountLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The amount is vertically centred on the title and right-aligned, so its width follows the
    // text.
    ConstraintMaker::make(amountLabel)
        .centerY(titleLabel->anchors().centerY)
        .right(card->anchors().right, -16)
        .height(22);
    subTitleLabel = labelIn(card, platform::Font::system(14), textBlackColor());
    ConstraintMaker::make(subTitleLabel)
        .top(titleLabel->anchors().bottom, 5)
        .left(card->anchors().left, 16)
        .height(18);
    pathLabel = labelIn(card, platform::Font::system(12), textDarkGrayColor());
    pathLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The amount's line sits 4 below the amount, on the right edge.
    ConstraintMaker::make(pathLabel)
        .top(amountLabel->anchors().bottom, 4)
        .right(card->anchors().right, -16)
        .height(16);
    dateLabel = labelIn(card, platform::Font::system(12), textDarkGrayColor());
    ConstraintMaker::make(dateLabel)
        .top(subTitleLabel->anchors().bottom, 7)
        .left(card->anchors().left, 16)
        .height(14);
}

void HLWelfareCheckRecordCell::configList(const HLWelfareCheckRecordItem &item) {
    // Shows the type name followed by the phone number in parentheses.
    titleLabel->setText(u"%1(%2)"_s.arg(item.type_name, item.mobile));
    subTitleLabel->setText(item.title);
    dateLabel->setText(HLDateHelper::commonDisplayTime(QJsonValue(item.add_time), true));

    const bool gift = item.type == 3;
    // Both labels are hidden or shown on every call, so a reused cell that last showed type 3
    // becomes visible again.
    amountLabel->setHidden(gift);
    pathLabel->setHidden(gift);
    if (gift) return;
    if (item.type == 2) {
        amountLabel->setText(item.back_money);
        pathLabel->setText(item.back_type_name);
    } else {
        amountLabel->setText(item.coupon_money);
        // A threshold above 0, for example "100", gives the spend-at-least text with that number.
        // Zero or text that toFloat cannot read gives the no-threshold text.
        pathLabel->setText(item.full_money.toFloat() > 0 ? u"满%1元可用"_s.arg(item.full_money)
                                                         : u"无门槛"_s);
    }
}
