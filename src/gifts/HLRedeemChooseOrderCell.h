#pragma once

#include "gifts/HLRedeemGroupItem.h"
#include "platform/ui/TableViewCell.h"

namespace platform {
class ImageView;
class Label;
}  // namespace platform

// An order of the announce tab with its choice mark; the list acts on the row's selection.
class HLRedeemChooseOrderCell : public platform::TableViewCell {
    Q_OBJECT
public:
    explicit HLRedeemChooseOrderCell(Style style = Style::Default, const QString &reuseIdentifier = {});

    static double heightFor(const HLRedeemOrderItem &order);

    // Sets every text and mark the row shows; the group type is not used.
    void configOrderCell(const HLRedeemOrderRef &order, quint64 groupType);

    HLRedeemOrderRef orderItem;

    platform::ImageView *chooseStatusView = nullptr;
    platform::Label *nameLabel = nullptr;
    platform::ImageView *statusView = nullptr;
    platform::Label *numLabel = nullptr;

private:
    void createUI();
};
