/*
 * Drives PlaceholderTextView and OVMarkInputCell through a WidgetGallery host and its ui driver.
 * It checks three things: what each widget shows, what it holds as text, and what it writes back
 * to an OVCustomerInputModel. RemarkTest hosts either a bare view or a cell built from a model,
 * each beside a second text field, so a tap on that field ends editing in the widget under test.
 * The placeholder tests read both the view's state and its grabbed pixels. A parameterised suite
 * covers the length limit. The last tests cover the editing callbacks, input-method composition
 * near the limit, and reuse of one cell for other models and keyboard kinds.
 */
#include "WidgetGallery.h"

#include "platform/ui/TextField.h"
#include "uikit/OVMarkInputCell.h"
#include "uikit/PlaceholderTextView.h"

#include <gtest/gtest.h>
#include <QTextEdit>

using namespace Qt::StringLiterals;

namespace {

// The editor's palette text colour is what typed text is drawn in once the placeholder has given
// way.
QColor textColor(PlaceholderTextView *view) {
    return view->editor()->palette().color(QPalette::Text);
}

// Pixels of the view drawn in (nearly) the colour.
int pixelsOf(QWidget *view, const QColor &color) {
    // grab renders the view as it paints now, so the count reflects the current state rather than
    // the state set up by the test.
    const QImage picture = view->grab().toImage();
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            // Each channel may differ by up to 3 to absorb antialiasing and rounding, and alpha is
            // ignored. For a target of rgb(199,199,205), a pixel of (201,197,207) counts and one
            // of (203,199,205) does not.
            if (std::abs(pixel.red() - color.red()) <= 3 && std::abs(pixel.green() - color.green()) <= 3 &&
                std::abs(pixel.blue() - color.blue()) <= 3)
                ++count;
        }
    return count;
}

// Each test hosts exactly one widget through hostView or hostCell and then reads it back through
// these members.
class RemarkTest : public widgettest::WidgetGallery {
protected:
    PlaceholderTextView *hostView() {
        // The lambda stores the new widgets in the fixture's members, which is why hostView can
        // return view right after host.
        host([this](platform::View *root) {
            view = new PlaceholderTextView(QRectF(16, 40, 300, 100), root);
            // The second field is only a focus target for endEditingElsewhere. Its frame starts at
            // y 200, below the view's 40 to 140, so a tap on it never lands on the view.
            other = new platform::TextField(root);
            other->setFrame(QRectF(16, 200, 300, 44));
        });
        return view;
    }
    OVMarkInputCell *hostCell(const std::shared_ptr<OVCustomerInputModel> &model) {
        host([&](platform::View *root) {
            cell = new OVMarkInputCell();
            root->addSubview(cell);
            // The cell gets the full 375-point width at y 40, which keeps it clear of the field
            // placed at y 200.
            cell->setFrame(QRectF(0, 40, 375, 120));
            cell->configMarkInputCell(model, {});
            other = new platform::TextField(root);
            other->setFrame(QRectF(16, 200, 300, 44));
        });
        return cell;
    }
    // Moving focus to the other field ends editing in the view. That is the moment the placeholder
    // comes back and the cell writes the model, so most checks below follow this call.
    void endEditingElsewhere() { ui.tap(other); }

    // These stay null until hostView or hostCell has run.
    PlaceholderTextView *view = nullptr;
    OVMarkInputCell *cell = nullptr;
    platform::TextField *other = nullptr;
};

TEST_F(RemarkTest, APlaceholderShowsOnAnEmptyViewAndIsNeverText) {
    hostView();
    view->setPlaceholder(u"请输入备注"_s);
    settle();
    EXPECT_TRUE(view->isShowingPlaceholder());
    // Before any editing, the placeholder must be shown in the class's own placeholder colour
    // rather than in the palette's text colour.
    EXPECT_EQ(view->shownPlaceholderColor(), PlaceholderTextView::placeholderColor());
    // More than 20 matching pixels means some glyph ink was really painted, not just the state
    // flag set.
    EXPECT_GT(pixelsOf(view, PlaceholderTextView::placeholderColor()), 20) << "drawn in rgb(199,199,205)";
    EXPECT_EQ(view->text(), QString());
    EXPECT_EQ(view->editor()->toPlainText(), QString()) << "drawn, not held as text";

    ui.tap(view);
    EXPECT_FALSE(view->isShowingPlaceholder()) << "editing takes it away";
    // Exactly zero, so any leftover paint in the placeholder colour while editing fails the test.
    EXPECT_EQ(pixelsOf(view, PlaceholderTextView::placeholderColor()), 0);
    EXPECT_EQ(textColor(view), QColor(Qt::black));
    endEditingElsewhere();
    EXPECT_TRUE(view->isShowingPlaceholder()) << "ending with nothing brings it back";
    EXPECT_EQ(view->text(), QString());
}

TEST_F(RemarkTest, AViewWithTextShowsNoPlaceholderUntilEmptiedAndEnded) {
    hostView();
    // The text is set before the placeholder, so this checks that a placeholder added to a
    // non-empty view stays hidden.
    view->setText(u"已到场"_s);
    view->setPlaceholder(u"请输入备注"_s);
    EXPECT_FALSE(view->isShowingPlaceholder());
    EXPECT_EQ(view->text(), u"已到场"_s);
    ui.tap(view);
    view->editor()->moveCursor(QTextCursor::End);
    // Each of the three characters is a single UTF-16 unit, so three backspaces from the end empty
    // the text.
    ui.backspace(3);
    EXPECT_EQ(view->text(), QString());
    // An emptied view keeps the placeholder hidden while editing continues, and only the end of
    // editing brings it back.
    EXPECT_FALSE(view->isShowingPlaceholder());
    endEditingElsewhere();
    EXPECT_TRUE(view->isShowingPlaceholder());
    EXPECT_EQ(view->text(), QString());
}

TEST_F(RemarkTest, AnEmptyPlaceholderNeverShowsAndATextEqualToThePlaceholderIsKept) {
    hostView();
    // With an empty placeholder, an edit that ends empty must leave nothing showing.
    view->setPlaceholder(QString());
    ui.tap(view);
    endEditingElsewhere();
    EXPECT_FALSE(view->isShowingPlaceholder());
    view->setPlaceholder(u"备注"_s);
    ui.tap(view);
    // Typing the placeholder's exact string must leave it as text, so the view has to tell the two
    // apart by state rather than by comparing strings.
    ui.typeIntoFocus(u"备注"_s);
    endEditingElsewhere();
    EXPECT_EQ(view->text(), u"备注"_s) << "what was typed is the text, whatever it says";
    EXPECT_FALSE(view->isShowingPlaceholder());
}

TEST_F(RemarkTest, ChangePlaceholderEmptiesTheViewAndShowsItInLightGrey) {
    hostView();
    view->setText(u"旧的"_s);
    // setChangePlaceholder discards the existing text and shows the new hint in light grey. One
    // full edit cycle then returns to the normal placeholder colour.
    view->setChangePlaceholder(u"新的提示"_s);
    EXPECT_TRUE(view->isShowingPlaceholder());
    EXPECT_EQ(view->shownPlaceholderColor(), QColor(Qt::lightGray));
    EXPECT_EQ(view->text(), QString());
    ui.tap(view);
    endEditingElsewhere();
    EXPECT_EQ(view->shownPlaceholderColor(), PlaceholderTextView::placeholderColor())
        << "restored at the end";
}

TEST_F(RemarkTest, AOneFingerTapReportsItsPoint) {
    hostView();
    QList<QPointF> points;
    view->tapPoint = [&](const QPointF &point) { points.append(point); };
    // The point (50, 30) in the view's coordinates is mapped to the window for the tap. The
    // 1-point tolerance below covers rounding in that mapping.
    ui.tapAt(view->mapTo(window.get(), QPointF(50, 30)));
    ASSERT_EQ(points.size(), 1);
    EXPECT_NEAR(points.first().x(), 50, 1);
    EXPECT_NEAR(points.first().y(), 30, 1);
}

// One row of the limit table. maxLimit 0 means no limit, and what names the case in gtest output
// through PrintTo.
struct LimitCase {
    const char *what;
    QString modelText;
    qint64 maxLimit;
    QString pasted;  // empty: one backspace
    QString expected;
};

// Combines the remark fixture with gtest parameters so each LimitCase runs on a freshly hosted
// cell.
class RemarkLimit : public RemarkTest, public ::testing::WithParamInterface<LimitCase> {};

// The limit is judged on the existing text followed by the change, wherever the caret is. With
// room, a paste lands at the caret: "123" plus "ab" is 5 units, so the result is "ab123". Without
// room, the fitting prefix of text plus paste is kept: "12345678abcde" is 13 units, so its first
// 10 give "12345678ab".
TEST_P(RemarkLimit, TheCandidateIsTheTextFollowedByTheChange) {
    const LimitCase &c = GetParam();
    auto model = std::make_shared<OVCustomerInputModel>();
    model->placeholderS = u"备注"_s;
    model->text = c.modelText;
    model->maxLimit = c.maxLimit;
    hostCell(model);
    ui.tap(cell->textView);
    cell->textView->editor()->moveCursor(QTextCursor::Start);  // the caret's place does not matter
    // An empty pasted string stands for one backspace at the end of the text instead of a paste.
    if (c.pasted.isEmpty()) {
        cell->textView->editor()->moveCursor(QTextCursor::End);
        ui.backspace();
    } else {
        ui.paste(c.pasted);
    }
    EXPECT_EQ(cell->textView->text(), c.expected) << c.what;
}

// gtest calls this to print the parameter, so failures and test names show the case's what string.
void PrintTo(const LimitCase &c, std::ostream *os) {
    *os << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Limits, RemarkLimit,
    ::testing::Values(
        LimitCase{"a paste is appended and cut", u"12345678"_s, 10, u"abcde"_s, u"12345678ab"_s},
        LimitCase{"at the limit nothing is added", u"1234567890"_s, 10, u"a"_s, u"1234567890"_s},
        LimitCase{"within the limit the caret counts", u"123"_s, 10, u"ab"_s, u"ab123"_s},
        LimitCase{"no limit", u"1234567890"_s, 0, u"ab"_s, u"ab1234567890"_s},
        LimitCase{"an over-long text is cut, its deletion refused", u"123456789012"_s, 10, QString(),
                  u"1234567890"_s},
        LimitCase{"a cut never splits a surrogate pair", u"ab"_s, 3, u"😀"_s, u"ab"_s}));

// Runs two edit cycles, one left empty and one typed, so each callback must fire exactly twice.
// The empty cycle must store an empty string, not the placeholder.
TEST_F(RemarkTest, EndingAnEmptyRemarkLeavesTheModelEmptyAndTellsTheForm) {
    auto model = std::make_shared<OVCustomerInputModel>();
    model->placeholderS = u"请输入备注"_s;
    hostCell(model);
    int begun = 0, ended = 0;
    cell->didInputBeginEditingBlock = [&](OVMarkInputCell *) { ++begun; };
    cell->didInputEndEditingBlock = [&](OVMarkInputCell *c) {
        ++ended;
        // The end callback must hand back the cell that ended, so a form can tell its rows apart.
        EXPECT_EQ(c, cell);
    };
    EXPECT_TRUE(cell->textView->isShowingPlaceholder());
    // The snapshot captures the cell as first shown, placeholder included.
    ui.snapshot(u"widgets-remark-cell"_s);
    ui.tap(cell->textView);
    endEditingElsewhere();
    EXPECT_EQ(model->text, QString());
    ui.tap(cell->textView);
    ui.typeIntoFocus(u"周末到场"_s);
    endEditingElsewhere();
    EXPECT_EQ(model->text, u"周末到场"_s);
    EXPECT_EQ(begun, 2);
    EXPECT_EQ(ended, 2);
    EXPECT_EQ(cell->reuseIdentifier(), u"OVMarkInputCell"_s);
    EXPECT_EQ(cell->style(), platform::TableViewCell::Style::Value1);
}

// Pinyin being composed is not text: near the limit it neither lands in the text nor blocks the
// character it becomes.
TEST_F(RemarkTest, ComposingNearTheLimitWritesNothingAndTheCommittedCharacterFits) {
    auto model = std::make_shared<OVCustomerInputModel>();
    model->placeholderS = u"备注"_s;
    // Nine characters against a limit of 10 leaves room for one. Counting the composed "zh" would
    // exceed the limit, and committing the one character reaches exactly 10.
    model->text = u"123456789"_s;
    model->maxLimit = 10;
    hostCell(model);
    ui.tap(cell->textView);
    cell->textView->editor()->moveCursor(QTextCursor::End);
    ui.compose(u"z"_s);
    ui.compose(u"zh"_s);
    EXPECT_EQ(cell->textView->text(), u"123456789"_s);
    EXPECT_EQ(cell->textView->markedText(), u"zh"_s);
    ui.commit(u"中"_s);
    EXPECT_EQ(cell->textView->text(), u"123456789中"_s);
    EXPECT_EQ(cell->textView->markedText(), QString());
    ui.compose(u"wen"_s);
    // Editing ends while "wen" is still being composed. The check below requires that unfinished
    // input is left out of the model.
    endEditingElsewhere();
    EXPECT_EQ(model->text, u"123456789中"_s) << "what was still being composed is not saved";
    ui.snapshot(u"widgets-remark-cell-limit"_s);
}

// A table hands one cell to many rows: each row sees only its own text and placeholder.
TEST_F(RemarkTest, AReusedCellCarriesNothingOfItsEarlierRow) {
    // The cell is first configured for one model and then reconfigured for another, as a table
    // would reuse it.
    auto first = std::make_shared<OVCustomerInputModel>();
    first->placeholderS = u"请输入备注"_s;
    hostCell(first);
    auto second = std::make_shared<OVCustomerInputModel>();
    second->placeholderS = u"请输入地址"_s;
    cell->configMarkInputCell(second, {});
    settle();
    EXPECT_EQ(cell->textView->placeholder(), u"请输入地址"_s);
    EXPECT_TRUE(cell->textView->isShowingPlaceholder());
    ui.tap(cell->textView);
    endEditingElsewhere();
    // Ending an edit while the new row's placeholder shows must store an empty string.
    EXPECT_EQ(second->text, QString()) << "the old placeholder is not saved as text";
    EXPECT_EQ(first->text, QString());

    ui.tap(cell->textView);
    ui.typeIntoFocus(u"周末到场"_s);
    endEditingElsewhere();
    auto third = std::make_shared<OVCustomerInputModel>();
    third->placeholderS = u"请输入备注"_s;
    // A third model with no text must clear the text typed for the second. Configuring the second
    // again must restore its own text from the model.
    cell->configMarkInputCell(third, {});
    EXPECT_EQ(cell->textView->text(), QString()) << "another row's text does not show";
    ui.tap(cell->textView);
    endEditingElsewhere();
    EXPECT_EQ(third->text, QString());
    EXPECT_EQ(second->text, u"周末到场"_s);
    cell->configMarkInputCell(second, {});
    EXPECT_EQ(cell->textView->text(), u"周末到场"_s);
}

// keyboardType is stored in the model as a qint64 cast of the platform enum. PhonePad must reach
// the editor as the dialable-characters input hint.
TEST_F(RemarkTest, TheRowsKeyboardKindReachesTheTextViewAndIsResetOnReuse) {
    auto numbers = std::make_shared<OVCustomerInputModel>();
    numbers->placeholderS = u"请输入电话"_s;
    numbers->keyboardType = qint64(platform::KeyboardType::PhonePad);
    hostCell(numbers);
    EXPECT_EQ(cell->textView->keyboardType(), platform::KeyboardType::PhonePad);
    EXPECT_TRUE(cell->textView->editor()->inputMethodHints() & Qt::ImhDialableCharactersOnly);

    auto plain = std::make_shared<OVCustomerInputModel>();
    plain->text = u"已有备注"_s;
    // This model never sets keyboardType, so configuring with it must reset the view to Default
    // with no input hints.
    cell->configMarkInputCell(plain, {});
    EXPECT_EQ(cell->textView->keyboardType(), platform::KeyboardType::Default);
    EXPECT_EQ(cell->textView->editor()->inputMethodHints(), Qt::ImhNone);
}

}  // namespace
