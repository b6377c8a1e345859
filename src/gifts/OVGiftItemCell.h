#pragma once

#include "gifts/OVGiftItem.h"
#include "platform/ui/TableViewCell.h"

#include <functional>

namespace platform {
class Button;
class ImageView;
class Label;
}  // namespace platform

// One gift of the gift list: picture, name, count, the hand-out button and the state's tip.
class OVGiftItemCell : public platform::TableViewCell {
    Q_OBJECT
public:
    explicit OVGiftItemCell(Style style = Style::Default, const QString &reuseIdentifier = {});

    // Sets every text, colour, place and visibility the row shows, so a reused row keeps nothing of
    // the gift it showed before.
    void configGift(const OVGiftItem &gift);
    void operateBtnClicked();

    platform::ImageView *picView = nullptr;
    platform::Label *titleLabel = nullptr;
    platform::Label *countLabel = nullptr;
    platform::Button *operateBtn = nullptr;
    platform::Label *tipLabel = nullptr;
    std::function<void()> opreateClickedHandle;

private:
    void createUI();
    // Bottom right, as built, or under the button for a gift owed by IOU.
    void placeTip(bool belowButton);
};
