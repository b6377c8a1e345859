/*
 * Drives an HLSearchBarView hosted in the gallery's root view through taps, input-method
 * composition, typing and the return key, and checks how it looks and what it reports. SetUp
 * builds each test's bar at 375 wide and points its change and done blocks at blockChanges and
 * searches. Delegates are attached per test, so the tests show which reports go to blocks, which
 * go to a delegate, and when. Layout checks call ui.flush() first so that frames set by margin or
 * accessory changes are read after layout.
 */
#include "WidgetGallery.h"

#include "platform/ui/Font.h"
#include "uikit/HLSearchBarView.h"

#include <gtest/gtest.h>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {

// Implements only the change report, as a delegate of the phone may.
class ChangeListener : public QObject, public HLSearchBarViewDelegate {
public:
    // Records each reported text in order, so a test can tell one report per committed edit from
    // one report per keystroke.
    void hlSearchBarViewTextDidChange(HLSearchBarView *, const QString &text) override {
        changes.append(text);
    }
    QStringList changes;
};

class SearchBarTest : public widgettest::WidgetGallery {
protected:
    void SetUp() override {
        WidgetGallery::SetUp();
        // The bar is built inside host's callback with root as its parent; the container frame
        // checked later is derived from its 375 width.
        host([this](platform::View *root) { bar = new HLSearchBarView(QRectF(0, 20, 375, 54), root); });
        // The blocks are set only after host returns, so nothing raised while the bar is being
        // built is recorded.
        bar->textDidChangedBlock = [this](const QString &text) { blockChanges.append(text); };
        bar->textDidClickDoneBlock = [this](const QString &text) { searches.append(text); };
    }

    HLSearchBarView *bar = nullptr;
    QStringList blockChanges, searches;
};

TEST_F(SearchBarTest, ANewBarShowsTheSearchPlaceholderOnAWhiteCapsule) {
    ui.snapshot(u"widgets-search-bar"_s);
    EXPECT_EQ(bar->inputView()->placeholder(), u"搜索"_s);
    const platform::TextAttributes placeholderLook =
        bar->inputView()->attributedPlaceholder()->attributesAt(0);
    EXPECT_EQ(placeholderLook.color, textPlaceholderColor());
    EXPECT_EQ(placeholderLook.font, platform::Font::system(17)) << "the placeholder is larger than the text";
    EXPECT_EQ(bar->inputView()->font().pointSizeF(), platform::Font::system(16).pointSizeF());
    EXPECT_EQ(bar->inputView()->textColor(), QColor(Qt::black));
    EXPECT_EQ(bar->inputContainerView()->backgroundColor(), QColor(Qt::white));
    EXPECT_EQ(bar->inputContainerView()->cornerRadius(), 17);
    // A width of 375 - 26 = 349 starting at x 16 leaves 10 on the right; the 34 height is twice
    // the 17 corner radius, which makes both ends full half circles.
    EXPECT_EQ(bar->inputContainerView()->frame(), QRectF(16, 10, 375 - 26, 34));
    EXPECT_EQ(bar->inputView()->clearButtonMode(), platform::ViewMode::Always);
}

TEST_F(SearchBarTest, ComposingTextIsReportedOnlyOnceCommitted) {
    ChangeListener listener;
    bar->setBarDelegate(&listener);
    ui.tap(bar->inputView());
    // Each prefix replaces the marked text, and none of them is committed.
    for (const QString &pinyin : {u"n"_s, u"ni"_s, u"nih"_s, u"niha"_s, u"nihao"_s}) ui.compose(pinyin);
    EXPECT_TRUE(listener.changes.isEmpty());
    EXPECT_TRUE(blockChanges.isEmpty());
    ui.commit(u"你好"_s);
    EXPECT_EQ(listener.changes, QStringList{u"你好"_s});
    EXPECT_EQ(blockChanges, QStringList{u"你好"_s});
    // After the commit, an ordinary key reports the whole field text, not just the new character.
    ui.typeIntoFocus(u"a"_s);
    EXPECT_EQ(blockChanges, (QStringList{u"你好"_s, u"你好a"_s}));
}

TEST_F(SearchBarTest, TheSearchKeyReportsOnlyAText) {
    ui.tap(bar->inputView());
    // Return on an empty field reports no search, and editing goes on.
    ui.pressReturn();
    EXPECT_TRUE(searches.isEmpty());
    EXPECT_TRUE(bar->inputView()->isEditing()) << "an empty search keeps the keyboard";
    ui.typeIntoFocus(u"zhang"_s);
    ui.pressReturn();
    EXPECT_EQ(searches, QStringList{u"zhang"_s});
    EXPECT_FALSE(bar->inputView()->isEditing());
}

TEST_F(SearchBarTest, BlocksRunWithoutADelegateAndAPartialDelegateHearsItsOwnReports) {
    QStringList begun, ended;
    bar->textDidBeginEditingBlock = [&](const QString &text) { begun.append(text); };
    bar->textDidEndEditingBlock = [&](const QString &text) { ended.append(text); };
    ui.type(bar->inputView(), u"ab"_s);
    bar->inputViewResignFirstResponder();
    // Editing began before the first key, so the begin block saw an empty text.
    EXPECT_EQ(begun, QStringList{QString()});
    EXPECT_EQ(ended, QStringList{u"ab"_s});
    // Typing reports after each key, with the text so far.
    EXPECT_EQ(blockChanges, (QStringList{u"a"_s, u"ab"_s}));

    ChangeListener listener;
    // The listener answers only the change report; the done block still receives the search, as
    // the last check shows.
    bar->setBarDelegate(&listener);
    bar->inputViewBecomeFirstResponder();
    ui.typeIntoFocus(u"c"_s);
    ui.pressReturn();
    EXPECT_EQ(listener.changes, QStringList{u"abc"_s});
    EXPECT_EQ(searches, QStringList{u"abc"_s});
}

TEST_F(SearchBarTest, SettersApplyAtOnce) {
    bar->setBarBackgroundColor(Qt::yellow);
    bar->setBarTextColor(Qt::red);
    bar->setBarFont(platform::Font::system(20));
    bar->setBorderColor(Qt::blue);
    bar->setBarCornerRadius(4);
    // An empty placeholder leaves the field with no attributed placeholder at all, as checked
    // below.
    bar->setPlaceholder(QString());
    bar->setText(u"已有"_s);
    EXPECT_EQ(bar->inputContainerView()->backgroundColor(), QColor(Qt::yellow));
    EXPECT_EQ(bar->inputView()->textColor(), QColor(Qt::red));
    EXPECT_EQ(bar->inputView()->font().pointSizeF(), platform::Font::system(20).pointSizeF());
    EXPECT_EQ(bar->inputContainerView()->borderColor(), QColor(Qt::blue));
    EXPECT_EQ(bar->inputContainerView()->cornerRadius(), 4);
    EXPECT_EQ(bar->inputView()->placeholder(), QString());
    EXPECT_FALSE(bar->inputView()->attributedPlaceholder());
    EXPECT_EQ(bar->text(), u"已有"_s);
    EXPECT_TRUE(blockChanges.isEmpty()) << "text set by the program is not a change";

    // Colours the container's border without touching the bar's own borderColor, which keeps the
    // blue set above.
    bar->addInputContainerViewBorderWithColor(Qt::green);
    EXPECT_EQ(bar->inputContainerView()->borderColor(), QColor(Qt::green));
    EXPECT_EQ(bar->borderColor(), QColor(Qt::blue));
    bar->updateInputContainerViewLeftMargin(40);
    // The input view's frame is relative to the container, so with the container at 40 the field's
    // own left is 40 and the two add up to 80.
    bar->updateInputViewLeftMargin(80);
    ui.flush();
    EXPECT_EQ(bar->inputContainerView()->frame().left(), 40);
    EXPECT_EQ(bar->inputView()->frame().left() + bar->inputContainerView()->frame().left(), 80);
}

TEST_F(SearchBarTest, TheAccessoryViewShowsAboveTheKeyboardOnlyWhileTheFieldEdits) {
    auto *accessory = new platform::View(QRectF(0, 0, 100, 44));
    // The bar hands the accessory to its input view, which shows it only while it is first
    // responder.
    bar->setAccessoryView(accessory);
    EXPECT_EQ(bar->inputView()->inputAccessoryView(), accessory) << "the field holds it, not the bar";
    ui.flush();
    EXPECT_FALSE(accessory->isVisible());

    bar->inputViewBecomeFirstResponder();
    ui.flush();
    platform::View *window = platform::rootView(bar);
    ASSERT_TRUE(accessory->isVisible());
    // The accessory spans the full window width and is 44 high, with its bottom on the bottom of
    // the window's safe area.
    EXPECT_EQ(accessory->frame(),
              QRectF(0, window->safeAreaRect().bottom() - 44, window->bounds().width(), 44));

    bar->inputViewResignFirstResponder();
    ui.flush();
    EXPECT_FALSE(accessory->isVisible());
}

}  // namespace
