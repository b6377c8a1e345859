/*
 * The one-line row that the maintenance table uses for every cell type other than sub-text and
 * progress.
 */
#pragma once

#include "customers/OVCustomerEditBaseCell.h"

// A maintenance row on one line: the title, then the value.
class OVCustomerEditTextCell : public OVCustomerEditBaseCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("OVCustomerEditTextCell");

    explicit OVCustomerEditTextCell(Style style = Style::Default,
                                    const QString &reuseIdentifier = kReuseIdentifier);

    platform::Label *contentLabel = nullptr;

    // Sets the title and the model's contentS.
    void configCustomerEditTextCell(const OVCustomerEditCellModel &model);

protected:
    void placeValueViews() override;
};
