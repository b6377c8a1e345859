/*
 * Checks the small helpers added to buttons, bar items, images, bundles, navigation bars and
 * views. `blank` builds a red bitmap of the given pixel size with a chosen scale and orientation.
 * The view tests run inside the app fixture, where taps and grabs work on views that are shown.
 */
#include "support/AppFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "uikit/PodBundleHelp.h"
#include "uikit/UIBarButtonItem+HLCreate.h"
#include "uikit/UIButton+HLBlock.h"
#include "uikit/UIButton+HLEdgeInsets.h"
#include "uikit/UIImage+HLColorImage.h"
#include "uikit/UIImage+HLFixOrientation.h"
#include "uikit/UINavigationBar+HLHideLine.h"
#include "uikit/UIView+HLDashLine.h"
#include "uikit/UIView+XXKit.h"

#include <QDir>
#include <QTemporaryDir>

using platform::Button;
using platform::EdgeInsets;
using platform::Image;

namespace {

Image blank(QSize pixels, double scale = 1, Image::Orientation orientation = Image::Orientation::Up) {
    QImage bitmap(pixels, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::red);
    return Image(bitmap, scale, orientation);
}

// An image button that fits in less than 40 points across becomes 40 high; one higher than 40
// becomes 40 wide.
TEST(BarButtonFactories, ImageButtonsAreBroughtToFortyPoints) {
    // Traced from the table: 20x10 and 30x60 are under 40 wide, so their height becomes 40 with
    // the ratio kept, giving 80x40 and 20x40. 50x80 is 40 or wider and taller than 40, so its
    // width becomes 40, giving 40x64. 50x30 stays as it is.
    const struct {
        QSize fitted;
        QSizeF expected;
    } cases[] = {{{20, 10}, {80, 40}}, {{30, 60}, {20, 40}}, {{50, 80}, {40, 64}}, {{50, 30}, {50, 30}}};
    QObject target;
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(c.fitted.width()).arg(c.fitted.height()).toStdString());
        std::unique_ptr<platform::BarButtonItem> item(itemWithTarget(
            &target, [] {}, blank(c.fitted)));
        EXPECT_EQ(item->customView()->size(), c.expected.toSize());
    }
}

TEST(BarButtonFactories, TextButtonsAreBlackByDefaultAndSendTheirActionToALivingTarget) {
    int taps = 0;
    auto target = std::make_unique<QObject>();
    std::unique_ptr<platform::BarButtonItem> item(itemWithTarget(
        target.get(), [&] { ++taps; }, QStringLiteral("保存")));
    // The button may be the item's own button or its custom view.
    auto *button = item->button() ? item->button() : qobject_cast<Button *>(item->customView());
    ASSERT_TRUE(button);
    EXPECT_EQ(button->titleColor(), QColor(Qt::black));
    EXPECT_GE(button->frame().height(), 40);
    // The first event reaches the living target. After the target is destroyed, the second event
    // runs nothing, so the count stays at 1.
    Q_EMIT button->touchUpInside();
    target.reset();
    Q_EMIT button->touchUpInside();
    EXPECT_EQ(taps, 1);
    // A fixed space keeps the width it is given.
    std::unique_ptr<platform::BarButtonItem> space(fixedSpaceWithWidth(12));
    EXPECT_TRUE(space->isFixedSpace());
    EXPECT_EQ(space->width(), 12);
}

TEST(ButtonEdgeInsets, ImagePositionsFollowTheTableAndOtherTypesChangeNothing) {
    Button button;
    button.setImage(blank({20, 10}));
    button.setTitle(QStringLiteral("扫码"));
    // Very large bounds measure the title on a single line.
    const double titleWidth =
        sizeForText(button.title(), button.titleLabel()->font(), {1e30, 1e30}, 5).width();
    setImagePositionWithType(&button, 0, 6);
    // Type 0 with spacing 6 pushes the title 6 from the image on its left side and gives the image
    // a right inset of 6.
    EXPECT_EQ(button.titleEdgeInsets(), (EdgeInsets{0, 6, 0, 0}));
    EXPECT_EQ(button.imageEdgeInsets(), (EdgeInsets{0, 0, 0, 6}));
    setImagePositionWithType(&button, 2, 4);
    const double titleHeight =
        sizeForText(button.title(), button.titleLabel()->font(), {1e30, 1e30}, 5).height();
    // Type 2 moves the title left by the image's 20-point width and down by its 10-point height
    // plus the spacing 4. The image moves up by the title's height plus 4 and right by the title's
    // width.
    EXPECT_EQ(button.titleEdgeInsets(), (EdgeInsets{0, -20, -(10 + 4), 0}));
    EXPECT_EQ(button.imageEdgeInsets(), (EdgeInsets{-(titleHeight + 4), 0, 0, -titleWidth}));
    // Unknown types leave the insets from the last call unchanged.
    for (qint64 type : {4, -1}) {
        setImagePositionWithType(&button, type, 9);
        EXPECT_EQ(button.imageEdgeInsets(), (EdgeInsets{-(titleHeight + 4), 0, 0, -titleWidth}));
    }
}

TEST(ButtonBlock, ASecondHandlerReplacesTheFirstAndRunsOncePerEvent) {
    Button button;
    QStringList ran;
    hl_addEventHandler(
        &button, [&](Button *) { ran << "first"; }, HLControlEventTouchUpInside);
    // The second registration replaces the first, and the block receives the button that sent the
    // event.
    hl_addEventHandler(
        &button, [&](Button *b) { ran << (b == &button ? "second" : "?"); }, HLControlEventTouchUpInside);
    Q_EMIT button.touchUpInside();
    EXPECT_EQ(ran, QStringList{"second"});
}

TEST(ColorImages, ColourAndResizeGiveNothingForMissingColoursAndEmptySizes) {
    // An invalid colour or a zero width gives a null image. The default size is a 1x1 red image.
    EXPECT_TRUE(hl_imageWithColor(QColor()).isNull());
    EXPECT_TRUE(hl_imageWithColor(Qt::red, {0, 10}).isNull());
    const Image dot = hl_imageWithColor(Qt::red);
    EXPECT_EQ(dot.size(), QSizeF(1, 1));
    EXPECT_EQ(dot.bitmap().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_TRUE(hl_imageByResizeToSize(dot, {10, -1}).isNull());
    // Sizes are in points, so a scale of 2 doubles them in pixels: 30x20 becomes 60x40, and
    // cropping 10x5 gives 20x10.
    EXPECT_EQ(hl_imageByResizeToSize(blank({10, 10}, 2), {30, 20}).bitmap().size(), QSize(60, 40));
    EXPECT_TRUE(hl_imageByCropToRect(blank({10, 10}), {0, 0, 0, 5}).isNull());
    EXPECT_EQ(hl_imageByCropToRect(blank({40, 40}, 2), {5, 5, 10, 5}).bitmap().size(), QSize(20, 10));
    // The grey version keeps the pixel size and uses an 8-bit grey format.
    const Image grey = hl_changeGrayImage(blank({7, 3}));
    EXPECT_EQ(grey.bitmap().format(), QImage::Format_Grayscale8);
    EXPECT_EQ(grey.bitmap().size(), QSize(7, 3));
}

TEST(FixOrientation, UprightImagesComeBackAsTheyAreTurnedOnesTurned) {
    const Image up = blank({30, 40});
    // An upright image comes back as the very same image.
    EXPECT_TRUE(hl_fixOrientation(up).isSameImage(up));

    QImage landscape(QSize(40, 30), QImage::Format_ARGB32_Premultiplied);
    landscape.fill(Qt::white);
    landscape.setPixelColor(0, 0, Qt::blue);  // top-left of the sensor
    const Image photo(landscape, 1, Image::Orientation::Right);
    // A 40x30 bitmap tagged Right reports a 30x40 size.
    EXPECT_EQ(photo.size(), QSizeF(30, 40));
    const Image fixed = hl_fixOrientation(photo);
    EXPECT_EQ(fixed.orientation(), Image::Orientation::Up);
    EXPECT_EQ(fixed.bitmap().size(), QSize(30, 40));
    // Once fixed, the bitmap is really 30x40 and upright, and the sensor's top-left pixel ends up
    // at the top right.
    EXPECT_EQ(fixed.bitmap().pixelColor(29, 0), QColor(Qt::blue)) << "turned a quarter clockwise";
}

TEST(PodBundle, ABundleBesideTheProgramComesBeforeOneInAFramework) {
    QTemporaryDir main;
    const QString framework = main.filePath(QStringLiteral("Frameworks/HLKit.framework/HLKit.bundle"));
    ASSERT_TRUE(QDir().mkpath(framework));
    // With only the framework copy present, that copy is found. Once a bundle exists beside the
    // program, it is returned instead.
    EXPECT_EQ(getCurrentBundleWithKey(QStringLiteral("HLKit"), main.path()), framework);
    ASSERT_TRUE(QDir().mkpath(main.filePath(QStringLiteral("HLKit.bundle"))));
    EXPECT_EQ(getCurrentBundleWithKey(QStringLiteral("HLKit"), main.path()),
              main.filePath(QStringLiteral("HLKit.bundle")));
    // An unknown key gives no path.
    EXPECT_FALSE(getCurrentBundleWithKey(QStringLiteral("None"), main.path()));
    // `bundleKey` finds a named image inside the bundle and gives null for a name that is not
    // there.
    EXPECT_FALSE(bundleKey(QStringLiteral("HLProgressHUD"), QStringLiteral("icon_pod_hud_success")).isNull());
    EXPECT_TRUE(bundleKey(QStringLiteral("HLProgressHUD"), QStringLiteral("missing")).isNull());
}

class ViewCategoryTest : public orvotest::AppFixture {};

TEST_F(ViewCategoryTest, EachTapHandleCallAddsOneMoreHandlerRunningTheLatestBlock) {
    auto *screen = show(new platform::ViewController);
    auto *card = new platform::View(QRectF(50, 100, 200, 100), screen->view());
    card->setUserInteractionEnabled(false);
    QStringList ran;
    ov_tapHandle(card, [&] { ran << "first"; });
    // Adding a handler turns user interaction back on.
    EXPECT_TRUE(card->isUserInteractionEnabled());
    ui.tap(card);
    EXPECT_EQ(ran, QStringList{"first"});
    ran.clear();
    ov_tapHandle(card, [&] { ran << "second"; });
    ui.tap(card);
    // The second call adds a handler instead of replacing the first, and both run the latest
    // block, so one tap gives "second" twice.
    EXPECT_EQ(ran, QStringList({"second", "second"}));
}

TEST_F(ViewCategoryTest, LinesCornersHairlinesAndDashes) {
    std::unique_ptr<platform::View> line(initLineViewWithFrame({0, 0, 100, 0.5}));
    // A line view defaults to the colour (222, 223, 225).
    EXPECT_EQ(line->backgroundColor(), QColor(222, 223, 225));
    addCornerWithCornerRadius(line.get(), 4, Qt::red);
    EXPECT_TRUE(line->clipsToBounds());
    // Adding corners clips to bounds and sets a 0.5 border along with the radius.
    EXPECT_EQ(line->borderWidth(), 0.5);
    EXPECT_EQ(line->cornerRadius(), 4);

    platform::NavigationBar bar;
    hl_setBottomHairlineColor(&bar, Qt::red);
    EXPECT_EQ(bar.hairlineColor(), QColor(Qt::red));
    hl_hideBottomHairline(&bar);
    // Hiding the hairline leaves its colour invalid.
    EXPECT_FALSE(bar.hairlineColor().isValid());

    platform::View dashed(QRectF(0, 0, 200, 1));
    hl_drawDashLine(&dashed, 1, 2, Qt::gray, 1);
    hl_drawDashLine(&dashed, 1, 2, Qt::gray, 0);
    const QList<QWidget *> layers = dashed.subviews();
    // Both the across (1) and the down (0) calls add a line that covers the view's full bounds.
    ASSERT_EQ(layers.size(), 2) << "every call adds a line";
    EXPECT_EQ(platform::frameOf(layers[0]), QRectF(0, 0, 200, 1))
        << "inside the view, where nothing clips it";
    EXPECT_EQ(platform::frameOf(layers[1]), QRectF(0, 0, 200, 1));
}

// Dashes and gaps of the spacing's length, in the line's own colour, whichever way the line runs.
TEST_F(ViewCategoryTest, DashedLinesFillThinViewsInTheirOwnColour) {
    struct Case {
        QRectF frame;
        qint64 type;
    };
    // Covers a line across a 1-high view, a line down a 1-wide view, and a line across a 2-high
    // view drawn 2 thick.
    for (const Case &c : {Case{{0, 0, 40, 1}, 1}, Case{{0, 0, 1, 40}, 0}, Case{{0, 0, 40, 2}, 1}}) {
        platform::View host(c.frame);
        host.setBackgroundColor(Qt::white);
        hl_drawDashLine(&host, c.frame.height() == 2 ? 2 : 1, 3, QColor(0xE5, 0xE5, 0xE5), c.type);
        const QImage picture = host.grab().toImage();
        const bool across = c.type != 0;
        QString pattern;
        for (int at = 0; at < 12; ++at) {
            // Lines across are read along the bottom row and lines down along the left column. Any
            // pixel that is neither the line colour nor white shows as '?'.
            const QColor pixel =
                across ? picture.pixelColor(at, picture.height() - 1) : picture.pixelColor(0, at);
            pattern += pixel == QColor(0xE5, 0xE5, 0xE5) ? u'-' : pixel == QColor(Qt::white) ? u' ' : u'?';
        }
        // With spacing 3, the first 12 pixels must be three dashes, three gaps, three dashes and
        // three gaps.
        EXPECT_EQ(pattern, QStringLiteral("---   ---   ")) << c.frame.width() << "x" << c.frame.height();
    }
}

}  // namespace
