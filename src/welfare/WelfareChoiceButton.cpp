/*
 * Builds the pieces of a choice row. One is a custom button with an unselected and a selected
 * picture before its title. The other is a two-line title label pinned to the row's content view.
 */
#include "welfare/WelfareChoiceButton.h"

#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "uikit/UIButton+HLEdgeInsets.h"
#include "uikit/UIColor+Theme.h"
#include "welfare/WelfareResources.h"

using namespace Qt::StringLiterals;

platform::Button *makeWelfareChoiceButton(const QString &title, platform::View *parent) {
    // The pictures are loaded before Image::named looks up the two marks by name. Repeat calls do
    // not load them again.
    loadWelfareResources();
    auto *button = new platform::Button(platform::Button::Type::Custom, parent);
    button->setImage(platform::Image::named(u"icon_gift_change_IOU_normal"_s), platform::Button::Normal);
    button->setImage(platform::Image::named(u"icon_gift_change_IOU_selected"_s), platform::Button::Selected);
    button->setTitle(title);
    button->setTitleColor(textBlackColor());
    button->titleLabel()->setFont(platform::Font::system(16));
    // Places the picture relative to the title, using the type and spacing given here.
    setImagePositionWithType(button, 0, 7);
    return button;
}

platform::Label *makeWelfareChoiceTitle(const QString &title, platform::View *content, double bottomInset,
                                        double width) {
    auto *label = new platform::Label(title, content);
    label->setFont(platform::Font::system(16));
    label->setTextColor(textBlackColor());
    label->setNumberOfLines(2);
    // The height is fixed at 48 and two lines are allowed, so a long title wraps instead of
    // widening the row.
    platform::ConstraintMaker::make(label)
        .top(content->anchors().top, 5)
        .left(content->anchors().left, 15)
        .size({width, 48})
        .bottom(content->anchors().bottom, -bottomInset);
    return label;
}
