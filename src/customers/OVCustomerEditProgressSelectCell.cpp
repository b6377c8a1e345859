/*
 * Shows one decoration step as a 10-point radio mark, 22 in from the left, followed by a grey
 * "key、text" title. The row does not highlight when tapped, and configuring it only swaps the mark
 * image and the title text.
 */
#include "customers/OVCustomerEditProgressSelectCell.h"

#include "platform/foundation/Json.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"

using namespace Qt::StringLiterals;
using platform::ConstraintMaker;

OVCustomerEditProgressSelectCell::OVCustomerEditProgressSelectCell(Style style,
                                                                   const QString &reuseIdentifier)
    : platform::TableViewCell(style, reuseIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    stateView = new platform::ImageView(contentView());
    ConstraintMaker::make(stateView)
        .left(contentView()->anchors().left, 22)
        .centerY(contentView()->anchors().centerY)
        .width(10)
        .height(10);
    titleLabel = new platform::Label(contentView());
    titleLabel->setTextColor(QColor(128, 128, 128));
    titleLabel->setFont(platform::Font::system(15));
    ConstraintMaker::make(titleLabel)
        .left(stateView->anchors().right, 6)
        .right(contentView()->anchors().right, -15)
        .centerY(contentView()->anchors().centerY)
        .height(25);
}

void OVCustomerEditProgressSelectCell::configProgressSelectCell(const QJsonObject &step, bool isSelect) {
    stateView->setImage(platform::Image::named(isSelect ? u"OV_radio_selected"_s : u"OV_radio"_s));
    const QString key = stepKey(step);
    // The text is read under the step's own key, so {"3": "Plumbing"} shows "3、Plumbing".
    titleLabel->setText(u"%1、%2"_s.arg(key, platform::textValue(step.value(key))));
}

QString OVCustomerEditProgressSelectCell::stepKey(const QJsonObject &step) {
    // QJsonObject keeps its keys sorted, so an object with more than one member yields its
    // alphabetically first key.
    return step.isEmpty() ? QString() : step.constBegin().key();
}
