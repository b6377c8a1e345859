/*
 * Drives the payout row with three choice buttons, two on the first line and the longer one below
 * them. Each writes its index into the shared row item and reports the change through
 * limitStatusChangeBlock. configList and choose both paint through showChoice.
 */
#include "welfare/HLWelfareConfirmPayTypeCell.h"

#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Label.h"
#include "welfare/WelfareChoiceButton.h"

using namespace Qt::StringLiterals;
using platform::ConstraintMaker;

HLWelfareConfirmPayTypeCell::HLWelfareConfirmPayTypeCell(Style style, const QString &reuseIdentifier)
    : platform::TableViewCell(style, reuseIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    commonInit();
}

void HLWelfareConfirmPayTypeCell::commonInit() {
    View *content = contentView();
    titleLabel = makeWelfareChoiceTitle(u"领取方式"_s, content, 45);

    cashBtn = makeWelfareChoiceButton(u"现金"_s, content);
    ConstraintMaker::make(cashBtn)
        .centerY(titleLabel->anchors().centerY)
        .left(content->anchors().left, 103)
        .size({65, 40});
    connect(cashBtn, &platform::Button::touchUpInside, this, &HLWelfareConfirmPayTypeCell::clickCashBtn);

    miniBalanceBtn = makeWelfareChoiceButton(u"小程序余额"_s, content);
    ConstraintMaker::make(miniBalanceBtn)
        .centerY(titleLabel->anchors().centerY)
        .left(cashBtn->anchors().right, 18)
        .size({120, 40});
    connect(miniBalanceBtn, &platform::Button::touchUpInside, this,
            &HLWelfareConfirmPayTypeCell::clickMiniBalanceBtn);

    miniBalanceCashBtn = makeWelfareChoiceButton(u"小程序余额(待收货后可提现)"_s, content);
    // Hangs from the first line's bottom, so the row needs room for two 40-point lines.
    ConstraintMaker::make(miniBalanceCashBtn)
        .top(cashBtn->anchors().bottom)
        .left(content->anchors().left, 99)
        .size({250, 40});
    connect(miniBalanceCashBtn, &platform::Button::touchUpInside, this,
            &HLWelfareConfirmPayTypeCell::clickMiniBalanceCashBtn);
}

void HLWelfareConfirmPayTypeCell::configList(const Row &item) {
    cellItem = item;
    if (!item) return;
    // Only 1 and 2 are kept; anything else, such as -1, paints as cash while the item's index
    // stays -1.
    showChoice(item->index == 1 || item->index == 2 ? item->index : 0);
}

void HLWelfareConfirmPayTypeCell::showChoice(int index) {
    cashBtn->setSelected(index == 0);
    miniBalanceBtn->setSelected(index == 1);
    // Called here only with 0 to 2, so exactly one button ends up selected.
    miniBalanceCashBtn->setSelected(index == 2);
}

void HLWelfareConfirmPayTypeCell::clickCashBtn() {
    // A tap on the selected button does nothing, so the block runs only on a change.
    if (!cashBtn->isSelected()) choose(0);
}

void HLWelfareConfirmPayTypeCell::clickMiniBalanceBtn() {
    if (!miniBalanceBtn->isSelected()) choose(1);
}

void HLWelfareConfirmPayTypeCell::clickMiniBalanceCashBtn() {
    if (!miniBalanceCashBtn->isSelected()) choose(2);
}

void HLWelfareConfirmPayTypeCell::choose(int index) {
    // The item is the form's own row object, so the form sees the new index.
    if (cellItem) cellItem->index = index;
    showChoice(index);
    // Copies: the block may have the table configure this row anew.
    const auto block = limitStatusChangeBlock;
    // A fresh Row copy keeps the item alive if the reload gives this cell another item.
    if (block && cellItem) block(Row(cellItem));
}
