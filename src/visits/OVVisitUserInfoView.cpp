/*
 * Builds the header that the call-back screens place at the top. A 50-point band holds the title
 * and, on type 0 only, the blue "分配他人" button. Under a hairline sit a round call button, a short
 * vertical divider and four grey info labels in two rows around the button's centre line. The
 * configFor… methods only rewrite label texts, and taps are passed on to the patchHandle and
 * phonecallHandle closures. The fixed parts add up to 50 + 0.5 + 15 + 40 = 105.5 points down to
 * the call button's bottom, which leaves 15 below it within the declared 120.5.
 */
#include "visits/OVVisitUserInfoView.h"

#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "uikit/UIColor+HLHexString.h"
#include "visits/OVVisitItemInfo.h"
#include "visits/OVWinInfo.h"
#include "visits/VisitResources.h"

using namespace Qt::StringLiterals;

namespace {

// Height of the title band: the title and the dispatch button are centred at 25, and the hairline
// sits at 50.
constexpr double kBand = 50;
constexpr double kSide = 15;

// Every info label shares the 12-point grey style and is added to the parent here, so callers only
// position it.
platform::Label *makeInfoLabel(platform::View *parent) {
    auto *label = new platform::Label();
    label->setFont(platform::Font::system(12));
    label->setTextColor(colorWithHexString(u"#999999"_s));
    parent->addSubview(label);
    return label;
}

// Type 1 is a colleague's data and 2 is prize winners; every other value falls to the own-data
// title.
QString titleForType(qint64 type) {
    switch (type) {
        case 1:
            return u"正在回访数据"_s;
        case 2:
            return u"正在回访中奖数据"_s;
        default:
            return u"正在回访自己的数据"_s;
    }
}

}  // namespace

OVVisitUserInfoView::OVVisitUserInfoView(qint64 type, QWidget *parent)
    : platform::View(parent), visitType_(type == 1 || type == 2 ? type : 0) {
    setupViews();
}

void OVVisitUserInfoView::setupViews() {
    loadVisitResources();
    const QColor lineColor = colorWithHexString(u"#F8F8F8"_s);
    const QColor blue = colorWithHexString(u"#18B4ED"_s);

    titleLabel = new platform::Label(titleForType(visitType_));
    titleLabel->setFont(platform::Font::system(15));
    titleLabel->setTextColor(colorWithHexString(u"#999999"_s));
    addSubview(titleLabel);
    platform::ConstraintMaker::make(titleLabel).left(anchors().left, kSide).centerY(anchors().top, kBand / 2);

    dispatchButton = new platform::Button(platform::Button::Type::System);
    dispatchButton->setBackgroundColor(blue);
    dispatchButton->setCornerRadius(4);
    dispatchButton->setTitle(u"分配他人"_s);
    dispatchButton->setTitleColor(Qt::white);
    connect(dispatchButton, &platform::Button::touchUpInside, this, &OVVisitUserInfoView::patchClicked);
    addSubview(dispatchButton);
    // Handing work to others is offered only on one's own data, so types 1 and 2 hide the button.
    dispatchButton->setHidden(visitType_ != 0);
    platform::ConstraintMaker::make(dispatchButton)
        .right(anchors().right, -kSide)
        .centerY(anchors().top, kBand / 2)
        .size({80, 35});

    auto *bandLine = new platform::View();
    bandLine->setBackgroundColor(lineColor);
    addSubview(bandLine);
    platform::ConstraintMaker::make(bandLine)
        .left(anchors().left)
        .right(anchors().right)
        .top(anchors().top, kBand)
        .height(0.5);

    callButton = new platform::Button(platform::Button::Type::System);
    callButton->setBackgroundColor(blue);
    callButton->setCornerRadius(20);
    callButton->setImage(platform::Image::named(u"icon_common_phoneCall"_s));
    connect(callButton, &platform::Button::touchUpInside, this, &OVVisitUserInfoView::callClicked);
    addSubview(callButton);
    platform::ConstraintMaker::make(callButton)
        .right(anchors().right, -kSide)
        .top(bandLine->anchors().bottom, kSide)
        .size({40, 40});

    auto *callLine = new platform::View();
    callLine->setBackgroundColor(lineColor);
    addSubview(callLine);
    platform::ConstraintMaker::make(callLine)
        .right(callButton->anchors().left, -kSide)
        .centerY(callButton->anchors().centerY)
        .size({0.5, 30});

    // Two lines of labels around the call button's centre line.
    const platform::Anchor middle = callButton->anchors().centerY;
    // Name and phone sit 4 points above the call button's centre; type and date sit 8 below it.
    nameLabel = makeInfoLabel(this);
    platform::ConstraintMaker::make(nameLabel).left(anchors().left, kSide).bottom(middle, -4);
    phoneLabel = makeInfoLabel(this);
    platform::ConstraintMaker::make(phoneLabel).centerX(anchors().centerX).bottom(middle, -4);
    typeLabel = makeInfoLabel(this);
    // Winners have no ticket type, so its slot stays empty.
    typeLabel->setHidden(visitType_ == 2);
    platform::ConstraintMaker::make(typeLabel).left(anchors().left, kSide).top(middle, 8);
    dateLabel = makeInfoLabel(this);
    // For winners the date moves left into the hidden type label's place; otherwise it lines up
    // under the phone label's left edge.
    platform::ConstraintMaker::make(dateLabel)
        .left(visitType_ == 2 ? anchors().left : phoneLabel->anchors().left, visitType_ == 2 ? kSide : 0)
        .top(middle, 8);
}

// The type text is set even when the label is hidden for type 2.
void OVVisitUserInfoView::configForVisitItem(const OVVisitItemInfo &info) {
    nameLabel->setText(u"姓名：%1"_s.arg(info.contactName));
    phoneLabel->setText(u"手机号：%1"_s.arg(info.contactMobile));
    typeLabel->setText(u"票类型：%1"_s.arg(info.ticketTypeName));
    dateLabel->setText(u"送票时间：%1"_s.arg(info.displayTime()));
}

void OVVisitUserInfoView::configForVisitItem(const OVVisitItemInfo &info, const QString &title) {
    configForVisitItem(info);
    titleLabel->setText(title);
}

// The type label is left untouched, so it keeps any earlier text, though type 2 hides it anyway.
void OVVisitUserInfoView::configForWinInfo(const OVWinInfo &info) {
    nameLabel->setText(u"姓名：%1"_s.arg(info.contactName));
    phoneLabel->setText(u"手机号：%1"_s.arg(info.contactMobile));
    dateLabel->setText(u"送票时间：%1"_s.arg(info.displayTime()));
}

// A tap with no handler set does nothing.
void OVVisitUserInfoView::patchClicked() {
    if (patchHandle) patchHandle();
}

void OVVisitUserInfoView::callClicked() {
    if (phonecallHandle) phonecallHandle();
}
