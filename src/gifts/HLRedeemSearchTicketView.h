#pragma once

#include "gifts/HLRedeemTicketItem.h"
#include "platform/ui/View.h"

#include <functional>
#include <optional>

namespace platform {
class Button;
class ImageView;
class Label;
}  // namespace platform

// The ticket a redemption list works on, with the button that clears it; a prompt until there is one.
class HLRedeemSearchTicketView : public platform::View {
    Q_OBJECT
public:
    static constexpr double kHeight = 58;

    explicit HLRedeemSearchTicketView(QWidget *parent = nullptr);
    explicit HLRedeemSearchTicketView(const QRectF &frame, QWidget *parent = nullptr);

    void configTicket(const std::optional<HLRedeemTicketItem> &ticket);
    void didClickClearBtn();

    std::function<void()> didClickClearBtnBlock;

    platform::View *infoContainerView = nullptr;
    platform::Label *infoNameLabel = nullptr;
    platform::Label *infoTicketLabel = nullptr;
    platform::Label *infoTelLabel = nullptr;
    platform::Button *clearBtn = nullptr;
    platform::ImageView *placehodlerView = nullptr;
    platform::Label *placeholderLabel = nullptr;

private:
    void createUI();
};
