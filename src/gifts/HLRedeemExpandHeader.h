#pragma once

#include "gifts/HLRedeemGroupItem.h"
#include "platform/ui/View.h"

#include <functional>

namespace platform {
class Button;
class ImageView;
class Label;
}  // namespace platform

// The header of one group of a redemption list: its title and count in its colour, and the arrow.
class HLRedeemExpandHeader : public platform::View {
    Q_OBJECT
public:
    explicit HLRedeemExpandHeader(const QRectF &frame, QWidget *parent = nullptr);

    void configGroupItem(const HLRedeemGroupRef &group, quint64 listType);
    void didClickExpandBtn();

    HLRedeemGroupRef groupItem;
    // The owner decides what a tap means; the header changes nothing itself.
    std::function<void(const HLRedeemGroupRef &)> didClickExpandBtnBlock;

    platform::Label *titleLabel = nullptr;
    platform::ImageView *stateView = nullptr;
    platform::Button *expandBtn = nullptr;

private:
    void createUI();
};
