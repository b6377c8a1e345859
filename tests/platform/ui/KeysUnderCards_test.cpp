// Keys under a card: while a card is up in the window, the field that had the focus under it gets no key,
// no typed text and no return, whoever opened the card; a field of the card on top takes them; once the
// card has gone, the field under it has its keys again without a tap.
#include "WindowFixture.h"

#include "platform/ui/AlertController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/TextField.h"

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QPointer>

using namespace Qt::StringLiterals;
using platform::ViewController;
namespace overlay = platform::overlay;

namespace {

// A screen with one field, which counts its returns.
class FieldPage : public ViewController {
public:
    QPointer<platform::TextField> field;
    int returns = 0;

protected:
    void viewDidLoad() override {
        field = new platform::TextField(view());
        field->setFrame(QRectF(15, 200, 345, 44));
        connect(field, &platform::TextField::returnKeyPressed, this, [this] { ++returns; });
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

}  // namespace
