#pragma once

#include "gifts/HLRedeemGroupItem.h"
#include "platform/ui/TableViewCell.h"

#include <functional>

namespace platform {
class Button;
class ImageView;
class Label;
}  // namespace platform

// An order of a redemption list: brand, number, its state marks and a delete button.
class HLRedeemOrderCell : public platform::TableViewCell {
    Q_OBJECT
public:
    explicit HLRedeemOrderCell(Style style = Style::Default, const QString &reuseIdentifier = {});

    static double heightFor(const HLRedeemOrderItem &order);

    // Sets every text, mark and place the row shows; the group type is not used.
    void configOrderCell(const HLRedeemOrderRef &order, quint64 groupType);
    void didClickDeleteBtn();

    HLRedeemOrderRef orderItem;
    std::function<void(const HLRedeemOrderRef &)> didClickDeleteBtnBlock;

    platform::Label *nameLabel = nullptr;
    platform::ImageView *statusView = nullptr;
    platform::ImageView *inputStatusView = nullptr;
    platform::ImageView *jiejiangStatusView = nullptr;
    platform::Label *numLabel = nullptr;
    platform::Button *deleteBtn = nullptr;

private:
    void createUI();
    void placeMarks(double inputGap);
};
