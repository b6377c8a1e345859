/*
 * Builds the white totals bar of a sale-records tab: a hairline along the top edge, a bold "合计："
 * title, and under it one label that configText fills with the online and cash totals.
 */
#include "tickets/OVTicketSaleRecordBottomView.h"

#include "platform/ui/AttributedString.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "uikit/UIColor+Theme.h"

using namespace Qt::StringLiterals;

OVTicketSaleRecordBottomView::OVTicketSaleRecordBottomView(QWidget *parent) : platform::View(parent) {
    setBackgroundColor(Qt::white);
    auto *line = new platform::View;
    line->setBackgroundColor(tableViewSeparatorColor());
    addSubview(line);
    platform::ConstraintMaker::make(line)
        .top(anchors().top)
        .left(anchors().left)
        .right(anchors().right)
        .height(0.5);

    auto *title = new platform::Label(u"合计："_s);
    title->setFont(platform::Font::boldSystem(17));
    title->setTextColor(textBlackColor());
    addSubview(title);
    // Title and total stack to 13 + 21 + 6 + 23 = 63 points, which fits the 70-point bar the list
    // controller gives when there is no bottom safe area.
    platform::ConstraintMaker::make(title).top(anchors().top, 13).left(anchors().left, 16).height(21);

    totalLabel = new platform::Label;
    addSubview(totalLabel);
    platform::ConstraintMaker::make(totalLabel)
        .top(title->anchors().bottom, 6)
        .left(anchors().left, 16)
        .right(anchors().right, -16)
        .height(23);
}

// The amounts go in as the server sent them, with no formatting; for online "120" and cash "30"
// the label reads "在线收款：¥120；现金：¥30". The captions are plain 17-point and each ¥ sign and amount
// is bold 21-point.
void OVTicketSaleRecordBottomView::configText(const QString &onlineAmount, const QString &cashAmount) {
    const platform::TextAttributes plain{platform::Font::system(17), textBlackColor()};
    const platform::TextAttributes strong{platform::Font::boldSystem(21), textBlackColor()};
    platform::AttributedString text(u"在线收款："_s, plain);
    text.append(platform::AttributedString(u"¥"_s, strong));
    text.append(platform::AttributedString(onlineAmount, strong));
    text.append(platform::AttributedString(u"；现金："_s, plain));
    text.append(platform::AttributedString(u"¥"_s, strong));
    text.append(platform::AttributedString(cashAmount, strong));
    totalLabel->setAttributedText(text);
}
