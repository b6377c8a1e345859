/*
 * Tests the photo picker's bottom bar. The fixture builds a 375 by 50 bar at y 600 in the test
 * window, gives it a counting delegate, shows it and flushes the UI before any test reads it.
 * Tests call refreshBarViewStateWithAllListCount with selection counts and edit permissions, then
 * check which buttons are enabled, the count text, the done title inset and the badge line.
 * Animations are read as presentation values while the fixture's clock advances in 0.02 s frames,
 * so no real time passes.
 */
#include "photopicker/HLPhotoPickerBarView.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/WindowFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Counts each delegate callback. previewAnswered sets what answersPreview returns, so a test can
// check that the bar skips the preview callback when the delegate declines it.
struct Taps : HLPhotoPickerBarViewDelegate {
    int edit = 0, original = 0, done = 0, preview = 0;
    bool previewAnswered = true;
    void bottomBarDidClickEditBtn() override { ++edit; }
    void bottomBarDidClickOriginalBtn() override { ++original; }
    void bottomBarDidClickDoneBtn() override { ++done; }
    bool answersPreview() const override { return previewAnswered; }
    void bottomBarDidClickPreviewBtn() override { ++preview; }
};

class BarView : public orvotest::WindowFixture {
protected:
    // With previewHidden true the bar has no preview button, and the edit button takes its place
    // at the left edge.
    HLPhotoPickerBarView *makeBar(bool previewHidden = false) {
        auto *bar =
            new HLPhotoPickerBarView(QRectF(0, 600, 375, 50), previewHidden, false, config, window.get());
        bar->setDelegate(&taps);
        bar->show();
        ui.flush();
        return bar;
    }

    // Every bar made by the fixture shares this configuration, so a change made before makeBar
    // reaches the next bar built.
    std::shared_ptr<HLPhotoPickerConfig> config = std::make_shared<HLPhotoPickerConfig>();
    Taps taps;
};

struct EditCase {
    qint64 all, photos, videos;
    bool photoEditable, videoEditable;
    bool editEnabled;
};

class EditRule : public BarView, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditRule, EditFollowsTheOneSelectedKind) {
    const EditCase c = GetParam();
    HLPhotoPickerBarView *bar = makeBar();
    bar->refreshBarViewStateWithAllListCount(c.all, c.photos, c.videos, c.photoEditable, c.videoEditable);
    EXPECT_EQ(bar->editBtn()->isEnabled(), c.editEnabled);
    EXPECT_TRUE(bar->doneBtn()->isEnabled());
    EXPECT_TRUE(bar->preViewBtn()->isEnabled());
    EXPECT_EQ(bar->countLabel()->text(), QString::number(c.all));
}

// Traced rows: one photo with photos editable enables edit. One video with only photos editable
// keeps it off. One video with videos editable turns it on. Two photos keep it off whatever the
// flags say. So edit is on only for exactly one item whose kind is editable, while done and
// preview follow any non-zero count.
INSTANTIATE_TEST_SUITE_P(Cases, EditRule,
                         ::testing::Values(EditCase{1, 1, 0, true, false, true},
                                           EditCase{1, 0, 1, true, false, false},
                                           EditCase{1, 0, 1, false, true, true},
                                           EditCase{2, 2, 0, true, true, false}));

TEST_F(BarView, BackToNothingDisablesAllAndCentresTheTitle) {
    HLPhotoPickerBarView *bar = makeBar();
    EXPECT_FALSE(bar->doneBtn()->isEnabled());
    EXPECT_FALSE(bar->preViewBtn()->isEnabled());
    EXPECT_TRUE(bar->doneLine()->isHidden());
    bar->refreshBarViewStateWithAllListCount(3, 3, 0, true, true);
    EXPECT_EQ(bar->countLabel()->text(), "3");
    EXPECT_DOUBLE_EQ(bar->countLabel()->scale(), 1);
    // While a count shows, the done title's right inset is -25. Clearing the count brings the
    // insets back to all zero.
    EXPECT_DOUBLE_EQ(bar->doneBtn()->titleEdgeInsets().right, -25);
    EXPECT_FALSE(bar->doneLine()->isHidden());
    EXPECT_EQ(bar->doneLine()->backgroundColor(), config->badgeNumColor);
    // Lets the count animation finish, so the clear below starts from rest.
    settle();
    bar->refreshBarViewStateWithAllListCount(0, 0, 0, true, true);
    // A zero count empties the label instead of showing 0.
    EXPECT_TRUE(bar->countLabel()->text().isEmpty());
    EXPECT_TRUE(bar->doneLine()->isHidden());
    EXPECT_EQ(bar->doneBtn()->titleEdgeInsets(), platform::EdgeInsets{});
    EXPECT_FALSE(bar->doneBtn()->isEnabled());
    EXPECT_FALSE(bar->preViewBtn()->isEnabled());
    EXPECT_FALSE(bar->editBtn()->isEnabled());
    EXPECT_EQ(bar->doneLine()->backgroundColor(), config->badgeNumDisableColor);
}

// The presentation scale starts at 0.1. 34 frames of 0.02 s reach 0.68 s, and the scale is still
// not exactly 1. The extra 0.03 s reaches 0.71 s, which is past the 0.7 s spring, so the scale
// lands on exactly 1.
TEST_F(BarView, CountPopsOnAZeroPointSevenSecondSpring) {
    HLPhotoPickerBarView *bar = makeBar();
    bar->refreshBarViewStateWithAllListCount(1, 1, 0, true, true);
    EXPECT_NEAR(bar->countLabel()->presentationScale(), 0.1, 1e-9);
    // Past full size on the way, as the badges pop.
    double largest = 0;
    for (int frame = 0; frame < 34; ++frame) {
        clock.advance(0.02);
        largest = std::max(largest, bar->countLabel()->presentationScale());
    }
    EXPECT_GT(largest, 1.1);
    EXPECT_NE(bar->countLabel()->presentationScale(), 1);
    clock.advance(0.03);
    EXPECT_DOUBLE_EQ(bar->countLabel()->presentationScale(), 1);
    EXPECT_DOUBLE_EQ(bar->doneBtn()->presentationTitleEdgeInsets().right, -25);

    // Back to nothing: the send title rides the same spring back to the middle.
    bar->refreshBarViewStateWithAllListCount(0, 0, 0, true, true);
    // Straight after the clear, the presentation inset still reads -25, so the move back is
    // animated and not applied at once.
    EXPECT_DOUBLE_EQ(bar->doneBtn()->presentationTitleEdgeInsets().right, -25);
    bool between = false;
    for (int frame = 0; frame < 34; ++frame) {
        clock.advance(0.02);
        const double right = bar->doneBtn()->presentationTitleEdgeInsets().right;
        // The bounds stay clear of both end values, so only a frame partway between them passes.
        between = between || (right < -2 && right > -23);
    }
    EXPECT_TRUE(between) << "the title passes through the way between";
    clock.advance(0.03);
    EXPECT_EQ(bar->doneBtn()->presentationTitleEdgeInsets(), platform::EdgeInsets{});
}

TEST_F(BarView, SendTitleComesFromTheConfiguration) {
    config->btnTitle = QStringLiteral("确定");
    config->photoCanEdit = false;
    config->videoCanEdit = false;
    HLPhotoPickerBarView *welfare = makeBar();
    EXPECT_EQ(welfare->doneBtn()->title(), "确定");
    for (const auto &[photos, videos] : {std::pair{1, 0}, std::pair{0, 1}}) {
        welfare->refreshBarViewStateWithAllListCount(1, photos, videos, config->photoCanEdit,
                                                     config->videoCanEdit);
        EXPECT_FALSE(welfare->editBtn()->isEnabled());
    }
    // On a bar built after the title is cleared, the default title shows again.
    config->btnTitle.clear();
    EXPECT_EQ(makeBar()->doneBtn()->title(), "发送");
}

TEST_F(BarView, OriginalTogglesAndReportsEveryTap) {
    HLPhotoPickerBarView *bar = makeBar();
    EXPECT_FALSE(bar->originalBtn()->isSelected());
    ui.tap(bar->originalBtn());
    EXPECT_TRUE(bar->originalBtn()->isSelected());
    ui.tap(bar->originalBtn());
    EXPECT_FALSE(bar->originalBtn()->isSelected());
    EXPECT_EQ(taps.original, 2);
    // Setting the state in code changes the selection but makes no delegate call.
    bar->configOriginalBtnSelected(true);
    EXPECT_TRUE(bar->originalBtn()->isSelected());
    EXPECT_EQ(taps.original, 2);
}

TEST_F(BarView, ButtonsReportToTheDelegateThatAnswers) {
    HLPhotoPickerBarView *bar = makeBar();
    // Refreshing to one item first enables the buttons, since they start disabled with nothing
    // selected.
    bar->refreshBarViewStateWithAllListCount(1, 1, 0, true, true);
    ui.tap(bar->editBtn());
    ui.tap(bar->doneBtn());
    ui.tap(bar->preViewBtn());
    EXPECT_EQ(taps.edit, 1);
    EXPECT_EQ(taps.done, 1);
    EXPECT_EQ(taps.preview, 1);
    taps.previewAnswered = false;
    ui.tap(bar->preViewBtn());
    EXPECT_EQ(taps.preview, 1);
}

// Preview sits at x 15 with width 50. Edit follows 5 points later at x 70. Original is centred,
// (375 - 80) / 2 = 147.5. Done is right-aligned at 375 - 15 - 78 = 282.
TEST_F(BarView, ButtonsSitWhereTheBarPlacesThem) {
    HLPhotoPickerBarView *withPreview = makeBar();
    EXPECT_EQ(withPreview->preViewBtn()->frame(), QRectF(15, 10, 50, 30));
    EXPECT_EQ(withPreview->editBtn()->frame(), QRectF(70, 10, 50, 30));
    EXPECT_EQ(withPreview->originalBtn()->frame(), QRectF(147.5, 10, 80, 30));
    EXPECT_EQ(withPreview->doneBtn()->frame(), QRectF(375 - 15 - 78, 10, 78, 30));
    HLPhotoPickerBarView *previewer = makeBar(true);
    EXPECT_EQ(previewer->preViewBtn(), nullptr);
    EXPECT_EQ(previewer->editBtn()->frame(), QRectF(15, 10, 50, 30));
}

}  // namespace
