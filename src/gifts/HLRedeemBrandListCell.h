/*
 * Declares the brand row; heightFor returns the height that configCell lays out for the same
 * brand, so the two stay in step.
 */
#pragma once

#include "gifts/HLRedeemBrandListItem.h"
#include "platform/ui/TableViewCell.h"

namespace platform {
class Label;
}

// One exhibitor brand: its name over its category.
class HLRedeemBrandListCell : public platform::TableViewCell {
    Q_OBJECT
public:
    explicit HLRedeemBrandListCell(Style style = Style::Default, const QString &reuseIdentifier = {});

    static double heightFor(const HLRedeemBrandListItem &brand);

    void configCell(const HLRedeemBrandListItem &brand);

    platform::Label *nameLabel = nullptr;
    platform::Label *categoryLabel = nullptr;
};
