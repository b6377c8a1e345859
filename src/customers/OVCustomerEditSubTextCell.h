#pragma once

#include "customers/OVCustomerEditBaseCell.h"

// A maintenance row with a second, smaller line under its value (the compound and its address).
class OVCustomerEditSubTextCell : public OVCustomerEditBaseCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("OVCustomerEditSubTextCell");

    explicit OVCustomerEditSubTextCell(Style style = Style::Default,
                                       const QString &reuseIdentifier = kReuseIdentifier);

    platform::Label *contentLabel = nullptr;
    platform::Label *subContentLabel = nullptr;

    void configCustomerEditSubTextCell(const OVCustomerEditCellModel &model);

protected:
    void placeValueViews() override;
};
