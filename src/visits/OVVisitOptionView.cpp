/*
 * Builds one choice row: a title at its natural width on the left and, filling the rest, a
 * 35-point bordered box with the chosen option's text and an arrow. A tap on the box runs
 * optionTapHandle with this row. The survey controller sets the text from its action sheet. Every
 * set emits optionTitleChanged with the new and old text.
 */
#include "visits/OVVisitOptionView.h"

#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "uikit/UIColor+HLHexString.h"
#include "visits/VisitResources.h"

using namespace Qt::StringLiterals;

OVVisitOptionView::OVVisitOptionView(QWidget *parent) : platform::View(parent) {
    setupViews();
}

void OVVisitOptionView::setupViews() {
    // Runs before the arrow's image is looked up by name below.
    loadVisitResources();
    titleLabel = new platform::Label();
    titleLabel->setFont(platform::Font::system(15));
    titleLabel->setTextColor(colorWithHexString(u"#333333"_s));
    addSubview(titleLabel);
    // Natural width: the title never stretches, the box takes the rest.
    platform::ConstraintMaker::make(titleLabel).left(anchors().left, 15).centerY(anchors().centerY);

    optionBox = new platform::View();
    optionBox->setCornerRadius(4);
    optionBox->setBorderWidth(0.5);
    optionBox->setBorderColor(colorWithHexString(u"#CFCFCF"_s));
    // Clipping keeps the option text inside the rounded border.
    optionBox->setClipsToBounds(true);
    addSubview(optionBox);
    platform::ConstraintMaker::make(optionBox)
        .left(titleLabel->anchors().right, 15)
        .right(anchors().right, -15)
        .centerY(anchors().centerY)
        .height(35);
    optionBox->addTapHandler([this] { optionTaped(); });

    auto *arrow = new platform::ImageView(platform::Image::named(u"OV_MyCustomer_Arrow_Normal"_s));
    arrow->setContentMode(platform::ContentMode::ScaleAspectFit);
    optionBox->addSubview(arrow);
    // Sits 8 points in from the box's right edge, 12 points wide and as tall as the box, with the
    // image fitted inside.
    platform::ConstraintMaker::make(arrow)
        .right(optionBox->anchors().right, -8)
        .centerY(optionBox->anchors().centerY)
        .width(12)
        .height(optionBox->anchors().height);

    optionLabel = new platform::Label();
    optionLabel->setFont(platform::Font::system(14));
    optionLabel->setTextColor(colorWithHexString(u"#666666"_s));
    optionBox->addSubview(optionLabel);
    // The option text runs from 8 points inside the box to 1 point short of the arrow, so a long
    // option never covers it.
    platform::ConstraintMaker::make(optionLabel)
        .left(optionBox->anchors().left, 8)
        .right(arrow->anchors().left, -1)
        .top(optionBox->anchors().top)
        .bottom(optionBox->anchors().bottom);
}

QString OVVisitOptionView::title() const {
    return titleLabel->text();
}

void OVVisitOptionView::setTitle(const QString &title) {
    titleLabel->setText(title);
}

QString OVVisitOptionView::optionTitle() const {
    return optionLabel->text();
}

void OVVisitOptionView::setOptionTitle(const QString &optionTitle) {
    // The old text is read first so the signal can carry both texts.
    const QString old = optionLabel->text();
    optionLabel->setText(optionTitle);
    Q_EMIT optionTitleChanged(optionLabel->text(), old);
}

void OVVisitOptionView::optionTaped() {
    // Without a handler, a tap does nothing.
    if (optionTapHandle) optionTapHandle(this);
}
