#include "welfare/WelfareChoiceButton.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "uikit/UIButton+HLEdgeInsets.h"
#include "uikit/UIColor+Theme.h"
#include "welfare/WelfareResources.h"

using namespace Qt::StringLiterals;

platform::Button *makeWelfareChoiceButton(const QString &title, platform::View *parent) {
    loadWelfareResources();
    auto *button = new platform::Button(platform::Button::Type::Custom, parent);
    button->setImage(platform::Image::named(u"icon_gift_change_IOU_normal"_s), platform::Button::Normal);
    button->setImage(platform::Image::named(u"icon_gift_change_IOU_selected"_s), platform::Button::Selected);
    button->setTitle(title);
    button->setTitleColor(textBlackColor());
    button->titleLabel()->setFont(platform::Font::system(16));
    setImagePositionWithType(button, 0, 7);
    return button;
}
