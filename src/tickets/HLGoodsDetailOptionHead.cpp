/*
 * Places the group title in bold 17 points, 16 points from the left and vertically centred.
 */
#include "tickets/HLGoodsDetailOptionHead.h"

#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "uikit/UIColor+Theme.h"

HLGoodsDetailOptionHead::HLGoodsDetailOptionHead(const QString &title, QWidget *parent)
    : platform::View(parent) {
    titleLabel = new platform::Label(title);
    titleLabel->setFont(platform::Font::boldSystem(17));
    titleLabel->setTextColor(textBlackColor());
    addSubview(titleLabel);
    platform::ConstraintMaker::make(titleLabel).left(anchors().left, 16).centerY(anchors().centerY);
}
