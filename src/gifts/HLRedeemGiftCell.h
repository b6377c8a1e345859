#pragma once

#include "gifts/HLRedeemGroupItem.h"
#include "platform/ui/TableViewCell.h"

#include <functional>

namespace platform {
class Button;
class Label;
}  // namespace platform

// A gift of a redemption list: name and pieces, code and stock, and the delete (or give-back) button;
// in the group of gifts already redeemed, the redeemed and returned counts instead.
class HLRedeemGiftCell : public platform::TableViewCell {
    Q_OBJECT
public:
    explicit HLRedeemGiftCell(Style style = Style::Default, const QString &reuseIdentifier = {});

    static double heightFor(const HLRedeemGiftItem &gift);

    // Sets every text, colour and visibility the row shows, as the gift's group wants it.
    void configGiftCell(const HLRedeemGiftRef &gift, quint64 groupType);
    void didClickDeleteBtn();

    HLRedeemGiftRef giftItem;
    quint64 groupType = 0;
    std::function<void(const HLRedeemGiftRef &, quint64 groupType)> didClickDeleteBtnBlock;

    platform::Label *nameLabel = nullptr;
    platform::Label *countLabel = nullptr;
    platform::Label *numLabel = nullptr;
    platform::Label *useableCountLabel = nullptr;
    platform::Button *deleteBtn = nullptr;

private:
    void createUI();
    void placeLabels();
};
