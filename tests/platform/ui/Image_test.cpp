/*
 * Checks that Image::fromFile gives a bitmap sized for the screen: the shown size in points times
 * Image::screenScale() sets the bitmap's pixels, whether the file is a vector drawing or a raster
 * photo and whether or not its name carries a scale suffix. Before each parameterized case, the
 * fixture writes an SVG and two identical PNGs into a fresh temporary folder. A separate test
 * loads a file with no shown size.
 */
#include "platform/ui/Image.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using platform::Image;

namespace {

// One case: a file name inside the fixture's folder and the size in points it is asked to show at.
struct ShownPicture {
    const char *file;
    QSizeF shown;  // points
};

class PictureAtItsShownSize : public ::testing::TestWithParam<ShownPicture> {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        QFile svg(folder.filePath(u"drawing.svg"_s));
        ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
        svg.write(R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="40" viewBox="0 0 100 40">)"
                  R"(<rect width="100" height="40" fill="#BF153D"/></svg>)");
        svg.close();
        // Both PNGs get the same 400x300 pixels, so any difference between their results comes
        // from the "@2x" in the name alone.
        QImage photo(400, 300, QImage::Format_RGB32);
        photo.fill(Qt::darkGreen);
        ASSERT_TRUE(photo.save(folder.filePath(u"photo.png"_s)));
        ASSERT_TRUE(photo.save(folder.filePath(u"photo@2x.png"_s)));
    }

    QTemporaryDir folder;
};

}  // namespace

TEST_P(PictureAtItsShownSize, HasThePixelsOfThatSizeOnThisScreen) {
    const ShownPicture &picture = GetParam();
    const double scale = Image::screenScale();
    const Image image = Image::fromFile(folder.filePath(QString::fromLatin1(picture.file)), picture.shown);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.scale(), scale);
    EXPECT_EQ(image.size(), picture.shown);
    // For example, photo.png shown at 100x75 on a screen of scale 2 must give a 200x150 bitmap,
    // although the file holds 400x300 pixels.
    EXPECT_EQ(image.bitmap().size(), (picture.shown * scale).toSize());
}

// In the last case the shown size wins over the "@2x" in the name: the scale expected is still the
// screen's.
INSTANTIATE_TEST_SUITE_P(Files, PictureAtItsShownSize,
                         ::testing::Values(ShownPicture{"drawing.svg", {50, 20}},     // smaller than drawn
                                           ShownPicture{"drawing.svg", {300, 120}},   // larger
                                           ShownPicture{"photo.png", {100, 75}},
                                           ShownPicture{"photo@2x.png", {100, 75}}));  // the name's scale yields

TEST(Image, WithoutAShownSizeAFileKeepsItsOwnSizeAndScale) {
    QTemporaryDir folder;
    QImage photo(400, 300, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    ASSERT_TRUE(photo.save(folder.filePath(u"photo@2x.png"_s)));
    // With no shown size, the "@2x" suffix makes the scale 2, so 400x300 pixels become 200x150
    // points; an empty QSizeF at the last check counts as no size.
    const Image image = Image::fromFile(folder.filePath(u"photo@2x.png"_s));
    EXPECT_EQ(image.scale(), 2);
    EXPECT_EQ(image.size(), QSizeF(200, 150));
    EXPECT_EQ(Image::fromFile(folder.filePath(u"photo@2x.png"_s), QSizeF()).size(), QSizeF(200, 150));
}
