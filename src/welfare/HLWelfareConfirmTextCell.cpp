/*
 * Builds one label-and-field row of the verification form and writes every edit back into the row
 * item it shows. The constructor lays out the title and field once. configList then sets the
 * title, the field's input type and its limit by the row's kind, and shows the row's saved text.
 * hl_textFieldTextChange copies the field text into that same shared item, then passes the item
 * and the text to the block the table set.
 */
#include "welfare/HLWelfareConfirmTextCell.h"

#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "uikit/UIColor+Theme.h"

using namespace Qt::StringLiterals;
using platform::ConstraintMaker;
using Kind = HLWelfareCheckConfirmCellItem::Kind;

HLWelfareConfirmTextCell::HLWelfareConfirmTextCell(Style style, const QString &reuseIdentifier)
    : platform::TableViewCell(style, reuseIdentifier) {
    // The row only takes text, so a tap on it shows no selection.
    setSelectionStyle(SelectionStyle::None);
    commonInit();
}

void HLWelfareConfirmTextCell::commonInit() {
    View *content = contentView();
    titleLabel = new platform::Label(content);
    titleLabel->setFont(platform::Font::system(16));
    titleLabel->setTextColor(textBlackColor());
    // The title has a fixed height and left inset. The field's left inset of 105 leaves room for
    // the title, so a title much wider than 90 points would run under the field.
    ConstraintMaker::make(titleLabel)
        .top(content->anchors().top, 20)
        .left(content->anchors().left, 15)
        .height(18);

    contentTextField = new HLTextField(content);
    contentTextField->setFont(platform::Font::system(16));
    contentTextField->setHlDelegate(this);
    // This is a starting input type only. configList sets the type again for each known kind.
    contentTextField->setTextFieldType(3);
    ConstraintMaker::make(contentTextField)
        .top(content->anchors().top, 5)
        .left(content->anchors().left, 105)
        .right(content->anchors().right, -15)
        .bottom(content->anchors().bottom, -5)
        .height(48);
}

void HLWelfareConfirmTextCell::configList(const Row &item) {
    // The item is stored before the null check. A null item therefore also clears the item that
    // edits write into, and hl_textFieldTextChange then does nothing.
    cellItem = item;
    if (!item) return;
    // The placeholder is set for every row, including rows of kinds the switch does not handle.
    contentTextField->setPlaceholder(u"点击输入"_s);
    switch (item->kind()) {
        case Kind::UserName:
            titleLabel->setText(u"业主姓名"_s);
            contentTextField->setTextFieldType(0);
            contentTextField->maxLength = 20;
            break;
        case Kind::Order:
            titleLabel->setText(u"订单号"_s);
            contentTextField->setTextFieldType(1);
            contentTextField->maxLength = 30;
            break;
        case Kind::Amount:
            titleLabel->setText(u"付款金额"_s);
            contentTextField->setTextFieldType(3);
            // For an amount, the cap is set on maxPrice, not maxLength. maxLength keeps whatever
            // an earlier configuration of this reused cell set.
            contentTextField->maxPrice = 999999;
            break;
        // Other kinds change no title, type or limit, so a reused cell keeps those of the last row
        // it showed.
        default:
            break;
    }
    // Shows the row's saved content, so a reused cell shows this row's text and not the last
    // row's.
    contentTextField->setText(item->content);
}

void HLWelfareConfirmTextCell::hl_textFieldTextChange(HLTextField *textField) {
    if (!cellItem) return;
    // cellItem is a shared pointer, so this write is seen by every holder of the same row item.
    cellItem->content = textField->text();
    // Copies: the block may have the table configure this row anew.
    const auto block = didInputCellTextChangedBlock;
    // Row(cellItem) hands the block its own pointer. The item stays alive through the call even if
    // the table configures this cell anew and replaces cellItem.
    if (block) block(Row(cellItem), textField->text());
}
