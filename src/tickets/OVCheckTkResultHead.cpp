/*
 * Lays out the whole result head once, top to bottom, from one shared result record. createUI
 * picks the banner from the ticket and contact states, adds the gift card only when gift_num is
 * non-zero, stacks four fixed-height rows, then puts the history box under the last row. Each step
 * gets the screen width and a top offset added up from the fixed heights before it, so no section
 * measures another. The history table reads the record's history_list through its data-source
 * hooks. The two buttons reach the owner only through the optional callbacks.
 */
#include "tickets/OVCheckTkResultHead.h"

#include "platform/device/DeviceInfo.h"
#include "platform/foundation/Json.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "tickets/OVCTRecordCell.h"
#include "tickets/OVCheckTkDisplayCellView.h"
#include "tickets/TicketResources.h"
#include "uikit/UIColor+HLHexString.h"
#include "uikit/UIView+XXKit.h"

using namespace Qt::StringLiterals;

namespace {

// Fixed section heights; createUI and historyBoxHeight add these up instead of measuring views.
constexpr double kBannerHeight = 62;
constexpr double kGiftCardHeight = 90;
constexpr double kRowHeight = 65;
constexpr double kHistoryRowHeight = 25;
constexpr double kHistoryTitleHeight = 33;

struct Banner {
    QString banner;
    QString tip;
};

// A ticket_state other than 1 always gives the error pair, whatever the contact state. With
// ticket_state 1, contacts_state 0 picks the success pair. The values 1003, 1001 and 1002 each
// pick the warning banner with their own tip. Any other value falls to the warning banner with the
// Black tip.
Banner bannerFor(const OVCheckTicketResultModel &result) {
    if (platform::integerValue(result.ticket_state) != 1)
        return {u"OV_CT_TopState_Error"_s, u"OV_CT_TopTip_Error"_s};
    switch (platform::integerValue(result.contacts_state)) {
        case 0:
            return {u"OV_CT_TopState_Success"_s, u"OV_CT_TopTip_Success"_s};
        case 1003:
            return {u"OV_CT_TopState_Warning"_s, u"OV_CT_TopTip_Businesse"_s};
        case 1001:
            return {u"OV_CT_TopState_Warning"_s, u"OV_CT_TopTip_Student"_s};
        case 1002:
            return {u"OV_CT_TopState_Warning"_s, u"OV_CT_TopTip_Warning"_s};
        default:
            return {u"OV_CT_TopState_Warning"_s, u"OV_CT_TopTip_Black"_s};
    }
}

// Compared as text: "01" is not "1".
QString refundIcon(const QString &refund) {
    // Only the four listed texts get a picture, e.g. "3" gives icon_refund_tips3. Any other text,
    // the empty one included, yields an empty name, and the name row then has no right picture.
    static const QStringList known = {u"1"_s, u"2"_s, u"3"_s, u"4"_s};
    return known.contains(refund) ? u"icon_refund_tips"_s + refund : QString();
}

// Zero entries get 58: the 33 title strip plus one 25-high line for the empty message. One to four
// entries add 25 each to the 33 strip, so 3 entries give 108. More than four stay at 133, the
// four-entry height.
double historyBoxHeight(qsizetype entries) {
    if (entries == 0) return 58;
    if (entries <= 4) return kHistoryRowHeight * double(entries) + kHistoryTitleHeight;
    return 133;
}

platform::Label *plainLabel(const QRectF &frame, const QString &text, const QColor &color, const QFont &font,
                            QWidget *parent) {
    auto *label = new platform::Label(text, parent);
    label->setFrame(frame);
    label->setTextColor(color);
    label->setFont(font);
    return label;
}

}  // namespace

OVCheckTkResultHead::OVCheckTkResultHead(const QRectF &frame,
                                         const std::shared_ptr<OVCheckTicketResultModel> &result,
                                         QWidget *parent)
    : platform::View(frame, parent),
      resultModel(result ? result : std::make_shared<OVCheckTicketResultModel>()) {
    loadTicketResources();
    createUI();
}

void OVCheckTkResultHead::createUI() {
    const double width = platform::DeviceInfo::screenSize().width();
    createBanner(width);
    // Worked numbers: with gifts the first row starts at 62 + 90 = 152; without gifts it starts at
    // 62 + 12 = 74. Four rows of 65 then put the history box at 412 or at 334.
    const bool gifts = platform::integerValue(resultModel->gift_num) != 0;
    if (gifts) createGiftCard(width);
    const double firstRow = gifts ? kBannerHeight + kGiftCardHeight : kBannerHeight + 12;
    createRows(width, firstRow);
    createHistory(width, firstRow + 4 * kRowHeight);
}

void OVCheckTkResultHead::createBanner(double width) {
    const Banner banner = bannerFor(*resultModel);
    bannerImageName = banner.banner;
    tipImageName = banner.tip;
    bannerView = new platform::ImageView(platform::Image::named(banner.banner), this);
    bannerView->setFrame(QRectF(0, 0, width, kBannerHeight));
    bannerView->setContentMode(platform::ContentMode::ScaleAspectFill);
    bannerView->setClipsToBounds(true);
    bannerView->setUserInteractionEnabled(true);

    tipView = new platform::ImageView(platform::Image::named(banner.tip), bannerView);
    // The 216-wide tip is centred on screens wider than 320, e.g. x 79.5 on a 375 screen.
    // Otherwise it starts 128 left of centre, so a 320 screen puts it at x 32.
    tipView->setFrame(QRectF(width > 320 ? width / 2 - 108 : width / 2 - 128, 3, 216, 56));
    tipView->setContentMode(platform::ContentMode::ScaleAspectFit);
    tipView->setClipsToBounds(true);

    if (platform::integerValue(resultModel->ticket_state) == 1) return;
    errorBtn = new platform::Button(platform::Button::Type::System, bannerView);
    // A 320-wide screen puts the button at x 250. Any other width puts it at width - 85, e.g. 290
    // on a 375 screen.
    errorBtn->setFrame(QRectF(width == 320 ? width - 70 : width - 85, 13, 55, 36));
    errorBtn->setBackgroundColor(Qt::transparent);
    connect(errorBtn, &platform::Button::touchUpInside, this, &OVCheckTkResultHead::didClickErrorBtn);
    platform::Label *title =
        plainLabel(QRectF(0, 9, 55, 19), u"查看原因"_s, Qt::white, platform::Font::system(12), errorBtn);
    title->setTextAlignment(Qt::AlignCenter);
    title->setBackgroundColor(QColor(0, 0, 0, 102));
    title->setCornerRadius(5);
}

// The card fills the 90-high band right under the banner. Its labels and button sit on the rounded
// ticket picture, and that picture takes user interaction because the button lives inside it.
void OVCheckTkResultHead::createGiftCard(double width) {
    giftView = new platform::View(QRectF(0, kBannerHeight, width, kGiftCardHeight), this);
    giftView->setBackgroundColor(colorWithHexString(u"F8F8F8"_s));
    auto *ticket = new platform::ImageView(platform::Image::named(u"OV_CT_TicketBg"_s), giftView);
    ticket->setFrame(QRectF(15, 12, width - 30, 66));
    ticket->setContentMode(platform::ContentMode::ScaleToFill);
    ticket->setUserInteractionEnabled(true);
    addCornerWithCornerRadius(ticket, 8, Qt::transparent);

    // Only exactly 320 counts as narrow. There the text starts at 80 and is width - 120 wide,
    // which is 200. Elsewhere it starts at 105 and is width - 140 wide, e.g. 235 on a 375 screen.
    const bool narrow = width == 320;
    const double hintX = narrow ? 80 : 105;
    const double hintWidth = narrow ? width - 120 : width - 140;
    giftHintLabel =
        plainLabel(QRectF(hintX, 10, hintWidth, 25), u"该业主有参与哈洛活动的礼品"_s, Qt::white,
                   width > 320 ? platform::Font::boldSystem(17) : platform::Font::boldSystem(15), ticket);

    getGiftBtn = new platform::Button(platform::Button::Type::System, ticket);
    getGiftBtn->setFrame(QRectF(width - 112, 38, 70, 20));
    getGiftBtn->setTitle(u"查看礼品"_s);
    getGiftBtn->setTitleColor(Qt::white);
    getGiftBtn->titleLabel()->setFont(platform::Font::system(13));
    getGiftBtn->setCornerRadius(4);
    getGiftBtn->setBorderWidth(0.5);
    getGiftBtn->setBorderColor(Qt::white);
    connect(getGiftBtn, &platform::Button::touchUpInside, this, &OVCheckTkResultHead::didClickGetTicketBtn);

    giftCountLabel = plainLabel(QRectF(hintX, 38, hintWidth - 75, 20),
                                u"(礼品%1个，待领取)"_s.arg(platform::integerValue(resultModel->gift_num)),
                                Qt::white, platform::Font::system(13), ticket);
}

void OVCheckTkResultHead::createRows(double width, double top) {
    // fairtype_id 1 marks the name row with the Shopping ticket picture; any other value uses the
    // Widding one.
    const QString ticketImage = platform::integerValue(resultModel->fairtype_id) == 1
                                    ? u"OV_CT_Ticket_Shopping"_s
                                    : u"OV_CT_Ticket_Widding"_s;
    // One entry per row, with its fields in the order the row view's constructor takes them. Only
    // the last row, the fair name, has no bottom line. The phone row carries ticket_price as white
    // text on the price-tag picture.
    const struct {
        QString title, content, indicator, right, sub;
        bool line;
    } entries[] = {
        {u"姓 名:"_s,
         resultModel->contacts_name,
         ticketImage,
         refundIcon(resultModel->refund_deposit),
         {},
         true},
        {u"票 号:"_s, resultModel->ticket_num, {}, {}, {}, true},
        {u"手机号:"_s,
         resultModel->contacts_mobile,
         {},
         u"OV_CT_TicketPriceBg"_s,
         resultModel->ticket_price,
         true},
        {u"活 动:"_s, resultModel->fair_name, {}, {}, {}, false},
    };
    double y = top;
    for (const auto &entry : entries) {
        rows.append(new OVCheckTkDisplayCellView(QRectF(0, y, width, kRowHeight), entry.title, entry.content,
                                                 entry.indicator, entry.right, entry.sub, entry.line, this));
        y += kRowHeight;
    }
}

void OVCheckTkResultHead::createHistory(double width, double top) {
    const qsizetype entries = resultModel->history_list.size();
    const double boxWidth = width - 30;
    historyBox = new platform::View(QRectF(15, top, boxWidth, historyBoxHeight(entries)), this);
    historyBox->setBackgroundColor(colorWithHexString(u"F8F8F8"_s));
    historyBox->addSubview(initLineViewWithFrame(QRectF(0, 0, boxWidth, 0.5)));
    auto *icon = new platform::ImageView(platform::Image::named(u"OV_CT_RecordTopImage"_s), historyBox);
    icon->setFrame(QRectF(12, 8, 16, 16));
    plainLabel(QRectF(33, 6, boxWidth - 30, 20), u"检票记录"_s, Qt::black, platform::Font::system(14),
               historyBox);

    // The list takes the box's height below the 33 title strip, which is exactly one 25-high row
    // per entry up to four. For example, 3 entries give 108 - 33 = 75.
    const QRectF listFrame(0, kHistoryTitleHeight, boxWidth,
                           historyBox->frame().height() - kHistoryTitleHeight);
    // With no history, only a centred message fills the first row slot, and historyTable stays
    // null.
    if (entries == 0) {
        emptyHistoryLabel =
            plainLabel(QRectF(0, kHistoryTitleHeight, boxWidth, kHistoryRowHeight), u"无检票记录"_s,
                       QColor(128, 128, 128), platform::Font::system(16), historyBox);
        emptyHistoryLabel->setTextAlignment(Qt::AlignCenter);
        emptyHistoryLabel->setBackgroundColor(Qt::white);
        addCornerWithCornerRadius(emptyHistoryLabel, 1, QColor(222, 223, 225));
        return;
    }
    historyTable = new platform::TableView(listFrame, platform::TableView::Style::Plain, historyBox);
    historyTable->setBackgroundColor(Qt::white);
    historyTable->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    historyTable->setRowHeight(kHistoryRowHeight);
    addCornerWithCornerRadius(historyTable, 1, QColor(222, 223, 225));
    historyTable->registerClass<OVCTRecordCell>(OVCTRecordCell::kReuseIdentifier);
    // Both hooks read history_list live from the shared record rather than from a copy taken here.
    historyTable->dataSource.numberOfRows = [this](platform::TableView *, int) {
        return int(resultModel->history_list.size());
    };
    historyTable->dataSource.cellForRow = [this](platform::TableView *table, platform::IndexPath path) {
        auto *cell =
            static_cast<OVCTRecordCell *>(table->dequeueReusableCell(OVCTRecordCell::kReuseIdentifier, path));
        const auto &history = resultModel->history_list;
        // Rows past the end of the list are returned unconfigured. The number passed counts down:
        // with 3 entries, row 0 gets 3 and the last row gets 1.
        if (path.row < history.size())
            cell->configCTRecordCellWithModel(history.at(path.row), history.size() - path.row);
        return cell;
    };
    historyTable->reloadData();
}

// Both taps are dropped while the matching callback is unset.
void OVCheckTkResultHead::didClickErrorBtn() {
    if (didClickErrorBtnBlock) didClickErrorBtnBlock();
}

void OVCheckTkResultHead::didClickGetTicketBtn() {
    if (didClickGetTicketBlock) didClickGetTicketBlock();
}
