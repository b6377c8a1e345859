/*
 * Builds one fixed-height row. A grey title and black content are chained left to right, 15 in
 * from the row's edge and 4 apart. An optional indicator picture follows the content. At the right
 * end a white sub-text sits either inside a right-hand picture or directly on the row. An optional
 * bottom hairline closes the row. Everything but the hairline is placed by constraints on the
 * row's anchors; the hairline takes its place from the frame given at construction.
 */
#include "tickets/OVCheckTkDisplayCellView.h"

#include "platform/device/DeviceInfo.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tickets/TicketResources.h"

using platform::ConstraintMaker;

namespace {

// Every label in the row gets the same system font: 15 on screens wider than 320, 13 otherwise. A
// 375-wide screen gets 15, a 320-wide one 13.
platform::Label *label(const QString &text, const QColor &color, QWidget *parent) {
    auto *l = new platform::Label(text, parent);
    l->setTextColor(color);
    l->setFont(platform::Font::system(OVCheckTkDisplayCellView::isBigScreen() ? 15 : 13));
    return l;
}

}  // namespace

bool OVCheckTkDisplayCellView::isBigScreen() {
    return platform::DeviceInfo::screenSize().width() > 320;
}

OVCheckTkDisplayCellView::OVCheckTkDisplayCellView(const QRectF &frame, const QString &title,
                                                   const QString &content, const QString &indicatorName,
                                                   const QString &rightName, const QString &subContent,
                                                   bool bottomLine, QWidget *parent)
    : platform::View(frame, parent), indicatorImageName(indicatorName), rightImageName(rightName) {
    loadTicketResources();
    leftTitleLabel = label(title, QColor(128, 128, 128), this);
    ConstraintMaker::make(leftTitleLabel).left(anchors().left, 15).centerY(anchors().centerY);

    leftContentLabel = label(content, Qt::black, this);
    ConstraintMaker::make(leftContentLabel)
        .left(leftTitleLabel->anchors().right, 4)
        .centerY(anchors().centerY);

    if (!indicatorName.isEmpty()) {
        indicatorImage = new platform::ImageView(platform::Image::named(indicatorName), this);
        ConstraintMaker::make(indicatorImage)
            .left(leftContentLabel->anchors().right, 4)
            .centerY(anchors().centerY);
    }

    // The sub-text label starts without a parent because its host depends on rightName. Inside the
    // picture it sits 25 in from the picture's right edge; otherwise it sits 15 in from the row's.
    rightContentLabel = label(subContent, Qt::white, nullptr);
    rightContentLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (!rightName.isEmpty()) {
        rightImage = new platform::ImageView(platform::Image::named(rightName), this);
        ConstraintMaker::make(rightImage).right(anchors().right, -15).centerY(anchors().centerY);
        rightImage->addSubview(rightContentLabel);
        ConstraintMaker::make(rightContentLabel)
            .right(rightImage->anchors().right, -25)
            .centerY(rightImage->anchors().centerY);
    } else {
        addSubview(rightContentLabel);
        ConstraintMaker::make(rightContentLabel).right(anchors().right, -15).centerY(anchors().centerY);
    }

    if (bottomLine) {
        // Example: a 65-high, 375-wide frame gives a 0.5-high line at y 64.5, from x 15 across the
        // remaining 360.
        bottomLineView = new platform::View(QRectF(15, frame.height() - 0.5, frame.width() - 15, 0.5), this);
        bottomLineView->setBackgroundColor(QColor(222, 223, 225));
    }
}
