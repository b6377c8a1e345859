/*
 * Lays out one paid-out balance row: the phone above the time at the left, and the amount centred
 * vertically at the right. configRecordItem fills every label on each call, so a reused cell shows
 * only its current record.
 */
#include "tickets/OVTurnCashRecordCell.h"

#include "platform/ui/AttributedString.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "uikit/OVDateHelper.h"
#include "uikit/UIColor+HLHexString.h"

#include <QJsonValue>

using platform::ConstraintMaker;
using namespace Qt::StringLiterals;

OVTurnCashRecordCell::OVTurnCashRecordCell(Style style, const QString &reuseIdentifier)
    : platform::TableViewCell(style, reuseIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    platform::View *content = contentView();

    phoneLabel = new platform::Label(content);
    phoneLabel->setFont(platform::Font::system(17));
    phoneLabel->setTextColor(Qt::black);
    // The Chinese face's lines are taller than the 15 + 7 points of spacing allow in a 65-point row: the
    // two lines sit closer, so the time keeps clear of the separator.
    ConstraintMaker::make(phoneLabel).top(content->anchors().top, 11).left(content->anchors().left, 20);

    timeLabel = new platform::Label(content);
    timeLabel->setFont(platform::Font::system(13));
    timeLabel->setTextColor(colorWithHexString(u"#999999"_s));
    ConstraintMaker::make(timeLabel).top(phoneLabel->anchors().bottom, 4).left(content->anchors().left, 20);

    moneyLabel = new platform::Label(content);
    moneyLabel->setFont(platform::Font::system(17));
    moneyLabel->setTextColor(Qt::black);
    ConstraintMaker::make(moneyLabel)
        .right(content->anchors().right, -20)
        .centerY(content->anchors().centerY);
}

void OVTurnCashRecordCell::configRecordItem(const OVTurnCashRecordItem &item) {
    phoneLabel->setText(item.mobile);
    // createTime is wrapped in a QJsonValue, since that is the form the date helper takes.
    timeLabel->setText(OVDateHelper::helperForcalculateDateWithTimestamp(QJsonValue(item.createTime), 0));
    platform::AttributedString amount(u"¥"_s + item.ticketPrice);
    platform::TextAttributes sign;
    sign.font = platform::Font::boldSystem(12);
    // Only the first character, the ¥ sign, gets the bold 12-point font; the rest keeps the
    // label's 17-point face. A ticketPrice of "30" shows as "¥30" with a smaller sign.
    amount.addAttributes(0, 1, sign);
    moneyLabel->setAttributedText(amount);
}
