/*
 * Builds the input rows of the forms as shared_ptrs, so a screen and the cells it configures hold
 * the same row and see each other's writes.
 */
#include "customers/OVCustomerInputModel.h"

std::shared_ptr<OVCustomerInputModel> OVCustomerInputModel::factoryCustomerInputModel(
    const QString &placeholderS, const QString &text, bool isExistActBtn, const QString &actNormalImageS,
    const QString &actHighImageS, const QString &methodS) {
    auto model = std::make_shared<OVCustomerInputModel>();
    model->placeholderS = placeholderS;
    model->text = text;
    model->isExistActBtn = isExistActBtn;
    model->actNormalImageS = actNormalImageS;
    model->actHighImageS = actHighImageS;
    model->methodS = methodS;
    return model;
}

// The longer form builds the six-field row through the shorter one and then adds the right-button
// flag and its two image names; fields neither form sets, such as keyboardType and maxLimit, keep
// their defaults of 0.
std::shared_ptr<OVCustomerInputModel> OVCustomerInputModel::factoryCustomerInputModel(
    const QString &placeholderS, const QString &text, bool isExistActBtn, const QString &actNormalImageS,
    const QString &actHighImageS, const QString &methodS, bool isExistRightBtn,
    const QString &rightBtnNormalImageS, const QString &rightBtnHighImageS) {
    auto model =
        factoryCustomerInputModel(placeholderS, text, isExistActBtn, actNormalImageS, actHighImageS, methodS);
    model->isExistRightBtn = isExistRightBtn;
    model->rightBtnNormalImageS = rightBtnNormalImageS;
    model->rightBtnHighImageS = rightBtnHighImageS;
    return model;
}
