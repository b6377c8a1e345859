/*
 * Lays out the three answer buttons side by side at equal widths, with a hairline along the bottom
 * and a 60 × 1 indicator under the chosen button. A tap on an unselected button slides the
 * indicator with an animated layout. The selected state moves once the slide ends. Meanwhile the
 * button's tag is stored in currentIndex and toggleHandle is called at once.
 */
#include "visits/OVVisitResultToggleView.h"

#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "uikit/UIColor+HLHexString.h"

using namespace Qt::StringLiterals;

namespace {

constexpr double kEdge = 5;
constexpr double kSpacing = 20;
constexpr double kSlide = 0.4;

}  // namespace

OVVisitResultToggleView::OVVisitResultToggleView(QWidget *parent) : platform::View(parent) {
    setupViews();
}

void OVVisitResultToggleView::setupViews() {
    const QStringList titles = {u"参加"_s, u"不参加"_s, u"不确定"_s};
    const double count = double(titles.size());
    platform::Button *previous = nullptr;
    for (int index = 0; index < titles.size(); ++index) {
        auto *button = new platform::Button(platform::Button::Type::Custom);
        button->setTag(index);
        button->setTitle(titles[index]);
        button->setTitleColor(colorWithHexString(u"#333333"_s));
        button->setTitleColor(colorWithHexString(u"#18B4ED"_s), platform::Button::Selected);
        button->titleLabel()->setFont(platform::Font::system(15));
        // currentIndex is read only here at construction, so a value set later moves neither the
        // highlight nor the indicator.
        button->setSelected(index == currentIndex);
        connect(button, &platform::Button::touchUpInside, this,
                [this, button] { typeButtonClicked(button); });
        addSubview(button);
        // Equal widths across the view, kSpacing apart and kEdge from either side.
        platform::ConstraintMaker::make(button)
            .left(previous ? previous->anchors().right : anchors().left, previous ? kSpacing : kEdge)
            .top(anchors().top)
            .bottom(anchors().bottom)
            .width(anchors().width, 1 / count, -(2 * kEdge + (count - 1) * kSpacing) / count);
        typeButtons.append(button);
        previous = button;
    }

    auto *hairline = new platform::View();
    hairline->setBackgroundColor(colorWithHexString(u"#F8F8F8"_s));
    addSubview(hairline);
    platform::ConstraintMaker::make(hairline)
        .left(anchors().left)
        .right(anchors().right)
        .bottom(anchors().bottom)
        .height(0.5);

    indicatorLine = new platform::View();
    indicatorLine->setBackgroundColor(colorWithHexString(u"#18B4ED"_s));
    addSubview(indicatorLine);
    // The indicator is placed once the buttons exist, under the button at currentIndex.
    placeIndicatorUnder(typeButtons.value(int(currentIndex)));
}

void OVVisitResultToggleView::placeIndicatorUnder(platform::Button *button) {
    platform::ConstraintMaker::remake(indicatorLine)
        .bottom(anchors().bottom)
        .centerX(button->anchors().centerX)
        .size({60, 1});
}

void OVVisitResultToggleView::typeButtonClicked(platform::Button *button) {
    // Tapping the answer already selected does nothing, so the handler only ever sees changes.
    if (button->isSelected()) return;
    platform::animate(
        this, kSlide,
        [this, button] {
            placeIndicatorUnder(button);
            setNeedsLayout();
            layoutIfNeeded();
        },
        [this, button](bool) {
            // Runs when the animation finishes; its argument is ignored.
            for (platform::Button *each : typeButtons) each->setSelected(each == button);
        });
    currentIndex = button->tag();
    if (toggleHandle) toggleHandle(this, currentIndex);
}
