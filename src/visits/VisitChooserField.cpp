/*
 * Builds the chooser field: a grey 1-point border with 5-point corners, and the arrow image in a
 * right view set to show at all times.
 */
#include "visits/VisitChooserField.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/TextField.h"
#include "uikit/UIColor+HLHexString.h"

using namespace Qt::StringLiterals;

platform::TextField *visitChooserField() {
    auto *field = new platform::TextField();
    field->setBorderWidth(1);
    field->setBorderColor(colorWithHexString(u"#CCCCCC"_s));
    field->setCornerRadius(5);
    const platform::Image arrow = platform::Image::named(u"OV_MyCustomer_Arrow_Normal"_s);
    auto *box = new platform::ImageView(arrow);
    box->setContentMode(platform::ContentMode::Center);
    // The box is 15 points wider than the arrow and centres it, so a 10-point arrow gets a
    // 25-point box with 7.5 points on each side.
    box->setFrame(QRectF(0, 0, arrow.size().width() + 15, arrow.size().height()));
    field->setRightView(box, platform::ViewMode::Always);
    return field;
}
