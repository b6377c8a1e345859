/*
 * A table row for one gift: the picture at left, the name and "X" count beside it, an action
 * button at right, and a tip whose text, colour, visibility and place follow the gift's status
 * through lookFor. configGift sets all of these on each call, so a reused row keeps nothing from
 * its last gift. placeTip moves the tip to sit either level with the picture's bottom or under the
 * button. A button tap is forwarded to opreateClickedHandle; the row keeps no gift of its own.
 */
#include "gifts/OVGiftItemCell.h"

#include "platform/net/ImageLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "uikit/UIColor+HLHexString.h"
#include "uikit/UIColor+Theme.h"

using namespace Qt::StringLiterals;

namespace {

// How a row shows each hand-out state; any state the app does not know looks like a new row.
struct StateLook {
    QString title;
    // A hex string, turned into a colour in configGift.
    QString background;
    QColor titleColor;
    QString tip;
    QColor tipColor;
    bool tipVisible = false;
    // True only for an IOU (status 2), whose "待邮寄" tip sits under the button.
    bool tipBelowButton = false;
};

StateLook lookFor(const OVGiftItem &gift) {
    const QColor white = Qt::white;
    const QColor blue = colorWithHexString(u"06b2fc"_s);
    const QColor grey = colorWithHexString(u"808080"_s);
    // A hand-out time the server did not send leaves the button without a tip.
    const bool handedOutAt = !gift.getTime.isEmpty();
    // For example, status 1 with an empty getTime gives the tip "发放时间" but keeps it hidden, while
    // status 3 always shows its tip, even when endTime is empty.
    switch (gift.status) {
        case 1:
            return {u"已发放"_s, u"ff7800"_s, white, u"发放时间%1"_s.arg(gift.getTime), blue, handedOutAt};
        case 2:
            return {u"发放"_s, u"06b2fc"_s, white, u"待邮寄"_s, colorWithHexString(u"ef001d"_s), true, true};
        case 3:
            return {u"已失效"_s, u"cccccc"_s, grey, u"失效时间%1"_s.arg(gift.endTime), Qt::black, true};
        case 4:
            return {u"已邮寄"_s, u"ff7800"_s, white, u"发放时间%1"_s.arg(gift.getTime), blue, handedOutAt};
        default:
            // Status 0 and any unknown value: an empty tip, hidden, in its default place.
            return {u"发放"_s, u"06b2fc"_s, white, QString(), Qt::black};
    }
}

}  // namespace

OVGiftItemCell::OVGiftItemCell(Style style, const QString &reuseIdentifier)
    : platform::TableViewCell(style, reuseIdentifier) {
    createUI();
}

void OVGiftItemCell::createUI() {
    // No row highlight on touch; only the button acts.
    setSelectionStyle(SelectionStyle::None);
    platform::View *content = contentView();

    picView = new platform::ImageView();
    picView->setBackgroundColor(commonBackgroundColor());
    picView->setCornerRadius(4);
    picView->setClipsToBounds(true);
    content->addSubview(picView);
    platform::ConstraintMaker::make(picView)
        .left(content->anchors().left, 15)
        .top(content->anchors().top, 15)
        .size({60, 60});

    operateBtn = new platform::Button(platform::Button::Type::Custom);
    operateBtn->setCornerRadius(13);
    operateBtn->setClipsToBounds(true);
    operateBtn->setBackgroundColor(colorWithHexString(u"06b2fc"_s));
    operateBtn->setTitle(u"发放"_s);
    operateBtn->setTitleColor(Qt::white);
    operateBtn->titleLabel()->setFont(platform::Font::system(14));
    content->addSubview(operateBtn);
    platform::ConstraintMaker::make(operateBtn)
        .right(content->anchors().right, -15)
        .top(picView->anchors().top)
        .size({60, 26});
    connect(operateBtn, &platform::Button::touchUpInside, this, &OVGiftItemCell::operateBtnClicked);

    titleLabel = new platform::Label();
    titleLabel->setFont(platform::Font::system(14));
    // Any number of lines, wrapping between the picture and the button.
    titleLabel->setNumberOfLines(0);
    titleLabel->setTextColor(colorWithHexString(u"#1c1919"_s));
    content->addSubview(titleLabel);
    platform::ConstraintMaker::make(titleLabel)
        .left(picView->anchors().right, 4)
        .right(operateBtn->anchors().left, -4)
        .top(picView->anchors().top, 2);

    countLabel = new platform::Label();
    countLabel->setFont(platform::Font::system(12));
    countLabel->setTextColor(colorWithHexString(u"#666666"_s));
    content->addSubview(countLabel);
    platform::ConstraintMaker::make(countLabel)
        .left(picView->anchors().right, 4)
        .bottom(picView->anchors().bottom, -2);

    tipLabel = new platform::Label();
    tipLabel->setFont(platform::Font::system(12));
    content->addSubview(tipLabel);
    // Gives the tip a default place at build time; configGift moves it later.
    placeTip(false);

    auto *line = new platform::View();
    line->setBackgroundColor(colorWithHexString(u"e5e5e5"_s));
    content->addSubview(line);
    platform::ConstraintMaker::make(line)
        .left(content->anchors().left, 15)
        .right(content->anchors().right)
        .bottom(content->anchors().bottom)
        .height(0.5);
}

void OVGiftItemCell::placeTip(bool belowButton) {
    platform::View *content = contentView();
    // remake drops the tip's earlier constraints, so a reused row switching places never holds
    // both vertical anchors. Only the right edge and one vertical edge are set; the label's own
    // text gives its size.
    auto tip = platform::ConstraintMaker::remake(tipLabel);
    tip.right(content->anchors().right, -15);
    if (belowButton) {
        tip.top(operateBtn->anchors().bottom, 2);
    } else {
        tip.bottom(picView->anchors().bottom, -2);
    }
    // Requests a new layout so the changed constraints take effect.
    content->setNeedsLayout();
}

void OVGiftItemCell::configGift(const OVGiftItem &gift) {
    platform::net::ImageLoader::shared().loadInto(picView, gift.giftImg);
    titleLabel->setText(gift.giftName);
    countLabel->setText(u"X"_s + gift.giftNum);

    const StateLook look = lookFor(gift);
    operateBtn->setTitle(look.title);
    operateBtn->setBackgroundColor(colorWithHexString(look.background));
    operateBtn->setTitleColor(look.titleColor);
    tipLabel->setText(look.tip);
    tipLabel->setTextColor(look.tipColor);
    // Set on every call, because a reused row may still show the last gift's tip.
    tipLabel->setHidden(!look.tipVisible);
    placeTip(look.tipBelowButton);
}

void OVGiftItemCell::operateBtnClicked() {
    // Without a handler the tap does nothing.
    if (opreateClickedHandle) opreateClickedHandle();
}
