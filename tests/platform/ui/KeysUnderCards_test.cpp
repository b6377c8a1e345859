// Keys under a card: while a card is up in the window, the field that had the focus under it gets no key,
// no typed text and no return, whoever opened the card; a field of the card on top takes them; once the
// card has gone, the field under it has its keys again without a tap. A composition the card cut is no
// longer drawn, in a field or a text view. A field of whole lines (a scanner gun's) loses the line the card
// cut.
#include "WindowFixture.h"

#include "platform/ui/AlertController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QPointer>
#include <QTextEdit>

using namespace Qt::StringLiterals;
using platform::ViewController;
namespace overlay = platform::overlay;

namespace {

// A screen with one field, which counts its returns, and a text view of several lines.
class FieldPage : public ViewController {
public:
    QPointer<platform::TextField> field;
    QPointer<platform::TextView> remark;
    int returns = 0;

protected:
    void viewDidLoad() override {
        field = new platform::TextField(view());
        field->setFrame(QRectF(15, 200, 345, 44));
        connect(field, &platform::TextField::returnKeyPressed, this, [this] { ++returns; });
        remark = new platform::TextView(view());
        remark->setFrame(QRectF(15, 260, 345, 88));
    }
};

enum class Card { WindowNotice, OwnQuestion, CardOfAnotherScreen };

const char *const kCardNames[] = {"WindowNotice", "OwnQuestion", "CardOfAnotherScreen"};

void PrintTo(Card card, std::ostream *out) {
    *out << kCardNames[int(card)];
}

class KeysFixture : public orvotest::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        below = new ViewController;
        page = new FieldPage;
        auto *stack = new platform::NavigationController(below);
        window->setRootViewController(stack);
        stack->pushViewController(page, false);
        settle();
        page->field->becomeFirstResponder();
        ui.typeIntoFocus(u"12"_s);
    }

    // Puts the card up; the returned step closes it as the person or its screen does.
    std::function<void()> showCard(Card card) {
        switch (card) {
            case Card::WindowNotice: {
                auto *notice = new platform::AlertController(u"新版本"_s, u"修复问题"_s,
                                                             platform::AlertController::Style::Alert);
                notice->addAction({.title = u"升级"_s});
                overlay::showInWindow(window.get(), notice);
                return [this] { ui.tap(u"升级"_s); };
            }
            case Card::OwnQuestion: {
                auto *question = new platform::AlertView(u"提示"_s, u"是否继续？"_s, u"取消"_s, {});
                question->show();
                return [this] { ui.tap(u"取消"_s); };
            }
            case Card::CardOfAnotherScreen: {
                auto *other = new platform::View(window->bounds());
                overlay::addCardView(window.get(), other);
                overlay::open(other, below, overlay::Kind::Card, [other] { other->hide(); });
                return [other] {
                    overlay::closed(other);
                    other->hide();
                };
            }
        }
        return {};
    }

    // Where a field's caret is drawn: after its text and any composition it draws.
    template <typename Field> static QRectF caretOf(const Field *field) {
        return field->editor()->inputMethodQuery(Qt::ImCursorRectangle).toRectF();
    }
    QRectF caret() const { return caretOf(page->field.data()); }

    QPointer<ViewController> below;
    QPointer<FieldPage> page;
};

class KeysUnderCards : public KeysFixture, public ::testing::WithParamInterface<Card> {};
class KeysInCards : public KeysFixture {};

TEST_P(KeysUnderCards, TheFieldUnderTheCardGetsNothingAndHasItsKeysAgainOnceTheCardHasGone) {
    const std::function<void()> close = showCard(GetParam());
    settle();
    ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(page->field->editor()))
        << "the focus stays where it was";

    ui.typeIntoFocus(u"34"_s);
    ui.commit(u"五"_s);
    ui.pressReturn();
    EXPECT_EQ(page->field->text(), u"12"_s);
    EXPECT_EQ(page->returns, 0);

    close();
    settle();
    ui.typeIntoFocus(u"56"_s);
    ui.pressReturn();
    EXPECT_EQ(page->field->text(), u"1256"_s);
    EXPECT_EQ(page->returns, 1);
}

std::string cardName(const ::testing::TestParamInfo<Card> &info) {
    return kCardNames[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Cards, KeysUnderCards,
                         ::testing::Values(Card::WindowNotice, Card::OwnQuestion, Card::CardOfAnotherScreen),
                         cardName);

// Two cards, one over the other: only a field of the top one is typed into.
TEST_F(KeysInCards, OnlyAFieldOfTheTopCardTakesThem) {
    auto *lower = new platform::View(window->bounds());
    auto *lowerField = new platform::TextField(lower);
    lowerField->setFrame(QRectF(15, 100, 345, 44));
    overlay::addCardView(window.get(), lower);
    overlay::open(lower, page, overlay::Kind::Card, [lower] { lower->hide(); });
    auto *upper = new platform::View(QRectF(0, 300, 375, 200));
    auto *upperField = new platform::TextField(upper);
    upperField->setFrame(QRectF(15, 20, 345, 44));
    overlay::addCardView(window.get(), upper);
    overlay::open(upper, page, overlay::Kind::Card, [upper] { upper->hide(); });
    settle();

    upperField->becomeFirstResponder();
    ui.typeIntoFocus(u"78"_s);
    EXPECT_EQ(upperField->text(), u"78"_s);
    lowerField->becomeFirstResponder();
    ui.typeIntoFocus(u"90"_s);
    EXPECT_EQ(lowerField->text(), QString()) << "under the top card";
    EXPECT_EQ(page->field->text(), u"12"_s);
}

// A card that has closed holds nothing, even while its view still fades out over the field.
TEST_F(KeysInCards, ACardFadingOutAfterItClosedHoldsNothing) {
    auto *card = new platform::View(window->bounds());
    overlay::addCardView(window.get(), card);
    overlay::open(card, below, overlay::Kind::Card, [card] { card->hide(); });
    settle();
    ui.typeIntoFocus(u"34"_s);
    overlay::closed(card);
    ASSERT_TRUE(card->isVisible());
    ui.typeIntoFocus(u"56"_s);
    EXPECT_EQ(page->field->text(), u"1256"_s);
}

// The input method's commit of a composition goes nowhere under the card, as every key does: the input
// method then holds nothing, and the field no longer draws the composition. It keeps its text, and takes
// what is typed once the card has gone, whichever card it was.
class OrdinaryField : public KeysFixture, public ::testing::WithParamInterface<Card> {
protected:
    template <typename Field> void composeUnderTheCardAndTypeOn(Field *field) {
        field->becomeFirstResponder();
        field->setText(QString());
        ui.commit(u"张"_s);
        const QRectF afterText = caretOf(field);
        ui.compose(u"san"_s);
        ASSERT_GT(caretOf(field).left(), afterText.left() + 10) << "the composition is drawn after the text";
        const std::function<void()> close = showCard(GetParam());
        settle();
        ui.commit(u"三"_s);
        close();
        settle();
        EXPECT_EQ(field->text(), u"张"_s);
        EXPECT_FALSE(field->hasMarkedText());
        EXPECT_EQ(caretOf(field).left(), afterText.left()) << "nothing of the composition is drawn";

        ui.compose(u"si"_s);
        ui.commit(u"四"_s);
        EXPECT_EQ(field->text(), u"张四"_s);
    }
};

TEST_P(OrdinaryField, ACompositionWhoseCommitTheCardHeldBackIsNoLongerDrawn) {
    ASSERT_NO_FATAL_FAILURE(composeUnderTheCardAndTypeOn(page->field.data()));
}

// A text view of several lines likewise.
TEST_P(OrdinaryField, ATextViewNoLongerDrawsACompositionWhoseCommitTheCardHeldBack) {
    ASSERT_NO_FATAL_FAILURE(composeUnderTheCardAndTypeOn(page->remark.data()));
}

INSTANTIATE_TEST_SUITE_P(Cards, OrdinaryField,
                         ::testing::Values(Card::WindowNotice, Card::OwnQuestion, Card::CardOfAnotherScreen),
                         cardName);

// A field of whole lines, as a scanner gun types them. Each Return hands on the line and empties the
// field, as the gun's screens do, unless the field keeps it (a code that waits for an earlier answer).
class WholeLineField : public KeysFixture, public platform::TextFieldDelegate {
protected:
    void SetUp() override {
        KeysFixture::SetUp();
        page->field->setTakesWholeLines(true);
        page->field->setDelegate(this);
    }
    bool textFieldShouldReturn(platform::TextField *field) override {
        lines.append(field->text());
        if (!keepsLines) field->setText(QString());
        return true;
    }
    // The gun's keys into the field with the focus; "\n" is a Return.
    void gun(const QString &keys) {
        for (const QChar key : keys) {
            if (key == u'\n')
                ui.pressReturn();
            else
                ui.typeIntoFocus(QString(key));
        }
    }
    // The lines handed on, one after another.
    std::string handedOn() const { return lines.join(u' ').toStdString(); }

    QStringList lines;
    bool keepsLines = false;
};

// The field holds "12" of a line when the notice comes: a key the card holds back spoils the line. What
// the field held of it goes, the rest of it up to its Return is dropped even once the card has gone, and
// the next line comes whole.
struct CutLine {
    const char *name;
    QString underCard, afterCard;
    const char *handedOn;
};

const CutLine kCutLines[] = {
    {"NothingTypedUnderTheCard", u""_s, u"56\n"_s, "1256"},
    {"TheLineEndsUnderTheCard", u"34\n"_s, u"56\n"_s, "56"},
    {"TheLineEndsAfterTheCard", u"34"_s, u"56\n78\n"_s, "78"},
    {"OnlyItsReturnUnderTheCard", u"\n"_s, u"56\n"_s, "56"},
};

void PrintTo(const CutLine &row, std::ostream *out) {
    *out << row.name;
}

class CutLines : public WholeLineField, public ::testing::WithParamInterface<CutLine> {};

TEST_P(CutLines, NoLineReachesTheFieldInPieces) {
    const CutLine &row = GetParam();
    const std::function<void()> close = showCard(Card::WindowNotice);
    settle();
    gun(row.underCard);
    EXPECT_EQ(page->field->text(), row.underCard.isEmpty() ? u"12"_s : QString());
    close();
    settle();
    gun(row.afterCard);
    EXPECT_EQ(handedOn(), row.handedOn);
}

INSTANTIATE_TEST_SUITE_P(Lines, CutLines, ::testing::ValuesIn(kCutLines),
                         [](const ::testing::TestParamInfo<CutLine> &info) {
                             return std::string(info.param.name);
                         });

// A composition the card cut goes with the line: the field neither holds nor shows any of it.
TEST_F(WholeLineField, ACompositionCutByACardGoesWithTheLine) {
    page->field->setText(QString());
    const QRectF emptyCaret = caret();
    ui.commit(u"张"_s);
    ui.compose(u"san"_s);
    ASSERT_GT(caret().left(), emptyCaret.left() + 10) << "the composition is drawn after the text";
    const std::function<void()> close = showCard(Card::WindowNotice);
    settle();
    ui.commit(u"三"_s);
    EXPECT_EQ(page->field->text(), QString());
    EXPECT_FALSE(page->field->hasMarkedText());
    EXPECT_EQ(caret().left(), emptyCaret.left()) << "nothing of the composition is drawn";
}

// Leaving the field ends the spoiled line there: once the person is back, the gun's next code comes whole.
TEST_F(WholeLineField, LeavingTheFieldEndsTheSpoiledLine) {
    auto *other = new platform::TextField(page->view());
    other->setFrame(QRectF(15, 300, 345, 44));
    const std::function<void()> close = showCard(Card::WindowNotice);
    settle();
    gun(u"34"_s);
    close();
    settle();
    ui.tap(other);
    ASSERT_TRUE(other->isEditing());
    ui.tap(page->field);
    ASSERT_TRUE(page->field->isEditing());
    gun(u"56\n"_s);
    EXPECT_EQ(handedOn(), "56");
}

// What the field held before the line began stays: only the line the card cut goes.
TEST_F(WholeLineField, WhatStoodBeforeTheCutLineStays) {
    keepsLines = true;
    gun(u"\n34"_s);
    const std::function<void()> close = showCard(Card::WindowNotice);
    settle();
    gun(u"5"_s);
    EXPECT_EQ(page->field->text(), u"12"_s);
    close();
    settle();
    gun(u"6\n7\n"_s);
    EXPECT_EQ(handedOn(), "12 127");
}

}  // namespace
