/*
 * Checks how OVCarmenTipView lays out and colours its two labels for each message it is given. One
 * view is placed over a black background and reused across four cases. Each case sets a message
 * with the same number and flushes layout. It then compares both texts, whether the number shows,
 * the message's vertical offset, both colours and the gap between the labels, and takes a
 * snapshot. Only the exact success text gets green on both labels; longer or marked-up variants
 * get red over grey.
 */
#include "tickets/OVCarmenTipView.h"

#include "platform/ui/Label.h"
#include "support/AppFixture.h"
#include "uikit/UIColor+HLHexString.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class CarmenTip : public orvotest::AppFixture {};

TEST_F(CarmenTip, ColoursAndNumberByTheMessage) {
    const struct {
        QString message;
        bool numberShown;
        double centreOffset;
        QString messageColour, numberColour;
    } cases[] = {
        {u"扫描成功"_s, true, -10, u"48BB7F"_s, u"48BB7F"_s},
        {u"没有该门票"_s, false, 0, u"FE4539"_s, u"666666"_s},
        {u"扫描成功，请入场"_s, true, -10, u"FE4539"_s, u"666666"_s},
        {u"<font color=green>扫描成功</font>"_s, true, -10, u"FE4539"_s, u"666666"_s},
    };
    // Over the dark camera picture, as the scan hub lays it.
    show(new platform::ViewController)->view()->setBackgroundColor(Qt::black);
    auto *tip = new OVCarmenTipView(QRectF(50, 100, 275, 70), window.get());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        tip->setMessage(c.message, u"SH20241012001"_s);
        ui.flush();
        EXPECT_EQ(tip->messageLabel->text(), c.message) << "plain text, as sent";
        EXPECT_EQ(tip->barcodeLabel->text(), u"票号 : SH20241012001"_s);
        EXPECT_EQ(!tip->barcodeLabel->isHidden(), c.numberShown);
        EXPECT_EQ(tip->messageCenterYOffset(), c.centreOffset);
        // The view is 70 high, so its centre is at 35, and the message centre sits at 35 plus the
        // offset: 35 - 10 = 25 when the number is shown.
        EXPECT_EQ(tip->messageLabel->frame().center().y(), 35 + c.centreOffset);
        EXPECT_EQ(tip->messageLabel->textColor(), colorWithHexString(c.messageColour));
        EXPECT_EQ(tip->barcodeLabel->textColor(), colorWithHexString(c.numberColour));
        if (c.numberShown) {
            // The number always sits 10 below the bottom of the message.
            EXPECT_EQ(tip->barcodeLabel->frame().top(), tip->messageLabel->frame().bottom() + 10);
        }
        // The case's index, found by pointer subtraction within the array, names the snapshot, so
        // each case gets its own image.
        ui.snapshot(u"carmen_tip_"_s + QString::number(&c - cases));
    }
}

}  // namespace
