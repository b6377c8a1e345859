#pragma once

#include "customers/OVCustomerEditCellModel.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

// What every maintenance row view shares: the row it shows and the grey title on the left.
class OVCustomerEditBaseCell : public platform::TableViewCell {
    Q_OBJECT
public:
    OVCustomerEditBaseCell(Style style, const QString &reuseIdentifier);

    OVCustomerEditCellModel cellModel;
    platform::Label *titleLabel = nullptr;

protected:
    // Keeps the row and shows its title; `fitted` sizes the title to its text, else it stays 80 wide.
    void showTitle(const OVCustomerEditCellModel &model, bool fitted);
    // A black 15-point label on the content view, for the row's value.
    platform::Label *makeValueLabel(double fontSize, const QColor &color);
    // Places the title `width` wide, then the views that hang on it (laid out in the order placed).
    void placeTitle(double width);
    virtual void placeValueViews() {}
};
