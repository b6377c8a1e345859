#include "platform/scan/PreviewPixels.h"
#include "platform/scan/ScanOverlayView.h"

#include <gtest/gtest.h>

using platform::scan::viewRectInPicture;

namespace {

struct Mapping {
    const char *name;
    QSize picture;
    QSizeF view;
    QRectF inView;
    QRect inPicture;
};

TEST(PreviewPixels, ViewRectanglesMapToThePixelsTheyShow) {
    const Mapping cases[] = {
        // The same shape at half size: everything doubles.
        {"same aspect", {200, 100}, {100, 50}, {10, 10, 20, 10}, {20, 20, 40, 20}},
        // A landscape picture filling a portrait view: height fits, 100 pixels cut off either side.
        {"cut at the sides", {400, 300}, {200, 300}, {50, 100, 100, 50}, {150, 100, 100, 50}},
        // A portrait picture filling a landscape view at twice its size: 200 points cut off top and bottom.
        {"cut at top and bottom", {300, 400}, {600, 400}, {100, 100, 200, 100}, {50, 150, 100, 50}},
        {"partly off the picture", {100, 100}, {100, 100}, {-10, -10, 50, 50}, {0, 0, 40, 40}},
        {"fractional edges take the touched pixels",
         {100, 100},
         {100, 100},
         {10.5, 10.5, 5, 5},
         {10, 10, 6, 6}},
    };
    for (const Mapping &c : cases)
        EXPECT_EQ(viewRectInPicture(c.inView, c.view, c.picture), c.inPicture) << c.name;
}

TEST(PreviewPixels, NothingShownMapsToNothing) {
    // The part of the view beyond the shown picture (none: fill covers it), an empty rectangle, no picture.
    EXPECT_TRUE(viewRectInPicture({150, 0, 10, 10}, {100, 100}, {100, 100}).isEmpty());
    EXPECT_TRUE(viewRectInPicture({10, 10, 0, 10}, {100, 100}, {100, 100}).isEmpty());
    EXPECT_TRUE(viewRectInPicture({10, 10, 10, 10}, {100, 100}, {}).isEmpty());
}

TEST(PreviewPixels, TheScanFrameOfAPhoneCutsTheMiddleOfACameraFrame) {
    platform::scan::ScanOverlayStyle style;
    style.centerUpOffset = 20;
    style.sideInset = 50;
    style.widthToHeightRatio = 5.0 / 3;
    const QRectF frame = platform::scan::ScanOverlayView::decodingRect({0, 0, 375, 812}, style);
    EXPECT_EQ(frame, QRectF(50, 303.5, 275, 165));
    // 640 x 480 shown 812 points high: 1.6917 points a pixel, 353.8 points cut off either side.
    const QRect cut = viewRectInPicture(frame, {375, 812}, {640, 480});
    EXPECT_EQ(cut, QRect(QPoint(238, 179), QPoint(401, 276)));
}

}  // namespace
