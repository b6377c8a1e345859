/*
 * Lays out one shuttle-bus homeowner row. A bordered box holds the name, the arrival status and a
 * call button; below it come the ticket, the phone with the homeowner number on the same line, and
 * the sign-up time. The constructor builds the views and fixes the box and detail-line
 * constraints. configForCustomer fills the text and rebuilds the name and status constraints by
 * arrival. rowHeight derives one height from the same layout constants, so a change to them
 * changes both.
 */
#include "visits/OVBusTransferCell.h"

#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "uikit/UIColor+HLHexString.h"
#include "uikit/UIColor+Theme.h"
#include "visits/VisitResources.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr double kBoxTop = 10;
constexpr double kBoxHeight = 40;
constexpr double kLineSpacing = 10;
// The isArrive value that means arrived; any other value shows as not arrived, in red, with the
// call button.
constexpr qint64 kArrived = 2;

// One font for the three detail lines and for rowHeight's probe, so the measured line height
// matches the drawn lines.
QFont detailFont() {
    return platform::Font::system(13);
}

}  // namespace

OVBusTransferCell::OVBusTransferCell(Style style, const QString &reuseIdentifier)
    : platform::TableViewCell(style, reuseIdentifier) {
    loadVisitResources();
    setSelectionStyle(SelectionStyle::None);
    platform::View *content = contentView();

    boxView = new platform::View();
    boxView->setBackgroundColor(colorWithHexString(u"fdfdfd"_s));
    boxView->setBorderWidth(0.5);
    boxView->setBorderColor(colorWithHexString(u"dddddd"_s));
    boxView->setCornerRadius(2);
    content->addSubview(boxView);
    platform::ConstraintMaker::make(boxView)
        .left(content->anchors().left, 15)
        .right(content->anchors().right, -15)
        .top(content->anchors().top, kBoxTop)
        .height(kBoxHeight);

    callBtn = new platform::Button(platform::Button::Type::System);
    callBtn->setImage(platform::Image::named(u"icon_call"_s));
    connect(callBtn, &platform::Button::touchUpInside, this, [this] {
        // Read at tap time; with no handler set, the tap does nothing.
        if (callHandle) callHandle();
    });
    boxView->addSubview(callBtn);
    platform::ConstraintMaker::make(callBtn)
        .right(boxView->anchors().right, -8)
        .centerY(boxView->anchors().centerY)
        .size({38, 38});

    // Each label is added to the given parent here; its position is set by the caller, or later in
    // configForCustomer for the two labels inside the box.
    const auto makeLabel = [](platform::View *parent, const QFont &font, const QColor &color) {
        auto *label = new platform::Label();
        label->setFont(font);
        label->setTextColor(color);
        parent->addSubview(label);
        return label;
    };
    statusLabel = makeLabel(boxView, platform::Font::system(14), textBlackColor());
    nameLabel = makeLabel(boxView, platform::Font::system(14), textBlackColor());

    ticketLabel = makeLabel(content, detailFont(), textDarkGrayColor());
    platform::ConstraintMaker::make(ticketLabel)
        .left(content->anchors().left, 15)
        .top(boxView->anchors().bottom, kLineSpacing);
    phoneLabel = makeLabel(content, detailFont(), textDarkGrayColor());
    platform::ConstraintMaker::make(phoneLabel)
        .left(content->anchors().left, 15)
        .top(ticketLabel->anchors().bottom, kLineSpacing);
    // On the phone line's right, sharing its vertical centre, so it adds no line to the height.
    customerLabel = makeLabel(content, detailFont(), textDarkGrayColor());
    platform::ConstraintMaker::make(customerLabel)
        .right(content->anchors().right, -15)
        .centerY(phoneLabel->anchors().centerY);
    timeLabel = makeLabel(content, detailFont(), textDarkGrayColor());
    platform::ConstraintMaker::make(timeLabel)
        .left(content->anchors().left, 15)
        .top(phoneLabel->anchors().bottom, kLineSpacing);
}

double OVBusTransferCell::rowHeight() {
    // Measured once, on the first call, with a probe label in the detail font; any one-line text
    // gives the line height. Example: a 15.5-point line rounds up to 16, giving 10 + 40 + 3 × (10
    // + 16) + 10 = 138.
    static const double height = [] {
        platform::Label probe(u"门票号：0"_s);
        probe.setFont(detailFont());
        const double line = std::ceil(probe.intrinsicContentSize().height());
        return kBoxTop + kBoxHeight + 3 * (kLineSpacing + line) + kLineSpacing;
    }();
    return height;
}

void OVBusTransferCell::configForCustomer(const OVBusCustomer &customer) {
    nameLabel->setText(u"姓名："_s + customer.contactsName);
    const bool arrived = customer.isArrive == kArrived;
    statusLabel->setText(arrived ? u"已到达"_s : u"未到达"_s);
    statusLabel->setTextColor(colorWithHexString(arrived ? u"0FAA3F"_s : u"C41143"_s));
    // An arrived homeowner needs no call, so the button is hidden and the status moves to the
    // box's right edge.
    callBtn->setHidden(arrived);
    // Rebuilt for each record, so that a reused row follows the arrival of its new one.
    platform::ConstraintMaker::remake(statusLabel)
        .right(arrived ? boxView->anchors().right : callBtn->anchors().left, -8)
        .centerY(callBtn->anchors().centerY);
    // The name fills the space left of the status, so it depends on the status constraint just
    // above and is remade after it.
    platform::ConstraintMaker::remake(nameLabel)
        .left(boxView->anchors().left, 8)
        .right(statusLabel->anchors().left, -8)
        .centerY(boxView->anchors().centerY);
    ticketLabel->setText(u"门票号："_s + customer.ticketNum);
    phoneLabel->setText(u"手机号："_s + customer.contactsMobile);
    customerLabel->setText(u"业主编号："_s + customer.contactsId);
    // An empty or out-of-range time leaves just the prefix.
    timeLabel->setText(u"报名时间："_s + customer.displayTime());
}
