/*
 * Builds the white strip that shows the ticket a redemption list works on. It has two states over
 * the same area: a container with the contact name above the ticket and phone lines plus a clear
 * button, or a centred picture and prompt while there is no ticket. configTicket switches between
 * the two and fills or empties the three lines. A tap on the clear button is only forwarded to
 * didClickClearBtnBlock; the view changes nothing itself, so the owner clears the ticket through
 * configTicket.
 */
#include "gifts/HLRedeemSearchTicketView.h"

#include "gifts/GiftResources.h"
#include "platform/device/DeviceInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "uikit/UIColor+Theme.h"

using namespace Qt::StringLiterals;

namespace {

// A ticket or phone line: shrinks its font rather than pass its width.
platform::Label *shrinkingLine(platform::View *container) {
    // The label is added to the container here, so callers only add constraints. Size 13 is the
    // largest it shows: with adjustsFontSizeToFitWidth a long "票号:…" shrinks inside its fixed
    // 140-point width instead of being cut.
    auto *label = new platform::Label();
    label->setFont(platform::Font::system(13));
    label->setTextColor(Qt::black);
    label->setAdjustsFontSizeToFitWidth(true);
    container->addSubview(label);
    return label;
}

}  // namespace

HLRedeemSearchTicketView::HLRedeemSearchTicketView(QWidget *parent) : platform::View(parent) {
    createUI();
}

HLRedeemSearchTicketView::HLRedeemSearchTicketView(const QRectF &frame, QWidget *parent)
    : platform::View(frame, parent) {
    createUI();
}

// Both constructors end here. Gift resources are loaded before any of the named pictures below are
// looked up.
void HLRedeemSearchTicketView::createUI() {
    loadGiftResources();
    setBackgroundColor(Qt::white);

    infoContainerView = new platform::View();
    addSubview(infoContainerView);
    // Inset 2 at the top, 16 at the sides and 13 at the bottom. At kHeight (58) this leaves 43
    // points, exactly the name's 20 plus the 7-point gap plus the 16-point lines.
    platform::ConstraintMaker::make(infoContainerView)
        .top(anchors().top, 2)
        .left(anchors().left, 16)
        .right(anchors().right, -16)
        .bottom(anchors().bottom, -13);

    infoNameLabel = new platform::Label();
    infoNameLabel->setFont(platform::Font::boldSystem(17));
    infoNameLabel->setTextColor(Qt::black);
    infoContainerView->addSubview(infoNameLabel);
    // The name's width comes from the screen, not the container: on a 375-point screen it is 295
    // points.
    platform::ConstraintMaker::make(infoNameLabel)
        .top(infoContainerView->anchors().top)
        .left(infoContainerView->anchors().left)
        .width(platform::DeviceInfo::screenSize().width() - 80)
        .height(20);

    infoTicketLabel = shrinkingLine(infoContainerView);
    platform::ConstraintMaker::make(infoTicketLabel)
        .top(infoNameLabel->anchors().bottom, 7)
        .left(infoContainerView->anchors().left)
        .size({140, 16});

    // The phone line shares the ticket line's top and starts 15 points after it, so the two take
    // 140 + 15 + 140 = 295 points of the container.
    infoTelLabel = shrinkingLine(infoContainerView);
    platform::ConstraintMaker::make(infoTelLabel)
        .top(infoNameLabel->anchors().bottom, 7)
        .left(infoTicketLabel->anchors().right, 15)
        .size({140, 16});

    clearBtn = new platform::Button(platform::Button::Type::System);
    clearBtn->setImage(platform::Image::named(u"icon_redeem_ticket_clear"_s));
    clearBtn->setHidden(true);
    addSubview(clearBtn);
    // Pinned to the view rather than the container, so the 45×44 tap area lies over the right end
    // of the info area. It stays hidden until configTicket gets a ticket.
    platform::ConstraintMaker::make(clearBtn)
        .right(anchors().right, -15)
        .centerY(anchors().centerY)
        .size({45, 44});
    connect(clearBtn, &platform::Button::touchUpInside, this, &HLRedeemSearchTicketView::didClickClearBtn);

    // The picture and the prompt below it cover the same area as the info container; configTicket
    // shows one set and hides the other.
    placehodlerView = new platform::ImageView(platform::Image::named(u"icon_redeem_ticket_placehodler"_s));
    addSubview(placehodlerView);
    platform::ConstraintMaker::make(placehodlerView)
        .top(anchors().top, 2)
        .centerX(anchors().centerX)
        .size({33, 24});

    placeholderLabel = new platform::Label(u"请先扫门票信息或输入业主手机号"_s);
    placeholderLabel->setFont(platform::Font::system(12));
    placeholderLabel->setTextColor(textLightGrayColor());
    placeholderLabel->setTextAlignment(Qt::AlignHCenter);
    placeholderLabel->setAdjustsFontSizeToFitWidth(true);
    addSubview(placeholderLabel);
    platform::ConstraintMaker::make(placeholderLabel)
        .top(placehodlerView->anchors().bottom, 8)
        .left(anchors().left, 15)
        .right(anchors().right, -15);
}

// With no ticket, the three texts are set to empty and the prompt returns, so nothing from an
// earlier ticket remains. With one, ticketNum "A1" shows as "票号:A1".
void HLRedeemSearchTicketView::configTicket(const std::optional<HLRedeemTicketItem> &ticket) {
    clearBtn->setHidden(!ticket);
    placehodlerView->setHidden(bool(ticket));
    placeholderLabel->setHidden(bool(ticket));
    infoNameLabel->setText(ticket ? ticket->contactName : QString());
    infoTicketLabel->setText(ticket ? u"票号:%1"_s.arg(ticket->ticketNum) : QString());
    infoTelLabel->setText(ticket ? u"手机号:%1"_s.arg(ticket->contactMobile) : QString());
}

// Without a block set the tap does nothing.
void HLRedeemSearchTicketView::didClickClearBtn() {
    if (didClickClearBtnBlock) didClickClearBtnBlock();
}
