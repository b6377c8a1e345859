/*
 * Drives the order-type row. Two choice buttons write 0 or 1 into the shared row item and tell the
 * form through limitStatusChangeBlock. configList only mirrors the item's index onto the buttons.
 */
#include "welfare/HLWelfareConfirmOrderTypeCell.h"

#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Label.h"
#include "welfare/WelfareChoiceButton.h"

using namespace Qt::StringLiterals;
using platform::ConstraintMaker;

HLWelfareConfirmOrderTypeCell::HLWelfareConfirmOrderTypeCell(Style style, const QString &reuseIdentifier)
    : platform::TableViewCell(style, reuseIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    commonInit();
}

void HLWelfareConfirmOrderTypeCell::commonInit() {
    View *content = contentView();
    // Five characters take 80 points: the title reaches to the value column of the other rows (105) and
    // its choices start there, so it stays on one line.
    titleLabel = makeWelfareChoiceTitle(u"家博会订单"_s, content, 5, 88);

    unLimitBtn = makeWelfareChoiceButton(u"是"_s, content);
    ConstraintMaker::make(unLimitBtn)
        .centerY(titleLabel->anchors().centerY)
        .left(content->anchors().left, 105)
        .size({65, 40});
    connect(unLimitBtn, &platform::Button::touchUpInside, this,
            &HLWelfareConfirmOrderTypeCell::clickIsHarloBtn);

    limitBtn = makeWelfareChoiceButton(u"否"_s, content);
    ConstraintMaker::make(limitBtn)
        .centerY(titleLabel->anchors().centerY)
        .left(unLimitBtn->anchors().right, 18)
        .size({65, 45});
    connect(limitBtn, &platform::Button::touchUpInside, this,
            &HLWelfareConfirmOrderTypeCell::clickIsNotHarloBtn);
}

void HLWelfareConfirmOrderTypeCell::configList(const Row &item) {
    cellItem = item;
    // cellItem is taken even when null, so a later tap changes no item and calls no block.
    if (!item) return;
    if (item->kind() == HLWelfareCheckConfirmCellItem::Kind::OrderType) titleLabel->setText(u"家博会订单"_s);
    // An index of -1 selects neither button.
    unLimitBtn->setSelected(item->index == 0);
    limitBtn->setSelected(item->index == 1);
}

void HLWelfareConfirmOrderTypeCell::clickIsHarloBtn() {
    // A tap on the already chosen button is ignored, so the block fires only on a change.
    if (unLimitBtn->isSelected()) return;
    choose(0);
}

void HLWelfareConfirmOrderTypeCell::clickIsNotHarloBtn() {
    if (limitBtn->isSelected()) return;
    choose(1);
}

void HLWelfareConfirmOrderTypeCell::choose(int index) {
    // The item is the form's own row object, held by shared pointer, so the form sees the new
    // index.
    if (cellItem) cellItem->index = index;
    unLimitBtn->setSelected(index == 0);
    limitBtn->setSelected(index == 1);
    // Copies: the form reloads the table from the block, which configures this row anew.
    const auto block = limitStatusChangeBlock;
    // The row is passed as a fresh copy, which keeps the item alive if the reload replaces
    // cellItem.
    if (block && cellItem) block(Row(cellItem));
}
