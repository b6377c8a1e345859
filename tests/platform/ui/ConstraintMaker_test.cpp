/*
 * Tests ConstraintMaker chains, in which each call pins one anchor of a view to an anchor of its
 * superview or a sibling, with an offset, a multiplier or a fixed size. Frames are resolved when
 * the container runs layoutIfNeeded. The fixture gives a 375 by 812 container in the window. The
 * cases cover later constraints replacing earlier ones, references to a sibling constrained later,
 * labels sized by their text, and safe-area anchors.
 */
#include "WindowFixture.h"

#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

using platform::ConstraintMaker;
using platform::Label;
using platform::View;

namespace {

class ConstraintTest : public orvotest::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        container = new View(QRectF(0, 0, 375, 812), window.get());
    }
    View *container = nullptr;
};

TEST_F(ConstraintTest, EdgesSizesAndCentresResolveAgainstSuperviewAndSiblings) {
    auto *header = new View(container);
    auto *title = new View(container);
    auto *badge = new View(container);
    // The edges leave 15 on each side (width 375 - 30 = 345); the later height and top replace the
    // vertical edges.
    ConstraintMaker::make(header)
        .edges(container->anchors(), {15, 0, 15, 0})
        .height(60)
        .top(container->anchors().top);
    // Top 60 + 10 = 70; right edge 360 - 20 = 340, so width 325; height 0.5 * 60 = 30.
    ConstraintMaker::make(title)
        .top(header->anchors().bottom, 10)
        .left(header->anchors().left)
        .right(header->anchors().right, -20)
        .height(header->anchors().height, 0.5);
    // Centred on the title, whose centre is (177.5, 85): 177.5 - 10 = 167.5 and 85 - 10 = 75.
    ConstraintMaker::make(badge).size({20, 20}).center(title->anchors());
    container->layoutIfNeeded();
    EXPECT_EQ(header->frame(), QRectF(15, 0, 345, 60)) << "the later top and height win over the edges";
    EXPECT_EQ(title->frame(), QRectF(15, 70, 325, 30));
    EXPECT_EQ(badge->frame(), QRectF(167.5, 75, 20, 20));
}

TEST_F(ConstraintTest, ASiblingMadeLaterCanBeReferredToByOneMadeBefore) {
    auto *below = new View(container);
    auto *above = new View(container);
    ConstraintMaker::make(above)
        .top(container->anchors().top, 100)
        .left(container->anchors().left)
        .size({50, 40});
    // `below` was made first, yet takes its place from `above`: bottom 100 + 40 + 5 = 145, left at
    // above's right edge, 50.
    ConstraintMaker::make(below).top(above->anchors().bottom, 5).left(above->anchors().right).size({10, 10});
    container->layoutIfNeeded();
    EXPECT_EQ(below->frame(), QRectF(50, 145, 10, 10));
}

TEST_F(ConstraintTest, LabelsTakeTheirNaturalSizeAndWrapToAFixedWidth) {
    auto *one = new Label(QStringLiteral("短"), container);
    one->setFont(platform::Font::system(14));
    // Sixty wide characters; with unlimited lines and both sides pinned the label takes 375 - 20 =
    // 355 points of width and grows in height to wrap.
    auto *many = new Label(QString(60, QChar(0x4E2D)), container);
    many->setFont(platform::Font::system(14));
    many->setNumberOfLines(0);
    ConstraintMaker::make(one).left(container->anchors().left, 10).top(container->anchors().top, 10);
    ConstraintMaker::make(many)
        .left(container->anchors().left, 10)
        .right(container->anchors().right, -10)
        .top(one->anchors().bottom);
    container->layoutIfNeeded();
    // Pinned only by left and top, the label takes its intrinsic size.
    EXPECT_EQ(one->frame().size(), one->intrinsicContentSize());
    EXPECT_EQ(many->frame().width(), 355);
    EXPECT_GT(many->frame().height(), 2.5 * one->frame().height())
        << "60 characters of 14 points need 3 lines";

    // New text must be measured again at the next layout.
    one->setText(QStringLiteral("长一些的文字"));
    container->layoutIfNeeded();
    EXPECT_EQ(one->frame().size(), one->intrinsicContentSize()) << "new text, new size";
}

TEST_F(ConstraintTest, SafeAreaAnchorsKeepClearOfStatusBarAndHomeIndicator) {
    auto *content = new View(container);
    ConstraintMaker::make(content).edges(platform::safeAreaOf(container));
    container->layoutIfNeeded();
    // The expected frame takes 44 points off the top and 34 off the bottom.
    EXPECT_EQ(content->frame(), QRectF(0, 44, 375, 812 - 44 - 34));
}

}  // namespace
