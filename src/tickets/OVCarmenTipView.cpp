/*
 * Builds a white, rounded panel with a message label and a ticket-number label below it, and
 * restyles both on each setMessage call. setMessage uses the exact message text to decide whether
 * the number line shows and whether the message is centred or 10 points above centre. It
 * re-anchors both labels through placeMessage and lays out at once, so the new positions apply
 * immediately.
 */
#include "tickets/OVCarmenTipView.h"

#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "uikit/UIColor+HLHexString.h"

using platform::ConstraintMaker;
using namespace Qt::StringLiterals;

namespace {

// A negative offset moves the message's centre up; it is used whenever the number line shows
// beneath the message.
constexpr double kMessageAboveCentre = -10;

}  // namespace

OVCarmenTipView::OVCarmenTipView(const QRectF &frame, QWidget *parent) : platform::View(frame, parent) {
    setBackgroundColor(Qt::white);
    setCornerRadius(6);
    setClipsToBounds(true);
    setupViews();
}

void OVCarmenTipView::setupViews() {
    messageLabel = new platform::Label(this);
    messageLabel->setFont(platform::Font::system(16));
    barcodeLabel = new platform::Label(this);
    barcodeLabel->setFont(platform::Font::system(14));
    // Starts with no offset, so messageCenterYOffset reads 0 until setMessage is called.
    placeMessage(0);
}

// remake replaces the label's earlier constraints, so repeated calls do not pile up competing
// centres.
void OVCarmenTipView::placeMessage(double centerYOffset) {
    messageCenterYOffset_ = centerYOffset;
    ConstraintMaker::remake(messageLabel)
        .centerX(anchors().centerX)
        .centerY(anchors().centerY, centerYOffset);
    // Placed after the message, so it follows where the message now sits.
    ConstraintMaker::remake(barcodeLabel).centerX(anchors().centerX).top(messageLabel->anchors().bottom, 10);
}

void OVCarmenTipView::setMessage(const QString &message, const QString &ticketNumber) {
    messageLabel->setText(message);
    // Only this exact text hides the number line and recentres the message; any other text,
    // success or failure, keeps it 10 above centre.
    const bool noTicket = message == u"没有该门票"_s;
    barcodeLabel->setHidden(noTicket);
    placeMessage(noTicket ? 0 : kMessageAboveCentre);
    // The number text is set even while hidden, so it is current whenever a later message shows
    // it.
    barcodeLabel->setText(u"票号 : %1"_s.arg(ticketNumber));
    // Equality, not containment: only the plain success message is green.
    const bool success = message == u"扫描成功"_s;
    messageLabel->setTextColor(colorWithHexString(success ? u"48BB7F"_s : u"FE4539"_s));
    barcodeLabel->setTextColor(colorWithHexString(success ? u"48BB7F"_s : u"666666"_s));
    setNeedsLayout();
    layoutIfNeeded();
}
