/*
 * Shows one label-and-value row of the verification form, chosen by the row item's kind. A
 * two-line title sits on the left, and a one-line value runs from 105 points to 25 from the right.
 * A disclosure arrow marks the chooser rows, Seller and Activity, while they can be edited.
 */
#include "welfare/HLWelfareConfirmInfoCell.h"

#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "uikit/UIColor+Theme.h"
#include "welfare/WelfareResources.h"

using namespace Qt::StringLiterals;
using platform::ConstraintMaker;
using Kind = HLWelfareCheckConfirmCellItem::Kind;

HLWelfareConfirmInfoCell::HLWelfareConfirmInfoCell(Style style, const QString &reuseIdentifier)
    : platform::TableViewCell(style, reuseIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    commonInit();
}

void HLWelfareConfirmInfoCell::commonInit() {
    loadWelfareResources();
    View *content = contentView();
    titleLabel = new platform::Label(content);
    titleLabel->setFont(platform::Font::system(16));
    titleLabel->setTextColor(textBlackColor());
    titleLabel->setNumberOfLines(2);
    ConstraintMaker::make(titleLabel)
        .top(content->anchors().top, 5)
        .left(content->anchors().left, 15)
        .size({66, 48});

    contentLabel = new platform::Label(content);
    contentLabel->setFont(platform::Font::system(16));
    contentLabel->setTextColor(textLightGrayColor());
    contentLabel->setNumberOfLines(1);
    ConstraintMaker::make(contentLabel)
        .top(content->anchors().top, 20)
        .left(content->anchors().left, 105)
        .right(content->anchors().right, -25)
        .bottom(content->anchors().bottom, -20);

    indicatorView = new platform::ImageView(platform::Image::named(u"OV_Cell_Indicator"_s), content);
    ConstraintMaker::make(indicatorView)
        .right(content->anchors().right, -15)
        .centerY(titleLabel->anchors().centerY)
        .size({7, 12});
}

void HLWelfareConfirmInfoCell::configList(const std::shared_ptr<HLWelfareCheckConfirmCellItem> &item) {
    // A null item leaves the reused cell's previous texts and arrow as they were.
    if (!item) return;
    const QColor black = textBlackColor();
    const QColor grey = textDarkGrayColor();
    // Every case sets both texts and both colours, since a reused cell still holds another row's.
    auto show = [this](const QString &title, const QColor &titleColor, const QString &value,
                       const QColor &valueColor) {
        titleLabel->setText(title);
        titleLabel->setTextColor(titleColor);
        contentLabel->setText(value);
        contentLabel->setTextColor(valueColor);
    };
    switch (item->kind()) {
        // Name, Phone and Cashback are read-only and shown grey throughout.
        case Kind::Name:
            show(u"福利名称"_s, grey, item->content, grey);
            break;
        case Kind::Seller:
            // With no seller chosen, the value is the grey placeholder; once a seller is chosen,
            // it shows the seller's str in black.
            if (item->selectSeller)
                show(u"选择商家"_s, black, item->selectSeller->str, black);
            else
                show(u"选择商家"_s, black, u"点击选择"_s, grey);
            break;
        case Kind::Activity:
            // The fair is known by its content text alone: empty content means nothing is chosen
            // yet.
            if (!item->content.isEmpty())
                show(u"所属活动"_s, black, item->content, black);
            else
                show(u"所属活动"_s, black, u"点击选择"_s, grey);
            break;
        case Kind::Phone:
            show(u"手机号"_s, grey, item->content, grey);
            break;
        case Kind::Cashback:
            show(u"返现利率"_s, grey, item->content, grey);
            break;
        case Kind::CashbackMoney:
            // An empty value shows a grey prompt instead.
            show(u"返现金额"_s, grey, item->content.isEmpty() ? u"输入付款金额自动计算"_s : item->content,
                 grey);
            break;
        // Other kinds leave the labels as the reused cell had them.
        default:
            break;
    }
    const bool chooser = item->kind() == Kind::Seller || item->kind() == Kind::Activity;
    // For example, a Seller row with disableEdit set hides the arrow, as does every kind that is
    // not a chooser.
    indicatorView->setHidden(!chooser || item->disableEdit);
}
