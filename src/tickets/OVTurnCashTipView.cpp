/*
 * Builds a centred white card with four stacked single-line labels and a two-button row along its
 * bottom, all laid out once in commonInit. configTitle fills the labels and keeps the ticket
 * number; the buttons only forward to the two blocks, the finish one passing that number.
 */
#include "tickets/OVTurnCashTipView.h"

#include "platform/ui/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "uikit/UIColor+HLHexString.h"

using platform::ConstraintMaker;
using namespace Qt::StringLiterals;

namespace {

constexpr double kCardHeight = 266;
constexpr double kButtonHeight = 45;

// Adds the label to the card before returning, since each caller pins it to the card's anchors
// right after.
platform::Label *centredLabel(const QFont &font, const QColor &color, platform::View *card) {
    auto *label = new platform::Label();
    label->setFont(font);
    label->setTextColor(color);
    label->setTextAlignment(Qt::AlignCenter);
    label->setNumberOfLines(1);
    card->addSubview(label);
    return label;
}

}  // namespace

OVTurnCashTipView::OVTurnCashTipView(const QRectF &frame, QWidget *parent) : platform::View(frame, parent) {
    commonInit();
}

void OVTurnCashTipView::commonInit() {
    containerView = new platform::View();
    containerView->setBackgroundColor(Qt::white);
    containerView->setCornerRadius(10);
    containerView->setClipsToBounds(true);
    containerView->setBorderColor(Qt::transparent);
    addSubview(containerView);
    // Inset 28 on each side and centred vertically, with a fixed 266-point height that the stacked
    // labels and the 45-point buttons must fit into.
    ConstraintMaker::make(containerView)
        .left(anchors().left, 28)
        .right(anchors().right, -28)
        .centerY(anchors().centerY)
        .height(kCardHeight);

    const platform::Anchors card = containerView->anchors();
    titleLabel = centredLabel(platform::Font::boldSystem(17), Qt::black, containerView);
    // Each label hangs from the one above: the title 33 below the card top, then phone 6, amount
    // 31 and note 4 below their predecessors.
    ConstraintMaker::make(titleLabel).top(card.top, 33).left(card.left).right(card.right).height(20);
    phoneLabel = centredLabel(platform::Font::system(17), colorWithHexString(u"C0163D"_s), containerView);
    ConstraintMaker::make(phoneLabel)
        .top(titleLabel->anchors().bottom, 6)
        .left(card.left)
        .right(card.right)
        .height(15);
    moneyLabel = centredLabel(platform::Font::boldSystem(49), Qt::black, containerView);
    ConstraintMaker::make(moneyLabel)
        .top(phoneLabel->anchors().bottom, 31)
        .left(card.left)
        .right(card.right)
        .height(42);
    descLabel = centredLabel(platform::Font::system(14), Qt::black, containerView);
    ConstraintMaker::make(descLabel)
        .top(moneyLabel->anchors().bottom, 4)
        .left(card.left)
        .right(card.right)
        .height(19);

    cancelBtn = new platform::Button(platform::Button::Type::System);
    cancelBtn->setTitle(u"取消"_s);
    cancelBtn->setTitleColor(Qt::black);
    cancelBtn->setBackgroundColor(Qt::white);
    cancelBtn->titleLabel()->setFont(platform::Font::system(16));
    containerView->addSubview(cancelBtn);
    // Cancel takes the left half; finish runs from cancel's right edge to the card's right edge,
    // so the two split the row evenly.
    ConstraintMaker::make(cancelBtn)
        .left(card.left)
        .bottom(card.bottom)
        .width(card.width, 0.5)
        .height(kButtonHeight);
    connect(cancelBtn, &platform::Button::touchUpInside, this, &OVTurnCashTipView::didClickCancelBtn);

    finishBtn = new platform::Button(platform::Button::Type::System);
    finishBtn->setTitle(u"转现金"_s);
    finishBtn->setTitleColor(Qt::white);
    finishBtn->setBackgroundColor(QColor(24, 180, 237));
    finishBtn->titleLabel()->setFont(platform::Font::system(16));
    containerView->addSubview(finishBtn);
    ConstraintMaker::make(finishBtn)
        .left(cancelBtn->anchors().right)
        .right(card.right)
        .bottom(card.bottom)
        .height(kButtonHeight);
    connect(finishBtn, &platform::Button::touchUpInside, this, &OVTurnCashTipView::didClickSureBtn);

    // Added after the buttons so it lies over them, along the top of the button row across the
    // full card width.
    lineView = new platform::View();
    lineView->setBackgroundColor(QColor(222, 223, 225));
    containerView->addSubview(lineView);
    ConstraintMaker::make(lineView)
        .top(cancelBtn->anchors().top)
        .left(card.left)
        .right(card.right)
        .height(0.5);
}

void OVTurnCashTipView::configTitle(const QString &title, const QString &phone, const QString &money,
                                    const QString &desc, const QString &ticketNumber) {
    // Kept for didClickSureBtn, which passes it to the finish block.
    ticketNum = ticketNumber;
    titleLabel->setText(title);
    phoneLabel->setText(phone);
    descLabel->setText(desc);
    // The sign is small beside the figures, which keep the label's own bold 49.
    platform::AttributedString amount(u"¥"_s + money);
    platform::TextAttributes sign;
    sign.font = platform::Font::boldSystem(21);
    amount.addAttributes(0, 1, sign);
    moneyLabel->setAttributedText(amount);
}

void OVTurnCashTipView::didClickCancelBtn() {
    // With no block set the tap does nothing; the same holds for the finish button.
    if (didClickCancelBtnBlock) didClickCancelBtnBlock();
}

void OVTurnCashTipView::didClickSureBtn() {
    if (didClickFinishBtnBlock) didClickFinishBtnBlock(ticketNum);
}
