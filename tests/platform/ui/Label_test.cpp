/*
 * Checks that a one-line Label with adjustsFontSizeToFitWidth shrinks every font run of its text
 * by one shared factor until the text fits, never below the minimum scale factor. It also checks
 * that a label of several lines does not shrink. Each case builds a wide reference label and a
 * narrower shrinking one, renders both, and compares the heights of their dark pixels.
 */
#include "Ink.h"
#include "WindowFixture.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

using platform::Label;

namespace {

// Dark means a gray level below 128, so the label's white background never counts as ink.
bool isDark(const QColor &color) {
    return qGray(color.rgb()) < 128;
}

// Runs in two sizes: all of them shrink together.
platform::AttributedString amount() {
    platform::AttributedString text(QStringLiteral("1234567890"), {platform::Font::boldSystem(34)});
    text.append(platform::AttributedString(QStringLiteral("元"), {platform::Font::system(16)}));
    return text;
}

// The height shares bound the ratio of the shrunk label's ink height to the full-size label's ink
// height.
struct ShrinkCase {
    const char *what;
    double widthShare;  // of the width the text needs at full size
    double minimumScaleFactor;
    int numberOfLines;
    double lowestHeightShare, highestHeightShare;
};

class LabelShrink : public orvotest::WindowFixture, public ::testing::WithParamInterface<ShrinkCase> {
protected:
    Label *label(double width, int lines) {
        auto *l = new Label(window.get());
        l->setBackgroundColor(Qt::white);
        l->setAttributedText(amount());
        l->setNumberOfLines(lines);
        l->setFrame(QRectF(0, 100, width, 60));
        return l;
    }
};

TEST_P(LabelShrink, FontsShrinkUntilTheTextFitsButNotBelowTheMinimum) {
    const ShrinkCase &c = GetParam();
    Label *full = label(1000, 1);
    const double needed = full->intrinsicContentSize().width();
    // The width is floored from the full label's natural width; e.g. a natural width of 300 at
    // share 0.5 gives 150.
    Label *shrinking = label(std::floor(needed * c.widthShare), c.numberOfLines);
    shrinking->setAdjustsFontSizeToFitWidth(true);
    shrinking->setMinimumScaleFactor(c.minimumScaleFactor);
    ui.flush();

    const QRect fullInk = orvotest::inkRect(full, isDark);
    const QRect ink = orvotest::inkRect(shrinking, isDark);
    ASSERT_FALSE(ink.isEmpty()) << c.what;
    // Every run shrinks by the same factor, so the ratio of ink heights stands for the font scale.
    const double heightShare = double(ink.height()) / fullInk.height();
    EXPECT_GE(heightShare, c.lowestHeightShare) << c.what;
    EXPECT_LE(heightShare, c.highestHeightShare) << c.what;
    // The ink must end inside the label, even when the minimum holds and the text is cut.
    EXPECT_LE(ink.right(), shrinking->width() - 1) << c.what;
    // Shrinking only changes how the text is drawn, not the size the label reports.
    EXPECT_EQ(shrinking->intrinsicContentSize(), full->intrinsicContentSize()) << "its natural size stays";
}

void PrintTo(const ShrinkCase &c, std::ostream *os) {
    *os << c.what;
}

// The case with numberOfLines 0 lets the text wrap onto more lines, so its ink may grow up to
// three times as tall instead of shrinking.
INSTANTIATE_TEST_SUITE_P(
    Cases, LabelShrink,
    ::testing::Values(ShrinkCase{"a text that fits keeps its size", 1.2, 0, 1, 1, 1},
                      ShrinkCase{"half the room halves the fonts", 0.5, 0, 1, 0.4, 0.56},
                      ShrinkCase{"only as much as needed", 0.8, 0, 1, 0.7, 0.85},
                      ShrinkCase{"the minimum holds and the text is cut", 0.3, 0.75, 1, 0.7, 0.8},
                      ShrinkCase{"a label of several lines does not shrink", 0.5, 0, 0, 1, 3}));

}  // namespace
