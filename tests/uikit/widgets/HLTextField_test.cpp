/*
 * Tests HLTextField's input rules, which decide per type whether an edit may stand, and its
 * reports to an HLTextFieldDelegate. makeField builds each field: it hosts it, applies the type
 * and attaches the shared Recorder, so delegate counts keep running across fields made in one
 * test. The parameterised InputRule suite feeds one start text and one entry through keys, an
 * input-method commit, a paste or a drop, then compares the final text. The TEST_F cases cover the
 * price bound, deletions, the edit menu, keyboards, composition and the delegate's return answer,
 * and the last test calls the static matchers directly.
 */
#include "WidgetGallery.h"

#include "uikit/HLTextField.h"

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Counts each report and keeps every bound the price check passes on; its return answer is always
// false, so a test can see the delegate's answer win over the default.
class Recorder : public QObject, public HLTextFieldDelegate {
public:
    void hl_textFieldDidBeginEditing(HLTextField *) override { ++began; }
    void hl_textFieldTextChange(HLTextField *) override { ++changes; }
    bool hl_textFieldShouldReturn(HLTextField *) override {
        ++returns;
        return false;
    }
    void hl_textFieldDidEndEditing(HLTextField *) override { ++ended; }
    void hl_textFieldDidMatchMaxPrice(double bound) override { bounds.append(bound); }

    int began = 0, changes = 0, returns = 0, ended = 0;
    QList<double> bounds;
};

class TextFieldTest : public widgettest::WidgetGallery {
protected:
    // The type is set inside host's callback, and the delegate is attached only afterwards, so
    // nothing from building the field reaches the recorder.
    HLTextField *makeField(qint64 type) {
        host([&](platform::View *root) {
            field = new HLTextField(QRectF(16, 40, 300, 44), root);
            field->setBackgroundColor(Qt::white);
            field->setTextFieldType(type);
        });
        field->setHlDelegate(&recorder);
        return field;
    }

    // A tap puts the caret where the finger lands: move it to the end before typing.
    void typeAtEnd(const QString &text) {
        ui.tap(field);
        // end(false) moves the caret to the end without marking a selection, so typed text is
        // appended rather than replacing selected text.
        field->editor()->end(false);
        ui.typeIntoFocus(text);
    }

    HLTextField *field = nullptr;
    Recorder recorder;
};

// The largest qint64, so no text can reach the length limit.
constexpr qint64 kNoLimit = std::numeric_limits<qint64>::max();
// The default maxPrice for the cases; no case without its own bound comes near it.
constexpr double kPriceBound = 100000000.0;

// How the text comes in: typed (Latin-1 as keys, anything else as one input-method commit per
// character), as one commit, pasted, or dropped at the end.
enum class Entry { Keys, Commit, Paste, Drop };

// One row of the table: what names the case, type picks the rule, start is set before editing, and
// typed goes in by entry. The remaining fields feed maxLength, maxPrice, canInputCharacters and
// canotInputCharacters, and they default to no limit and empty lists.
struct RuleCase {
    const char *what;
    qint64 type;
    QString start;
    QString typed;
    QString expected;
    Entry entry = Entry::Keys;
    qint64 maxLength = kNoLimit;
    double maxPrice = kPriceBound;
    QStringList canInput = {};
    QStringList canotInput = {};
};

class InputRule : public TextFieldTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(InputRule, TypingLeavesTheTextTheRuleAllows) {
    const RuleCase &c = GetParam();
    makeField(c.type);
    // The rule itself is judged here: a full keyboard brings it every character, where the number and
    // decimal pads the types choose would hold back what they have no key for.
    field->setKeyboardType(platform::KeyboardType::Default);
    field->maxLength = c.maxLength;
    field->maxPrice = c.maxPrice;
    field->canInputCharacters = c.canInput;
    field->canotInputCharacters = c.canotInput;
    // The start text goes in before the entry, and each expected value is judged on the start plus
    // the entry.
    field->setText(c.start);
    switch (c.entry) {
        case Entry::Keys:
            typeAtEnd(c.typed);
            break;
        case Entry::Commit:
            // Taps and moves the caret to the end without typing, so the commit or paste lands
            // after the start text.
            typeAtEnd(QString());
            ui.commit(c.typed);
            break;
        case Entry::Paste:
            typeAtEnd(QString());
            ui.paste(c.typed);
            break;
        case Entry::Drop:
            // A drop needs no tap: it goes straight to the editor and lands at the end.
            ui.drop(field->editor(), c.typed);
            break;
    }
    EXPECT_EQ(field->text(), c.expected) << c.what;
}

// Lets gtest print a failing case by its what text instead of its raw bytes.
void PrintTo(const RuleCase &c, std::ostream *os) {
    *os << c.what;
}

// Worked cases: 17 ones plus 23 under a limit of 18 take the 2, making 18 characters, and refuse
// the 3. A point into an empty price field gives 0., and 5 after a lone 0 gives 0.5. 99999 then 9
// makes 999999, equal to the bound, so it is kept; 100000 then 0 makes 1000000, so it is refused.
// Several characters at once are judged together: a committed 1a leaves the price field empty
// rather than keeping the 1, and pasting 56 onto 1234 under a limit of 5 would make 6 characters,
// so none of it goes in.
INSTANTIATE_TEST_SUITE_P(
    Rules, InputRule,
    ::testing::Values(
        RuleCase{"price: a point into an empty field", 3, u""_s, u"."_s, u"0."_s},
        RuleCase{"price: a second point", 3, u"1.5"_s, u"."_s, u"1.5"_s},
        RuleCase{"price: a letter", 3, u"1"_s, u"a"_s, u"1"_s},
        RuleCase{"price: two decimals at most", 3, u"12.3"_s, u"45"_s, u"12.34"_s},
        RuleCase{"price: a digit after a lone zero", 3, u"0"_s, u"5"_s, u"0.5"_s},
        RuleCase{"price: within the bound", 3, u"99999"_s, u"9"_s, u"999999"_s, Entry::Keys, kNoLimit,
                 999999},
        RuleCase{"price: above the bound", 3, u"100000"_s, u"0"_s, u"100000"_s, Entry::Keys, kNoLimit,
                 999999},
        RuleCase{"price: the length limit does not apply", 3, u"12"_s, u"3"_s, u"123"_s, Entry::Keys, 1},
        RuleCase{"digits", 1, u""_s, u"12a3"_s, u"123"_s},
        RuleCase{"digits: one short of the limit", 1, QString(17, u'1'), u"23"_s, QString(17, u'1') + u"2"_s,
                 Entry::Keys, 18},
        RuleCase{"digits: at the limit", 1, QString(18, u'1'), u"2"_s, QString(18, u'1'), Entry::Keys, 18},
        RuleCase{"digits: an allowed letter",
                 1,
                 u"1"_s,
                 u"ab"_s,
                 u"1a"_s,
                 Entry::Keys,
                 kNoLimit,
                 kPriceBound,
                 {u"a"_s}},
        RuleCase{"digits: an empty allowed entry matches nothing",
                 1,
                 u""_s,
                 u"a"_s,
                 u""_s,
                 Entry::Keys,
                 kNoLimit,
                 kPriceBound,
                 {u""_s}},
        RuleCase{"digits: a refused digit",
                 1,
                 u""_s,
                 u"123"_s,
                 u"13"_s,
                 Entry::Keys,
                 kNoLimit,
                 kPriceBound,
                 {},
                 {u"2"_s}},
        RuleCase{"letters and digits", 2, u""_s, u"aB3 -x"_s, u"aB3x"_s},
        RuleCase{"letters and digits: Chinese", 2, u""_s, u"a中"_s, u"a"_s},
        RuleCase{"letters and digits: an allowed dash",
                 2,
                 u""_s,
                 u"a-b"_s,
                 u"a-b"_s,
                 Entry::Keys,
                 kNoLimit,
                 kPriceBound,
                 {u"-"_s}},
        RuleCase{"free text", 0, u""_s, u"a 1-中文"_s, u"a 1-中文"_s},
        RuleCase{"free text: a refused character",
                 0,
                 u""_s,
                 u"axb"_s,
                 u"ab"_s,
                 Entry::Keys,
                 kNoLimit,
                 kPriceBound,
                 {},
                 {u"x"_s}},
        RuleCase{"free text: limit", 0, u"abc"_s, u"de"_s, u"abc"_s, Entry::Keys, 3},
        RuleCase{"an unknown type is free text", 7, u""_s, u"a中"_s, u"a中"_s},
        // Whatever brings several characters at once, the rule judges each of them and the result.
        RuleCase{"price: a commit with a letter behind a digit", 3, u""_s, u"1a"_s, u""_s, Entry::Commit},
        RuleCase{"price: a second point dropped behind the first", 3, u"1.2"_s, u"3.4"_s, u"1.2"_s,
                 Entry::Drop},
        RuleCase{"price: a third decimal from a drop", 3, u"1"_s, u".234"_s, u"1"_s, Entry::Drop},
        RuleCase{"price: a point and a digit committed into an empty field", 3, u""_s, u".5"_s, u"0.5"_s,
                 Entry::Commit},
        RuleCase{"price: a drop above the bound", 3, u"99"_s, u"999"_s, u"99"_s, Entry::Drop, kNoLimit, 9999},
        RuleCase{"free text: a drop beyond the limit", 0, u""_s, u"abcdefghijkl"_s, u""_s, Entry::Drop, 5},
        RuleCase{"free text: a drop that fits the limit", 0, u"ab"_s, u"cde"_s, u"abcde"_s, Entry::Drop, 5},
        RuleCase{"free text: a paste beyond the limit", 0, u"1234"_s, u"56"_s, u"1234"_s, Entry::Paste, 5},
        RuleCase{"free text: a paste holding a refused character",
                 0,
                 u""_s,
                 u"axb"_s,
                 u""_s,
                 Entry::Paste,
                 kNoLimit,
                 kPriceBound,
                 {},
                 {u"x"_s}},
        RuleCase{"digits: a commit with a letter behind the digits", 1, u""_s, u"12a"_s, u""_s,
                 Entry::Commit},
        RuleCase{"digits: a commit holding an allowed letter",
                 1,
                 u""_s,
                 u"1a2"_s,
                 u"1a2"_s,
                 Entry::Commit,
                 kNoLimit,
                 kPriceBound,
                 {u"a"_s}},
        RuleCase{"digits: a commit one beyond the limit", 1, u"12"_s, u"34"_s, u"12"_s, Entry::Commit, 3},
        RuleCase{"letters and digits: a commit with a space", 2, u""_s, u"ab 1"_s, u""_s, Entry::Commit}));

// Typing 0 after 100000 would make 1000000, over the 999999 bound, so the digit is refused and the
// delegate receives the bound itself.
TEST_F(TextFieldTest, APriceAboveTheBoundTellsTheDelegateTheBound) {
    makeField(3);
    field->maxPrice = 999999;
    field->setText(u"100000"_s);
    ui.type(field, u"0"_s);
    EXPECT_EQ(field->text(), u"100000"_s);
    EXPECT_EQ(recorder.bounds, QList<double>{999999.0});
}

TEST_F(TextFieldTest, ADigitInFrontOfThePointCountsOnlyAgainstTheBound) {
    makeField(3);
    field->maxPrice = 1000;
    field->setText(u"12.34"_s);
    ui.tap(field);
    // Puts the caret before the first digit, so the next key lands in front of the point.
    field->editor()->setCursorPosition(0);
    ui.typeIntoFocus(u"9"_s);
    // 912.34 is at most 1000 and the two decimals are unchanged, so the digit stays.
    EXPECT_EQ(field->text(), u"912.34"_s);
    field->editor()->setCursorPosition(0);
    ui.typeIntoFocus(u"9"_s);
    EXPECT_EQ(field->text(), u"912.34"_s) << "9912.34 is above 1000";
}

TEST_F(TextFieldTest, DeletionsAlwaysPass) {
    for (const auto &[type, text] :
         {std::pair{1, u"123456"_s}, std::pair{3, u"500"_s}, std::pair{0, u"abcdef"_s}}) {
        // Each start text already breaks a rule set below: six digits against a limit of 3, 500
        // against a bound of 10, and six letters against a limit of 3. A backspace still removes
        // the last character.
        makeField(type);
        field->maxLength = 3;
        field->maxPrice = 10;
        field->setText(text);
        ui.tap(field);
        ui.backspace();
        EXPECT_EQ(field->text(), text.chopped(1)) << "type " << type;
    }
}

TEST_F(TextFieldTest, TheLimitCountsTheTextAfterTheEdit) {
    makeField(0);
    field->maxLength = 5;
    field->setText(u"1234"_s);
    ui.tap(field);
    field->editor()->end(false);
    // 1234 plus 5678 would be 8 characters, over 5, so the whole paste is refused; 5 alone makes
    // exactly 5 and is kept.
    ui.paste(u"5678"_s);
    EXPECT_EQ(field->text(), u"1234"_s);
    ui.paste(u"5"_s);
    EXPECT_EQ(field->text(), u"12345"_s);
    // Ctrl+A selects everything, so the next paste is judged on the text that replaces the
    // selection: five characters.
    QTest::keyClick(field->editor(), Qt::Key_A, Qt::ControlModifier);
    ui.paste(u"abcde"_s);
    EXPECT_EQ(field->text(), u"abcde"_s) << "a paste over a selection replaces it";
}

TEST_F(TextFieldTest, OnlyFreeTextOffersTheEditMenu) {
    makeField(1);
    EXPECT_FALSE(field->canPerformAction(HLTextField::EditAction::Paste));
    // A digits field offers no paste action and no context menu.
    EXPECT_EQ(field->editor()->contextMenuPolicy(), Qt::NoContextMenu);
    ui.tap(field);
    ui.paste(u"123"_s);
    EXPECT_EQ(field->text(), QString()) << "the paste shortcut is refused as well";
    // Switching the same field to free text turns paste back on.
    field->setTextFieldType(0);
    EXPECT_TRUE(field->canPerformAction(HLTextField::EditAction::Paste));
    ui.paste(u"123"_s);
    EXPECT_EQ(field->text(), u"123"_s);
}

TEST_F(TextFieldTest, TypesPickTheKeyboardAndSecureEntryStaysOn) {
    makeField(3);
    EXPECT_EQ(field->keyboardType(), platform::KeyboardType::DecimalPad);
    field->setTextFieldType(1);
    EXPECT_EQ(field->keyboardType(), platform::KeyboardType::NumberPad);
    // Type 2 turns secure entry on; the checks below show that switching to type 0 changes the
    // keyboard but leaves secure entry on.
    field->setTextFieldType(2);
    EXPECT_TRUE(field->isSecureTextEntry());
    EXPECT_EQ(field->keyboardType(), platform::KeyboardType::NumberPad);
    field->setTextFieldType(0);
    EXPECT_TRUE(field->isSecureTextEntry());
    EXPECT_EQ(field->keyboardType(), platform::KeyboardType::Default);
}

TEST_F(TextFieldTest, ReportsReachTheDelegateAndTheReturnKeyTakesItsAnswer) {
    makeField(0);
    // Two keys give one begin report and one change report per key.
    ui.type(field, u"ab"_s);
    EXPECT_EQ(recorder.began, 1);
    EXPECT_EQ(recorder.changes, 2);
    // Called directly, the return check gives back the delegate's false and counts one return.
    EXPECT_FALSE(field->textFieldShouldReturn(field));
    EXPECT_EQ(recorder.returns, 1);
    field->resignFirstResponder();
    EXPECT_EQ(recorder.ended, 1);
}

TEST_F(TextFieldTest, ComposingTextPassesTheCharacterRuleAndEveryChangeIsReported) {
    makeField(0);
    // One character is refused; the composition itself is not judged, only the commit.
    field->canotInputCharacters = {u"中"_s};
    ui.tap(field);
    ui.compose(u"zhong"_s);
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(field->markedText(), u"zhong"_s);
    EXPECT_EQ(recorder.changes, 1) << "a composition is an editing change";
    ui.commit(u"中"_s);
    EXPECT_EQ(field->text(), QString()) << "a refused character stays refused once committed";
    EXPECT_EQ(recorder.changes, 2) << "the composition went";
    ui.compose(u"wen"_s);
    ui.commit(u"文"_s);
    EXPECT_EQ(field->text(), u"文"_s);
    // Composing wen and committing 文 add one change each: 2 + 2 = 4.
    EXPECT_EQ(recorder.changes, 4);

    // A second field replaces the first, and the shared recorder keeps its count of 4.
    makeField(1);
    ui.tap(field);
    ui.compose(u"zh"_s);
    EXPECT_EQ(field->markedText(), QString()) << "a digits field refuses pinyin at once";
    // The refused composition raised no change report.
    EXPECT_EQ(recorder.changes, 4);
}

// The length of a composition does not count: the limit judges what is committed.
TEST_F(TextFieldTest, AFieldOneShortOfItsLimitTakesAChineseCharacter) {
    makeField(0);
    field->maxLength = 5;
    field->setText(u"1234"_s);
    typeAtEnd(QString());
    // Four characters plus the five-letter marked text would make 9, over 5, yet the composition
    // shows. Committing 中 makes 5 and is kept; 文 would make 6, so it is refused and its marked
    // text is cleared.
    ui.compose(u"zhong"_s);
    EXPECT_EQ(field->markedText(), u"zhong"_s);
    ui.commit(u"中"_s);
    EXPECT_EQ(field->text(), u"1234中"_s);
    ui.compose(u"wen"_s);
    ui.commit(u"文"_s);
    EXPECT_EQ(field->text(), u"1234中"_s);
    EXPECT_EQ(field->markedText(), QString());
}

TEST_F(TextFieldTest, WithoutADelegateTheReturnKeyIsAnsweredYes) {
    makeField(0);
    // With no delegate, the return check falls back to true.
    field->setHlDelegate(nullptr);
    ui.type(field, u"ab"_s);
    EXPECT_TRUE(field->textFieldShouldReturn(field));
}

struct MatchCase {
    QString text;
    qint64 kind;
    bool matches;
};

// Each kind is a pattern over the whole text, as the table shows: kind 0 takes digits and the
// empty text, kind 1 takes letters but not the empty text, kind 2 takes letters and digits without
// a dash, kind 3 takes Chinese characters only, and the unknown kind 9 matches only the empty
// text.
TEST(TextFieldMatch, PatternsMatchTheWholeText) {
    const MatchCase cases[] = {{u"123"_s, 0, true},  {u"12a"_s, 0, false}, {u""_s, 0, true},
                               {u"abc"_s, 1, true},  {u""_s, 1, false},    {u"a1"_s, 2, true},
                               {u"a-1"_s, 2, false}, {u"中文"_s, 3, true}, {u"中a"_s, 3, false},
                               {u"a"_s, 9, false},   {u""_s, 9, true}};
    for (const MatchCase &c : cases)
        EXPECT_EQ(HLTextField::matchString(c.text, c.kind), c.matches)
            << c.text.toStdString() << " kind " << c.kind;
    // isExistString never finds the empty text, even in a list holding an empty entry, and finds
    // nothing in an empty list; otherwise any equal entry counts.
    EXPECT_FALSE(HLTextField::isExistString(u""_s, {u""_s}));
    EXPECT_TRUE(HLTextField::isExistString(u"-"_s, {u"x"_s, u"-"_s}));
    EXPECT_FALSE(HLTextField::isExistString(u"-"_s, {}));
}

}  // namespace
