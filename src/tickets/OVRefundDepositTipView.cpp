/*
 * Builds the deposit-refund prompt: a bold title, four caption and value rows split by hairlines,
 * a fair-type badge beside the ticket number, and two half-width buttons along the bottom edge.
 * The constructor calls setupViews, which fills the label pointers that configTicket later writes
 * into. Each button only hands its choice, plus the barCode and ticketModel held at tap time, to
 * opreateHandle. The owner sets barCode and the handler; with no handler set, a tap does nothing.
 */
#include "tickets/OVRefundDepositTipView.h"

#include "platform/foundation/Json.h"
#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "uikit/UIColor+HLHexString.h"

using platform::ConstraintMaker;
using namespace Qt::StringLiterals;

namespace {

// kInset is the left margin of captions and row lines. kRowGap is the spacing between rows.
// kButtonsHeight is the height of the button strip, measured up from the bottom edge.
constexpr double kInset = 8;
constexpr double kRowGap = 14;
constexpr double kButtonsHeight = 43;

// Captions and values share the 14-point system font and differ only in colour.
platform::Label *label(const QString &text, const QColor &color, QWidget *parent) {
    auto *made = new platform::Label(text, parent);
    made->setFont(platform::Font::system(14));
    made->setTextColor(color);
    return made;
}

// A plain separator; every caller gives it a height of 0.5 so it draws as a hairline.
platform::View *line(QWidget *parent) {
    auto *made = new platform::View(parent);
    made->setBackgroundColor(colorWithHexString(u"dddddd"_s));
    return made;
}

}  // namespace

// The subviews are built here, so every label pointer is set before any configTicket call.
OVRefundDepositTipView::OVRefundDepositTipView(const QRectF &frame, QWidget *parent)
    : platform::View(frame, parent) {
    setBackgroundColor(Qt::white);
    setupViews();
}

void OVRefundDepositTipView::setupViews() {
    // The title sits 22 points below the top. The first row sits 40 below the title, and each
    // later row sits kRowGap below the line above it.
    auto *title = new platform::Label(u"退还押金"_s, this);
    title->setFont(platform::Font::boldSystem(17));
    ConstraintMaker::make(title).centerX(anchors().centerX).top(anchors().top, 22);

    const QColor captionColor = colorWithHexString(u"999999"_s);
    const QColor valueColor = colorWithHexString(u"2a2a2a"_s);
    const QStringList captions{u"姓名："_s, u"票号："_s, u"手机："_s, u"活动："_s};
    QList<platform::Label *> values;
    // This is the view the next caption hangs from: the title for the first row, then the
    // separator closing the previous row.
    platform::Anchors aboveAnchors = title->anchors();
    double gap = 40;
    // Each pass adds a caption and its value. The value's left edge is the caption's right edge,
    // so the value starts right after the colon. The last row (row 3) breaks before adding a line,
    // so four rows get three separators.
    for (qsizetype row = 0; row < captions.size(); ++row) {
        platform::Label *caption = label(captions[row], captionColor, this);
        ConstraintMaker::make(caption).left(anchors().left, kInset).top(aboveAnchors.bottom, gap);
        platform::Label *value = label(QString(), valueColor, this);
        ConstraintMaker::make(value).left(caption->anchors().right).centerY(caption->anchors().centerY);
        values.append(value);
        aboveAnchors = caption->anchors();
        gap = kRowGap;
        if (row == captions.size() - 1) break;
        platform::View *under = line(this);
        ConstraintMaker::make(under)
            .left(anchors().left, kInset)
            .right(anchors().right)
            .top(caption->anchors().bottom, row == 2 ? 10 : kRowGap)
            .height(0.5);
        aboveAnchors = under->anchors();
    }
    // These indices follow the order of captions, so the four assignments depend on captions
    // holding exactly name, ticket, phone and activity in that order.
    nameLabel = values[0];
    ticketLabel = values[1];
    phoneLabel = values[2];
    activityLabel = values[3];

    // The badge is anchored 2 points right of the ticket number's text, so it moves with the
    // length of that number.
    tipView = new platform::ImageView(this);
    ConstraintMaker::make(tipView)
        .left(ticketLabel->anchors().right, 2)
        .centerY(ticketLabel->anchors().centerY);

    // The line's top is 50 below the activity row and its bottom is kButtonsHeight above the
    // view's bottom. The buttons fill the 43-point strip between this line and the bottom edge.
    platform::View *buttonsLine = line(this);
    ConstraintMaker::make(buttonsLine)
        .left(anchors().left)
        .right(anchors().right)
        .top(activityLabel->anchors().bottom, 50)
        .height(0.5)
        .bottom(anchors().bottom, -kButtonsHeight);

    // The refund button takes the left half (width factor 0.5), and the keep button fills from its
    // right edge to the view's right edge.
    refundButton = new platform::Button(platform::Button::Type::System, this);
    refundButton->setTitle(u"退还押金"_s);
    refundButton->setTitleColor(Qt::white);
    refundButton->setBackgroundColor(colorWithHexString(u"e25454"_s));
    connect(refundButton, &platform::Button::touchUpInside, this, &OVRefundDepositTipView::refundClicked);
    ConstraintMaker::make(refundButton)
        .left(anchors().left)
        .top(buttonsLine->anchors().bottom)
        .bottom(anchors().bottom)
        .width(anchors().width, 0.5);

    keepButton = new platform::Button(platform::Button::Type::System, this);
    keepButton->setTitle(u"不退还"_s);
    keepButton->setTitleColor(Qt::black);
    keepButton->setBackgroundColor(Qt::white);
    connect(keepButton, &platform::Button::touchUpInside, this, &OVRefundDepositTipView::confuseClicked);
    ConstraintMaker::make(keepButton)
        .left(refundButton->anchors().right)
        .right(anchors().right)
        .top(buttonsLine->anchors().bottom)
        .bottom(anchors().bottom);
}

// The pointer is stored as given, null included, and later passed on to the handler. For display,
// a null ticket becomes a default-constructed record, so the labels take that empty record's
// values instead of keeping a previous ticket's text.
void OVRefundDepositTipView::configTicket(const std::shared_ptr<OVCheckTicketResultModel> &ticket) {
    ticketModel = ticket;
    const OVCheckTicketResultModel shown = ticket ? *ticket : OVCheckTicketResultModel();
    nameLabel->setText(shown.contacts_name);
    ticketLabel->setText(shown.ticket_num);
    // A fairtype_id of 1 picks the shopping badge; every other value picks OV_CT_Ticket_Widding.
    const bool shopping = platform::integerValue(shown.fairtype_id) == 1;
    tipView->setImage(
        platform::Image::named(shopping ? u"OV_CT_Ticket_Shopping"_s : u"OV_CT_Ticket_Widding"_s));
    // Phone and price share one label; for example, mobile "A" and price "50" show as "A 票价50元".
    phoneLabel->setText(u"%1 票价%2元"_s.arg(shown.contacts_mobile, shown.ticket_price));
    activityLabel->setText(shown.fair_name);
    // New texts change label widths and so move the badge, hence the relayout.
    setNeedsLayout();
}

// Sends true (refund) with the scanned code and record; the view stays up, and hiding it is left
// to the handler's owner.
void OVRefundDepositTipView::refundClicked() {
    if (opreateHandle) opreateHandle(true, barCode, ticketModel);
}

// Sends false (keep the deposit) with the same code and record as refundClicked.
void OVRefundDepositTipView::confuseClicked() {
    if (opreateHandle) opreateHandle(false, barCode, ticketModel);
}
