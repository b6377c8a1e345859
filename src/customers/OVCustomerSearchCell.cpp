/*
 * Adds a 34-point image button to the right of the input cell's box. The button is shown only for
 * rows whose model asks for it, and its taps go to a block set by the screen.
 */
#include "customers/OVCustomerSearchCell.h"

#include "platform/ui/ConstraintMaker.h"

using platform::ConstraintMaker;

OVCustomerSearchCell::OVCustomerSearchCell(Style style, const QString &reuseIdentifier)
    : OVCustomerInputCell(style, reuseIdentifier) {
    rightBtn = new platform::Button(platform::Button::Type::Custom, contentView());
    rightBtn->setImageEdgeInsets({3, 3, 3, 3});
    connect(rightBtn, &platform::Button::touchUpInside, this, &OVCustomerSearchCell::rightBtnClick);
    ConstraintMaker::make(rightBtn)
        .right(contentView()->anchors().right, -12)
        .centerY(contentView()->anchors().centerY)
        .width(34)
        .height(34);
    // The box makes room for the button: it ends 10 points left of it.
    ConstraintMaker::make(bgView).right(contentView()->anchors().right, -(12 + 34 + 10));
}

void OVCustomerSearchCell::configCustomerInputCell(const std::shared_ptr<OVCustomerInputModel> &model,
                                                   const platform::IndexPath &path) {
    // The base cell is configured first. The button is hidden when there is no model or the row
    // has no right button, so a cell shown earlier with the button hides it again. Its images are
    // set only when it shows.
    OVCustomerInputCell::configCustomerInputCell(model, path);
    rightBtn->setHidden(!model || !model->isExistRightBtn);
    if (!model || !model->isExistRightBtn) return;
    rightBtn->setImage(platform::Image::named(model->rightBtnNormalImageS), platform::Button::Normal);
    rightBtn->setImage(platform::Image::named(model->rightBtnHighImageS), platform::Button::Highlighted);
}

void OVCustomerSearchCell::rightBtnClick() {
    if (didClickRigthBtnBlock) didClickRigthBtnBlock();
}
