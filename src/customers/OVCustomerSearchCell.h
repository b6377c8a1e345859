#pragma once

#include "platform/ui/Button.h"
#include "uikit/OVCustomerInputCell.h"

// An input row with a search button of its own outside the box (the fair row of my homeowners).
class OVCustomerSearchCell : public OVCustomerInputCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("OVCustomerSearchCell");

    explicit OVCustomerSearchCell(Style style = Style::Value1,
                                  const QString &reuseIdentifier = kReuseIdentifier);

    std::function<void()> didClickRigthBtnBlock;
    platform::Button *rightBtn = nullptr;

    void configCustomerInputCell(const std::shared_ptr<OVCustomerInputModel> &model,
                                 const platform::IndexPath &indexPath);
    void rightBtnClick();
};
