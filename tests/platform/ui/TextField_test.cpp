/*
 * Tests for a text field and a multi-line text view, driven like a person through the shared `ui`
 * driver. Typed keys, backspace, paste, cut and input-method compositions and commits must each
 * reach the delegate question once, as a range of the old text plus its replacement, and land only
 * if allowed; text set by the program asks nothing. Other tests cover how tapping begins and ends
 * editing, the return and clear buttons, and secure entry. They also cover composing (marked)
 * text, the input language, filtering by keyboard kind, attributed placeholders, and the input
 * accessory view the field owns.
 */
#include "Ink.h"
#include "WindowFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/KeyboardManager.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextInputMode.h"
#include "platform/ui/TextView.h"

#include <QInputMethod>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTextEdit>

using platform::TextField;
using platform::TextRange;
using namespace Qt::StringLiterals;

namespace {

// One recorded delegate question; `textWhenAsked` is the field text at the moment of asking, which
// shows whether the question came before the edit landed.
struct Asked {
    TextRange range;
    QString replacement;
    QString textWhenAsked;
    bool operator==(const Asked &) const = default;
};

// Records every question and answers with a rule the test sets.
class RecordingDelegate : public QObject, public platform::TextFieldDelegate {
public:
    // Every question in arrival order; tests clear it before the edit they check.
    std::vector<Asked> asked;
    // When empty, every edit is allowed (see the answer below); otherwise its answer decides.
    std::function<bool(TextField *, TextRange, const QString &)> rule;
    // Answer given to the begin-editing question; a test sets it false to check that a tap then
    // starts no editing.
    bool beginAllowed = true;
    // Call counts for the begin, end, return and clear notices.
    int began = 0, ended = 0, returned = 0, cleared = 0;

    bool textFieldShouldChangeCharacters(TextField *field, TextRange range,
                                         const QString &replacement) override {
        // The text is read before the edit is applied, so for a first key typed into "" this
        // records "".
        asked.push_back({range, replacement, field->text()});
        return !rule || rule(field, range, replacement);
    }
    bool textFieldShouldBeginEditing(TextField *) override { return beginAllowed; }
    void textFieldDidBeginEditing(TextField *) override { ++began; }
    void textFieldDidEndEditing(TextField *) override { ++ended; }
    // Counts the call and answers yes, since the count after the increment is at least one.
    bool textFieldShouldReturn(TextField *) override { return ++returned > 0; }
    // Same pattern as return: counts and always allows the clear.
    bool textFieldShouldClear(TextField *) override { return ++cleared > 0; }
};

class TextFieldTest : public orvotest::WindowFixture {
protected:
    // `field` carries the recording delegate; `other` has none and serves as a second target, so
    // tapping it moves focus away and ends editing on `field`.
    void SetUp() override {
        WindowFixture::SetUp();
        field = new TextField(window.get());
        field->setFrame(QRectF(20, 100, 300, 40));
        field->setDelegate(&delegate);
        other = new TextField(window.get());
        other->setFrame(QRectF(20, 200, 300, 40));
        // Lets the window lay out and show both fields before any tap or typing.
        ui.flush();
    }

    TextField *field = nullptr;
    TextField *other = nullptr;
    RecordingDelegate delegate;
};

// An empty replacement has no characters to reject and returns true, so deletions always pass this
// rule.
bool digitsOnly(TextField *, TextRange, const QString &replacement) {
    for (QChar c : replacement)
        if (!c.isDigit()) return false;
    return true;
}

// Each edit a person makes reaches the one question once, as a range of the old text and its
// replacement, and lands only when allowed.
struct EditCase {
    const char *name;
    QString start;
    std::function<void(orvotest::UIDriver &)> edit;
    std::function<bool(TextField *, TextRange, const QString &)> rule;
    // The questions expected, in order; each is compared field by field below.
    std::vector<Asked> expected;
    QString result;
};

// Each case starts from its own text with `field` focused, performs one kind of edit, and checks
// both the final text and the exact questions asked.
TEST_F(TextFieldTest, EveryKindOfEditPassesTheQuestionOnce) {
    const std::vector<EditCase> cases = {
        {"typed keys",
         "",
         [](auto &ui) { ui.typeIntoFocus(QStringLiteral("ab")); },
         {},
         {{{0, 0}, "a", ""}, {{1, 0}, "b", "a"}},
         "ab"},
        {"typed key between equal letters",
         "ab",
         [](auto &ui) {
             // From "ab" with the caret at the end, Left puts it at 1; the expected range is {1,
             // 0} even though inserting "a" at 0 would give the same "aab", so the range comes
             // from the caret and not from comparing texts.
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
             ui.typeIntoFocus(QStringLiteral("a"));
         },
         {},
         {{{1, 0}, "a", "ab"}},
         "aab"},
        {"refused keys stay out",
         "",
         [](auto &ui) { ui.typeIntoFocus(QStringLiteral("1a2")); },
         digitsOnly,
         {{{0, 0}, "1", ""}, {{1, 0}, "a", "1"}, {{1, 0}, "2", "1"}},
         "12"},
        {"backspace", "abc", [](auto &ui) { ui.backspace(); }, {}, {{{2, 1}, "", "abc"}}, "ab"},
        {"refused backspace",
         "abc",
         [](auto &ui) { ui.backspace(); },
         [](TextField *, TextRange, const QString &) { return false; },
         {{{2, 1}, "", "abc"}},
         "abc"},
        {"backspace over a character outside the basic plane",
         QStringLiteral("a\U0001F600"),
         [](auto &ui) { ui.backspace(); },
         {},
         {{{1, 2}, "", QStringLiteral("a\U0001F600")}},
         "a"},
        {"paste",
         "ab",
         [](auto &ui) { ui.paste(QStringLiteral("xyz")); },
         {},
         {{{2, 0}, "xyz", "ab"}},
         "abxyz"},
        {"refused paste",
         "ab",
         [](auto &ui) { ui.paste(QStringLiteral("x1")); },
         digitsOnly,
         {{{2, 0}, "x1", "ab"}},
         "ab"},
        {"typing over a selection",
         "abc",
         [](auto &ui) {
             // Ctrl+A selects all three characters, so the one typed key is asked as replacing {0,
             // 3}.
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
             ui.typeIntoFocus(QStringLiteral("q"));
         },
         {},
         {{{0, 3}, "q", "abc"}},
         "q"},
        {"cut",
         "abc",
         [](auto &) {
             // Select all, then cut: one question replacing {0, 3} with nothing, leaving "".
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
             QTest::keySequence(QApplication::focusWidget(), QKeySequence::Cut);
         },
         {},
         {{{0, 3}, "", "abc"}},
         ""},
        {"input-method commit",
         "ab",
         [](auto &ui) { ui.commit(QStringLiteral("张三")); },
         {},
         {{{2, 0}, QStringLiteral("张三"), "ab"}},
         QStringLiteral("ab张三")},
        {"composing text, then its commit",
         "",
         [](auto &ui) {
             // The composition "zh" is asked about at {0, 0}; since it never enters the text, the
             // commit is also asked at {0, 0} with the text still "".
             ui.compose(QStringLiteral("zh"));
             ui.commit(QStringLiteral("张"));
         },
         {},
         {{{0, 0}, "zh", ""}, {{0, 0}, QStringLiteral("张"), ""}},
         QStringLiteral("张")},
        {"refused composing text is not shown, the commit still asks",
         "",
         [](auto &ui) {
             // digitsOnly refuses "zh", yet the commit "1" is still asked and, being a digit,
             // lands.
             ui.compose(QStringLiteral("zh"));
             ui.commit(QStringLiteral("1"));
         },
         digitsOnly,
         {{{0, 0}, "zh", ""}, {{0, 0}, "1", ""}},
         "1"},
    };
    // Each case sets its own rule, so no earlier case's rule carries over.
    for (const EditCase &c : cases) {
        SCOPED_TRACE(c.name);
        // setText asks nothing, so clearing `asked` afterwards still keeps only this case's
        // questions.
        field->setText(c.start);
        ASSERT_TRUE(field->becomeFirstResponder());
        delegate.asked.clear();
        delegate.rule = c.rule;
        c.edit(ui);
        EXPECT_EQ(field->text(), c.result);
        ASSERT_EQ(delegate.asked.size(), c.expected.size());
        // Fields are compared one at a time, with the index streamed, so a failure names the
        // question and the part that differs.
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(delegate.asked[i].range.location, c.expected[i].range.location) << i;
            EXPECT_EQ(delegate.asked[i].range.length, c.expected[i].range.length) << i;
            EXPECT_EQ(delegate.asked[i].replacement, c.expected[i].replacement) << i;
            EXPECT_EQ(delegate.asked[i].textWhenAsked, c.expected[i].textWhenAsked) << i;
        }
    }
}

// Program-set text emits no editingChanged; the typed "3" emits exactly one and is appended at the
// end, giving "123".
TEST_F(TextFieldTest, TextSetByTheProgramAsksNothingAndSendsNoChange) {
    int changes = 0;
    QObject::connect(field, &TextField::editingChanged, [&] { ++changes; });
    field->setText(QStringLiteral("12"));
    EXPECT_TRUE(delegate.asked.empty());
    EXPECT_EQ(changes, 0);
    ui.type(field, QStringLiteral("3"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(field->text(), "123");
}

// The question itself may rewrite the text; the allowed edit still lands at the caret of the new
// text: "" becomes "0" during the question, then "." goes after it, giving "0.".
TEST_F(TextFieldTest, AnEditAllowedAfterTheQuestionChangedTheTextLandsAtTheCursor) {
    // The price rule: a point into an empty field first makes the text "0".
    delegate.rule = [](TextField *f, TextRange, const QString &replacement) {
        if (replacement == "." && f->text().isEmpty()) f->setText(QStringLiteral("0"));
        return true;
    };
    ui.type(field, QStringLiteral("."));
    EXPECT_EQ(field->text(), "0.");
    ui.typeIntoFocus(QStringLiteral("5"));
    EXPECT_EQ(field->text(), "0.5");
}

// A tap begins editing only when the delegate agrees; tapping `other` ends it and sends one end
// notice.
TEST_F(TextFieldTest, FocusFollowsTapsAndTheDelegateDecidesWhetherEditingBegins) {
    ui.tap(field);
    EXPECT_TRUE(field->isEditing());
    EXPECT_EQ(delegate.began, 1);
    ui.tap(other);
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(delegate.ended, 1);

    delegate.beginAllowed = false;
    ui.tap(field);
    // With begin refused, no begin notice comes, keys typed afterwards change nothing, and since
    // editing never started no second end notice is sent either.
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(delegate.began, 1);
    ui.typeIntoFocus(QStringLiteral("x"));
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(delegate.ended, 1);
}

// Return is only asked about and leaves "abc" alone; with WhileEditing mode the clear button shows
// for a non-empty field being edited, and tapping it asks the delegate and then empties the text.
TEST_F(TextFieldTest, ReturnKeyAsksTheDelegateAndTheClearButtonEmptiesTheField) {
    field->setClearButtonMode(platform::ViewMode::WhileEditing);
    ui.type(field, QStringLiteral("abc"));
    ui.pressReturn();
    EXPECT_EQ(delegate.returned, 1);
    EXPECT_EQ(field->text(), "abc");
    ASSERT_FALSE(field->clearButton()->isHidden());
    ui.tap(field->clearButton());
    EXPECT_EQ(delegate.cleared, 1);
    EXPECT_EQ(field->text(), "");
}

// text() gives back the real characters, while the editor shows one style-chosen password
// character per character: three for "pw1".
TEST_F(TextFieldTest, SecureEntryHidesTheTextAndKeepsItReadable) {
    field->setSecureTextEntry(true);
    ui.type(field, QStringLiteral("pw1"));
    EXPECT_EQ(field->text(), "pw1");
    const QChar bullet(field->editor()->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter));
    EXPECT_EQ(field->editor()->displayText(), QString(3, bullet));
}

// Composing text as an input method shows it: never part of the text, readable while the delegate
// is asked about it, every change of it an editing change, and gone when editing ends.
TEST_F(TextFieldTest, ComposingTextIsMarkedNotTyped) {
    // Counts editingChanged: "zh", "zhong" and the commit make 3.
    int changes = 0;
    QObject::connect(field, &TextField::editingChanged, [&] { ++changes; });
    QStringList markedWhenAsked;
    // Captures markedText at each question, showing what composition is visible to the delegate
    // while it decides.
    delegate.rule = [&](TextField *f, TextRange, const QString &) {
        markedWhenAsked << f->markedText();
        return true;
    };
    ASSERT_TRUE(field->becomeFirstResponder());
    ui.compose(QStringLiteral("zh"));
    ui.compose(QStringLiteral("zhong"));
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(field->markedText(), QStringLiteral("zhong"));
    EXPECT_TRUE(field->hasMarkedText());
    ui.commit(QStringLiteral("中"));
    EXPECT_EQ(field->text(), QStringLiteral("中"));
    EXPECT_FALSE(field->hasMarkedText());
    EXPECT_EQ(changes, 3);

    // A commit and a new composition in one event are two edits, the commit asked about first.
    delegate.asked.clear();
    // A single event carrying commit "中" and new composition "guo"; it yields two questions,
    // commit first, and two more changes, 5 in all.
    QInputMethodEvent both(QStringLiteral("guo"), {});
    both.setCommitString(QStringLiteral("中"));
    QApplication::sendEvent(field->editor(), &both);
    ui.flush();
    EXPECT_EQ(field->text(), QStringLiteral("中中"));
    EXPECT_EQ(field->markedText(), QStringLiteral("guo"));
    ASSERT_EQ(delegate.asked.size(), 2u);
    EXPECT_EQ(delegate.asked[0].replacement, QStringLiteral("中"));
    EXPECT_EQ(delegate.asked[1].replacement, QStringLiteral("guo"));
    EXPECT_EQ(changes, 5);
    // The composition under question is already readable ("zh", "zhong", "guo"), while at each
    // commit the old composition is already gone (the two "").
    EXPECT_EQ(markedWhenAsked, QStringList({"zh", "zhong", "", "", "guo"}));

    // Ending editing drops the uncommitted "guo" without adding it to the text and without another
    // change notice.
    ui.tap(other);
    EXPECT_EQ(field->markedText(), QString()) << "editing ended: the composition went";
    EXPECT_EQ(field->text(), QStringLiteral("中中"));
    EXPECT_EQ(changes, 5);
}

// The view counts textChanged for "hao", the commit "好" and "de": 3; tapping away drops "de"
// unsent and notifies nothing.
TEST_F(TextFieldTest, ATextViewMarksComposingTextTheSameWay) {
    auto *text = new platform::TextView(window.get());
    text->setFrame(QRectF(20, 300, 300, 120));
    ui.flush();
    int changes = 0;
    QObject::connect(text, &platform::TextView::textChanged, [&] { ++changes; });
    ui.tap(text);
    ui.compose(QStringLiteral("hao"));
    EXPECT_EQ(text->markedText(), QStringLiteral("hao"));
    EXPECT_EQ(text->text(), QString());
    ui.commit(QStringLiteral("好"));
    EXPECT_EQ(text->text(), QStringLiteral("好"));
    EXPECT_FALSE(text->hasMarkedText());
    ui.compose(QStringLiteral("de"));
    ui.tap(other);
    EXPECT_FALSE(text->hasMarkedText());
    EXPECT_EQ(text->text(), QStringLiteral("好"));
    EXPECT_EQ(changes, 3);
}

// The input method's language decides whether a limit waits for a composition to end.
TEST_F(TextFieldTest, TheInputLanguageComesFromTheInputMethodUnlessATestChoosesOne) {
    // zh_CN and zh_SG map to zh-Hans, zh_TW and zh_HK to zh-Hant, others to a language-region tag
    // such as en-US.
    const std::pair<const char *, const char *> locales[] = {{"zh_CN", "zh-Hans"}, {"zh_SG", "zh-Hans"},
                                                             {"zh_TW", "zh-Hant"}, {"zh_HK", "zh-Hant"},
                                                             {"en_US", "en-US"},   {"ja_JP", "ja-JP"}};
    for (const auto &[locale, tag] : locales)
        EXPECT_EQ(platform::TextInputMode::primaryLanguageOf(QLocale(QString::fromLatin1(locale))),
                  QString::fromLatin1(tag))
            << locale;

    auto *text = new platform::TextView(window.get());
    // A chosen language applies to field and view alike; setting an empty string afterwards
    // withdraws the choice, so the field falls back to the input method's own locale.
    platform::TextInputMode::setPrimaryLanguage(QStringLiteral("zh-Hans"));
    EXPECT_EQ(field->textInputLanguage(), QStringLiteral("zh-Hans"));
    EXPECT_EQ(text->textInputLanguage(), QStringLiteral("zh-Hans"));
    platform::TextInputMode::setPrimaryLanguage(QString());
    EXPECT_EQ(field->textInputLanguage(),
              platform::TextInputMode::primaryLanguageOf(QGuiApplication::inputMethod()->locale()));
}

// The text view takes the same path for its edits.
class RecordingTextViewDelegate : public QObject, public platform::TextViewDelegate {
public:
    // Each question as a range and replacement, in order.
    std::vector<std::pair<TextRange, QString>> asked;
    int changed = 0;
    bool textViewShouldChangeText(platform::TextView *, TextRange range,
                                  const QString &replacement) override {
        asked.emplace_back(range, replacement);
        // Refuses only "!"; every other edit is allowed.
        return replacement != "!";
    }
    void textViewDidChange(platform::TextView *) override { ++changed; }
};

// "a" allowed, "!" refused, "好" allowed, then backspace asked as {1, 1} to remove it: four
// questions, three landed edits, so textViewDidChange is sent only for edits that land.
TEST_F(TextFieldTest, TextViewEditsPassTheSameQuestion) {
    auto *text = new platform::TextView(window.get());
    text->setFrame(QRectF(20, 300, 300, 120));
    RecordingTextViewDelegate textDelegate;
    text->setDelegate(&textDelegate);
    ui.flush();
    ui.type(text, QStringLiteral("a!"));
    ui.commit(QStringLiteral("好"));
    ui.backspace();
    EXPECT_EQ(text->text(), "a");
    ASSERT_EQ(textDelegate.asked.size(), 4u);
    EXPECT_EQ(textDelegate.asked[2].second, QStringLiteral("好"));
    EXPECT_EQ(textDelegate.asked[3].first, (TextRange{1, 1}));
    EXPECT_EQ(textDelegate.changed, 3);
}

// A remark box one line high, as the forms make it: the text keeps showing as it wraps, at the caret's
// line, and no desktop scroll bar shows.
TEST_F(TextFieldTest, ATextViewKeepsItsTextInSightAsItWraps) {
    auto *text = new platform::TextView(window.get());
    text->setFrame(QRectF(20, 300, 150, 32));
    text->setFont(platform::Font::system(17));
    ui.flush();
    // Ink here is any pixel with gray below 128, i.e. the dark typed text.
    const auto ink = [&] { return orvotest::inkRect(text, [](const QColor &c) { return qGray(c.rgb()) < 128; }); };
    ui.type(text, u"周末"_s);
    ASSERT_FALSE(ink().isEmpty());
    for (int i = 0; i < 24; ++i) {
        ui.commit(u"在"_s);
        ui.flush();
        SCOPED_TRACE(i);
        EXPECT_FALSE(ink().isEmpty()) << "the typed text shows";
        EXPECT_FALSE(text->editor()->verticalScrollBar()->isVisible());
        EXPECT_FALSE(text->editor()->horizontalScrollBar()->isVisible());
    }
    // The caret's line is the one in sight.
    const QRect caret = text->editor()->cursorRect();
    // One pixel of slack either side: the caret rectangle must lie inside the viewport's height.
    EXPECT_GE(caret.top(), -1);
    EXPECT_LE(caret.bottom(), text->editor()->viewport()->height() + 1);
    ui.snapshot(u"text_view_wrapped"_s);
}

// Walks every keyboard kind from the first up to DecimalPad; for each, the view's input-method
// hints must match the field's.
TEST_F(TextFieldTest, ATextViewTakesTheKeyboardKindsOfAField) {
    auto *text = new platform::TextView(window.get());
    for (int kind = 0; kind <= int(platform::KeyboardType::DecimalPad); ++kind) {
        field->setKeyboardType(platform::KeyboardType(kind));
        text->setKeyboardType(platform::KeyboardType(kind));
        EXPECT_EQ(text->keyboardType(), platform::KeyboardType(kind));
        EXPECT_EQ(text->editor()->inputMethodHints(), field->editor()->inputMethodHints()) << kind;
    }
    text->setKeyboardType(platform::KeyboardType::NumberPad);
    EXPECT_EQ(text->editor()->inputMethodHints(), Qt::ImhDigitsOnly);
    text->setKeyboardType(platform::KeyboardType::DecimalPad);
    EXPECT_EQ(text->editor()->inputMethodHints(), Qt::ImhFormattedNumbersOnly);
    // The field still holds DecimalPad from the loop's last pass, so secure entry adds
    // ImhHiddenText to ImhFormattedNumbersOnly.
    field->setSecureTextEntry(true);
    EXPECT_EQ(field->editor()->inputMethodHints(), Qt::ImhFormattedNumbersOnly | Qt::ImhHiddenText);
}

// A pad without a key for a character never types it, pasted or composed alike; the question hears only
// what the pad could type, and an edit that leaves nothing is no edit at all.
TEST_F(TextFieldTest, AFieldTypesOnlyWhatItsKeyboardKindHasKeysFor) {
    using platform::KeyboardType;
    // `asked` is how many questions the delegate should hear; characters the pad lacks are dropped
    // before asking.
    struct Case {
        const char *name;
        KeyboardType kind;
        QString start;
        std::function<void(orvotest::UIDriver &)> edit;
        QString result;
        int asked;
    };
    auto typing = [](QString text) { return [text](orvotest::UIDriver &ui) { ui.typeIntoFocus(text); }; };
    auto pasting = [](QString text) { return [text](orvotest::UIDriver &ui) { ui.paste(text); }; };
    // E.g. the paste "138-1234 5678" onto "1" keeps its eleven digits and asks once, giving
    // "113812345678"; on the decimal pad "1.2.3a" keeps the first point only: four questions,
    // "1.23".
    const std::vector<Case> cases = {
        {"number pad: letters", KeyboardType::NumberPad, "", typing("abcdefghijk"), "", 0},
        {"number pad: digits among others", KeyboardType::NumberPad, "", typing("1a2-3"), "123", 3},
        {"number pad: a paste keeps its digits", KeyboardType::NumberPad, "1", pasting("138-1234 5678"),
         "113812345678", 1},
        {"number pad: Chinese", KeyboardType::NumberPad, "", [](auto &ui) { ui.commit(u"一二"_s); }, "", 0},
        {"number pad: no composing", KeyboardType::NumberPad, "",
         [](auto &ui) {
             ui.compose(u"yi"_s);
             ui.commit(u"1"_s);
         },
         "1", 1},
        {"phone pad", KeyboardType::PhonePad, "", typing("abc!@#+1*;,"), "#+1*;,", 6},
        {"phone pad: a paste", KeyboardType::PhonePad, "", pasting("tel 138 0000"), "1380000", 1},
        {"decimal pad: one point", KeyboardType::DecimalPad, "", typing("1.2.3a"), "1.23", 4},
        {"decimal pad: a point already there", KeyboardType::DecimalPad, "1.5", pasting("2.5"), "1.525", 1},
        {"decimal pad: a point over the old point", KeyboardType::DecimalPad, "1.5",
         [](auto &ui) {
             // Select all replaces the old point, so the new point in "0.25" is allowed.
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
             ui.paste(u"0.25"_s);
         },
         "0.25", 1},
        {"number pad: letters over a selection leave it", KeyboardType::NumberPad, "123",
         [](auto &ui) {
             // After filtering "abc" leaves nothing, so no question is asked and the selected
             // "123" stays.
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
             ui.paste(u"abc"_s);
         },
         "123", 0},
        {"default keyboard", KeyboardType::Default, "", typing("a1!"), "a1!", 3},
        {"numbers and punctuation", KeyboardType::NumbersAndPunctuation, "", typing("A-1"), "A-1", 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        field->setKeyboardType(c.kind);
        field->setText(c.start);
        ASSERT_TRUE(field->becomeFirstResponder());
        delegate.asked.clear();
        // Allow everything, so only the keyboard kind filters characters.
        delegate.rule = {};
        c.edit(ui);
        EXPECT_EQ(field->text(), c.result);
        EXPECT_EQ(int(delegate.asked.size()), c.asked);
        // Composed text on a pad that cannot type it must not linger as marked text.
        EXPECT_TRUE(field->markedText().isEmpty());
    }

    // "a1b2" typed and "x3" pasted on a number-pad view keep only "1", "2" and "3".
    auto *text = new platform::TextView(window.get());
    text->setFrame(QRectF(20, 300, 300, 120));
    text->setKeyboardType(KeyboardType::NumberPad);
    ui.flush();
    ui.type(text, u"a1b2"_s);
    ui.paste(u"x3"_s);
    EXPECT_EQ(text->text(), u"123"_s) << "a text view honours its kind too";
}

// Picks out the red placeholder pixels, separating them from dark typed text and the light
// background.
bool isRed(const QColor &color) {
    return color.red() > 150 && color.green() < 110 && color.blue() < 110;
}

// The 12-point plain placeholder is measured first as a baseline for the 30-point attributed one.
TEST_F(TextFieldTest, AnAttributedPlaceholderIsDrawnInItsOwnFontOnlyWhileTheFieldIsEmpty) {
    field->setFont(platform::Font::system(12));
    field->setPlaceholderColor(Qt::red);
    field->setPlaceholder(QStringLiteral("田田"));
    ui.flush();
    const QRect plain = orvotest::inkRect(field, isRed);
    ASSERT_FALSE(plain.isEmpty());

    // No colour of its own: the field's placeholder colour fills in.
    field->setAttributedPlaceholder(
        platform::AttributedString(QStringLiteral("田田"), {platform::Font::system(30)}));
    ui.flush();
    // placeholder() gives back the characters of the attributed placeholder.
    EXPECT_EQ(field->placeholder(), QStringLiteral("田田"));
    const QRect large = orvotest::inkRect(field, isRed);
    EXPECT_GT(large.height(), 2 * plain.height());
    EXPECT_GT(large.width(), 2 * plain.width());
    // A second measure must begin at the same top edge as the first.
    EXPECT_EQ(orvotest::inkRect(field, isRed).top(), large.top()) << "drawn once, not twice";

    // Still shown while editing an empty field; composing or committed text hides it, and
    // backspace back to empty brings it back in the same place.
    ui.tap(field);
    EXPECT_FALSE(orvotest::inkRect(field, isRed).isEmpty()) << "an empty field being edited still shows it";
    ui.compose(QStringLiteral("tian"));
    EXPECT_TRUE(orvotest::inkRect(field, isRed).isEmpty()) << "composing text hides it";
    ui.commit(QStringLiteral("田"));
    EXPECT_TRUE(orvotest::inkRect(field, isRed).isEmpty());
    ui.backspace();
    EXPECT_EQ(orvotest::inkRect(field, isRed), large);

    // An empty attributed placeholder makes attributedPlaceholder() false and leaves no
    // placeholder drawn, until a plain one is set again at the plain height.
    field->setAttributedPlaceholder(platform::AttributedString());
    ui.flush();
    EXPECT_FALSE(field->attributedPlaceholder());
    EXPECT_TRUE(orvotest::inkRect(field, isRed).isEmpty()) << "an empty placeholder removes it";
    field->setPlaceholder(QStringLiteral("田田"));
    ui.flush();
    EXPECT_EQ(orvotest::inkRect(field, isRed).height(), plain.height()) << "a plain placeholder takes over";
}

// Gives `field` a 50-high accessory and turns on resigning on outside touches.
class AccessoryTest : public TextFieldTest {
protected:
    void SetUp() override {
        TextFieldTest::SetUp();
        accessory = new platform::View(QRectF(0, 0, 10, 50));
        field->setInputAccessoryView(accessory);
        platform::KeyboardManager::shared().setResignsOnTouchOutside(true);
        ui.flush();
    }
    void TearDown() override {
        // KeyboardManager::shared() is one shared object, so the setting is turned back off to
        // keep it from carrying into later tests.
        platform::KeyboardManager::shared().setResignsOnTouchOutside(false);
        TextFieldTest::TearDown();
    }
    // A guarded pointer, so tests can see it become null when the field deletes the accessory.
    QPointer<platform::View> accessory;
};

TEST_F(AccessoryTest, ItSitsAtopTheKeyboardWhileTheFieldEditsAndTouchesOnItKeepTheKeyboard) {
    EXPECT_FALSE(accessory->isVisible());
    ui.tap(field);
    ASSERT_TRUE(accessory->isVisible());
    // Stretched to the window's width and placed so its bottom sits on the safe area's bottom,
    // keeping its 50 height but not its width of 10.
    EXPECT_EQ(accessory->frame(),
              QRectF(0, window->safeAreaRect().bottom() - 50, window->bounds().width(), 50));
    // The last direct child is drawn over all other children of the window.
    EXPECT_EQ(window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).last(), accessory.data())
        << "above everything in the window";

    // A tap on the accessory keeps editing, while a tap on `other` ends it and hides the
    // accessory, which the field still keeps.
    ui.tap(accessory);
    EXPECT_TRUE(field->isEditing());
    ui.tap(other);
    EXPECT_FALSE(field->isEditing());
    EXPECT_FALSE(accessory->isVisible());
    EXPECT_EQ(field->inputAccessoryView(), accessory);

    ui.tap(field);
    EXPECT_TRUE(accessory->isVisible()) << "shown again on the next edit";
}

// Replacing the accessory while editing hides the old one and shows the new one at once.
TEST_F(AccessoryTest, TheFieldOwnsItWhereverItIsShown) {
    ui.tap(field);
    auto *replacement = new platform::View(QRectF(0, 0, 10, 30));
    field->setInputAccessoryView(replacement);
    EXPECT_FALSE(accessory->isVisible());
    ui.flush();
    // Checked only after the flush; the replaced accessory is gone once pending events have run.
    EXPECT_TRUE(accessory.isNull()) << "a replaced accessory goes";
    EXPECT_TRUE(replacement->isVisible()) << "set while editing, it shows at once";
    accessory = replacement;
    // Deleting the field mid-edit also deletes the accessory it was showing.
    delete field;
    EXPECT_TRUE(accessory.isNull()) << "a field closed while editing takes its accessory along";
}

}  // namespace
