/*
 * Builds and fills the homeowner list row. createUI makes every view once, placeLines lays out the
 * lines under the bar, and configCustomerListCellWithModel sets the texts for a record and places
 * the lines again once the ticket number's width is known. The record is kept in the cell, so the
 * "操作" button hands that same record to the block the screen sets.
 */
#include "customers/OVCustomerListCell.h"

#include "platform/device/DeviceInfo.h"
#include "platform/net/ImageLoader.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "uikit/OVDateHelper.h"
#include "uikit/PXBaseStringHelper.h"
#include "uikit/UIColor+HLHexString.h"
#include "uikit/UIView+XXKit.h"

#include <QJsonValue>

using namespace Qt::StringLiterals;
using platform::ConstraintMaker;

namespace {

constexpr double kFont = 15;
const QColor kGrey(128, 128, 128);

// Every grey label shares one colour and the system font; only the size differs, 16 for the name
// and kFont for the rest.
platform::Label *greyLabel(platform::View *parent, double size) {
    auto *label = new platform::Label(parent);
    label->setTextColor(kGrey);
    label->setFont(platform::Font::system(size));
    return label;
}

// "yyyy-MM-dd HH:mm" of seconds since 1970.
QString minuteText(const QJsonValue &seconds) {
    // Takes a QJsonValue so the text send_time and the numeric restart time go through the same
    // date helper.
    return OVDateHelper::helperForcalculateDateWithTimestamp(seconds, 0);
}

}  // namespace

OVCustomerListCell::OVCustomerListCell(Style style, const QString &reuseIdentifier)
    : platform::TableViewCell(style, reuseIdentifier) {
    createUI();
}

void OVCustomerListCell::createUI() {
    platform::View *content = contentView();
    operateBgView = new platform::View(content);
    addCornerWithCornerRadius(operateBgView, 3, QColor(222, 223, 225));
    // The bar is 36 high, starts at the content's top and is inset 15 on each side; it holds the
    // name and the button.
    ConstraintMaker::make(operateBgView)
        .top(content->anchors().top)
        .left(content->anchors().left, 15)
        .right(content->anchors().right, -15)
        .height(36);

    nameLabel = greyLabel(operateBgView, 16);
    // The name stops 100 from the bar's right: the 80-wide button plus its 5 inset take 85, which
    // leaves a 15-point gap between them.
    ConstraintMaker::make(nameLabel)
        .left(operateBgView->anchors().left, 5)
        .top(operateBgView->anchors().top)
        .bottom(operateBgView->anchors().bottom)
        .right(operateBgView->anchors().right, -100);

    operateBtn = new platform::Button(platform::Button::Type::Custom, operateBgView);
    operateBtn->setTitle(u"操作"_s);
    operateBtn->setTitleColor(colorWithHexString(u"C51044"_s));
    operateBtn->titleLabel()->setFont(platform::Font::system(16));
    // Right-aligned, so the title sits against the bar's right edge inside its 80-wide frame.
    operateBtn->setContentHorizontalAlignment(platform::Button::ContentHorizontalAlignment::Right);
    connect(operateBtn, &platform::Button::touchUpInside, this, &OVCustomerListCell::didClickOperateBtn);
    ConstraintMaker::make(operateBtn)
        .right(operateBgView->anchors().right, -5)
        .top(operateBgView->anchors().top)
        .bottom(operateBgView->anchors().bottom)
        .width(80);

    ticket_noLabel = greyLabel(content, kFont);
    ticketTypeImageView = new platform::ImageView(content);
    ticketTypeImageView->setContentMode(platform::ContentMode::Center);
    phoneLabel = greyLabel(content, kFont);
    numberLabel = greyLabel(content, kFont);
    ownerLabel = greyLabel(content, kFont);
    timeLabel = greyLabel(content, kFont);
    launchTitle_ = greyLabel(content, kFont);
    // The title text is set once here; configuring a record only changes the icon and the time to
    // its right.
    launchTitle_->setText(u"蓝杉师最近启动:"_s);
    tipView = new platform::ImageView(content);
    tipLabel = new platform::Label(content);
    tipLabel->setFont(platform::Font::system(kFont));
    // Width 0 until a record is configured and gives the ticket number its width; the other lines
    // can be placed already.
    placeLines(0);
}

void OVCustomerListCell::placeLines(double ticketWidth) {
    // Views are laid out in the order they are placed, so every line below the ticket number is placed
    // again after it.
    platform::View *content = contentView();
    // The screen width less the 15-point margins, halved: on a 375-wide screen (375 - 30) / 2 =
    // 172.5, so the phone on the left and the number on the right meet in the middle.
    const double halfWidth = (platform::DeviceInfo::screenSize().width() - 30) / 2;
    ConstraintMaker::remake(ticket_noLabel)
        .top(operateBgView->anchors().bottom, 10)
        .left(content->anchors().left, 15)
        .height(25)
        .width(ticketWidth);
    // The ticket-type picture sits 5 right of the ticket number and is centred on it, so it moves
    // with the number's width.
    ConstraintMaker::remake(ticketTypeImageView)
        .left(ticket_noLabel->anchors().right, 5)
        .width(23)
        .height(18)
        .centerY(ticket_noLabel->anchors().centerY);
    ConstraintMaker::remake(phoneLabel)
        .top(ticket_noLabel->anchors().bottom, 3)
        .left(content->anchors().left, 15)
        .height(25)
        .width(halfWidth);
    ConstraintMaker::remake(numberLabel)
        .centerY(phoneLabel->anchors().centerY)
        .right(content->anchors().right, -15)
        .height(25)
        .width(halfWidth);
    ConstraintMaker::remake(ownerLabel)
        .top(phoneLabel->anchors().bottom, 3)
        .left(content->anchors().left, 15)
        .right(content->anchors().right, -15)
        .height(25);
    ConstraintMaker::remake(timeLabel)
        .top(ownerLabel->anchors().bottom, 3)
        .left(content->anchors().left, 15)
        .right(content->anchors().right, -15)
        .height(25);
    // The launch line sits 10 below the time; tipView and tipLabel are chained to its right, and
    // tipLabel stretches to the content's right edge.
    ConstraintMaker::remake(launchTitle_)
        .left(content->anchors().left, 15)
        .top(timeLabel->anchors().bottom, 10);
    ConstraintMaker::remake(tipView)
        .left(launchTitle_->anchors().right, 8)
        .centerY(launchTitle_->anchors().centerY);
    ConstraintMaker::remake(tipLabel)
        .left(tipView->anchors().right, 8)
        .centerY(tipView->anchors().centerY)
        .right(content->anchors().right);
}

void OVCustomerListCell::configCustomerListCellWithModel(const OVCustomerModel &model) {
    // The record is copied into the cell so the button can hand it back later.
    customerUser = model;
    const QSizeF screen = platform::DeviceInfo::screenSize();

    const QString ticket = u"门票号:"_s + model.ticket_num;
    ticket_noLabel->setText(ticket);
    // At most half the screen: a number without break opportunities would otherwise measure wider.
    const double ticketWidth =
        qMin(PXBaseStringHelper::calculateTextSize(ticket, QSizeF(screen.width() / 2, 25), kFont).width(),
             screen.width() / 2) +
        1;
    placeLines(ticketWidth);

    platform::net::ImageLoader::shared().loadInto(ticketTypeImageView, model.ico_url);
    nameLabel->setText(u"姓名:"_s + model.contacts_name);
    phoneLabel->setText(u"手机:"_s + model.contacts_mobile_secret);
    numberLabel->setText(u"业主编号:"_s + model.contacts_id);
    // Fair and department are joined with no separator.
    ownerLabel->setText(model.fair_str + model.s_employee_dep);
    // No sign-up time at all shows the prefix alone; "0" is a time like any other.
    timeLabel->setText(u"报名时间:"_s +
                       (model.send_time.isEmpty() ? QString() : minuteText(model.send_time)));

    // A non-zero restart time shows the start icon and the time in green; 0 shows the not-started
    // icon and "无" in red.
    const bool launched = model.pmbappRestartTime != 0;
    tipView->setImage(platform::Image::named(launched ? u"icon_owner_start"_s : u"icon_owner_unstart"_s));
    tipLabel->setText(launched ? minuteText(QJsonValue(model.pmbappRestartTime)) : u"无"_s);
    tipLabel->setTextColor(colorWithHexString(launched ? u"#1fb200"_s : u"#c60842"_s));
}

void OVCustomerListCell::didClickOperateBtn() {
    // Does nothing when the screen has set no block; otherwise passes the record stored by the
    // last configure.
    if (didClickOperateBtnBlock) didClickOperateBtnBlock(customerUser);
}
