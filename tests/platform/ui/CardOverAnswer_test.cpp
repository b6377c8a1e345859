// A late answer of a screen against what is over it. The screen's own question or sheet, a screen presented
// or pushed since: the answer is dropped, or closes them where it must not be lost. A card the screen did not
// open (a notice of the window, an alert of another screen): the answer completes under it and the person
// finds it once the card closes. A card of the window's session stays through every screen change; a card
// opened while its screen is leaving belongs to the screen under it.
#include "WindowFixture.h"

#include "platform/foundation/Leave.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/CustomAlertController.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/PopoverList.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using platform::ViewController;
namespace overlay = platform::overlay;

namespace {

// A screen that shows a text of its own.
class Page : public ViewController {
public:
    explicit Page(const QString &text) : text_(text) {}
    platform::View *field = nullptr;

protected:
    void viewDidLoad() override {
        new platform::Label(text_, view());
        field = new platform::View(QRectF(15, 200, 345, 44), view());
    }

private:
    QString text_;
};

// The app's notice of a new version as the platform sees it: an alert shown in the window for the session.
platform::AlertController *notice() {
    auto *alert =
        new platform::AlertController(u"新版本"_s, u"修复问题"_s, platform::AlertController::Style::Alert);
    alert->addAction({.title = u"升级"_s});
    return alert;
}

class CardFixture : public orvotest::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        below = new Page(u"首页"_s);
        asking = new Page(u"扫码页"_s);
        stack = new platform::NavigationController(below);
        window->setRootViewController(stack);
        stack->pushViewController(asking, false);
        settle();
    }

    // An alert of the screen below, shown over the screen on top.
    platform::View *alertOfBelow() {
        auto *card = new platform::View(window->bounds());
        new platform::Label(u"别处的提示"_s, card);
        overlay::addCardView(window.get(), card);
        overlay::open(card, below, overlay::Kind::Card, [card] { card->hide(); });
        return card;
    }

    // Whether the window shows widget at its centre, not something over it.
    bool onShow(QWidget *widget) const {
        if (!widget || !widget->isVisible()) return false;
        QWidget *hit = window->childAt(widget->mapTo(window.get(), widget->rect().center()));
        return hit && (hit == widget || widget->isAncestorOf(hit));
    }

    QPointer<Page> below, asking;
    platform::NavigationController *stack = nullptr;
};

enum class Over { OwnQuestion, OwnSheet, WindowNotice, AlertOfAnotherScreen, PresentedScreen, PushedScreen };
enum class Answer { Push, Present, Pop, PushClosingOverlays };

bool foreign(Over over) {
    return over == Over::WindowNotice || over == Over::AlertOfAnotherScreen;
}

class LateAnswer : public CardFixture, public ::testing::WithParamInterface<std::tuple<Over, Answer>> {};

TEST_P(LateAnswer, OnlyWhatThePersonMovedToHoldsItBack) {
    const auto [over, answer] = GetParam();
    QPointer<QWidget> card;
    QPointer<ViewController> pushed;
    switch (over) {
        case Over::OwnQuestion: {
            auto *question = new platform::AlertView(u"提示"_s, u"是否继续？"_s, u"取消"_s, {u"确定"_s});
            question->show();
            card = question->controller()->view();
            break;
        }
        case Over::OwnSheet: {
            auto *sheet =
                new platform::AlertController({}, {}, platform::AlertController::Style::ActionSheet);
            sheet->addAction({.title = u"拍照"_s});
            asking->presentViewController(sheet, false);
            card = sheet->view();
            break;
        }
        case Over::WindowNotice: {
            platform::AlertController *alert = notice();
            overlay::showInWindow(window.get(), alert);
            card = alert->view();
            break;
        }
        case Over::AlertOfAnotherScreen:
            card = alertOfBelow();
            break;
        case Over::PresentedScreen: {
            auto *screen = new Page(u"呈现的页面"_s);
            screen->setModalPresentationStyle(platform::ModalPresentationStyle::FullScreen);
            asking->presentViewController(screen, false);
            card = screen->view();
            break;
        }
        case Over::PushedScreen:
            pushed = new Page(u"新页面"_s);
            stack->pushViewController(pushed, false);
            card = pushed->view();
            break;
    }
    settle();
    ASSERT_TRUE(onShow(card));

    // The answer, as the app's kit gives it. What it does not open goes with `unused`.
    QObject unused;
    QPointer<Page> result = new Page(u"结果页"_s);
    result->setParent(&unused);
    QPointer<platform::CustomAlertController> confirmation;
    switch (answer) {
        case Answer::Push:
            if (overlay::isOnTop(asking)) stack->pushViewController(result, false);
            break;
        case Answer::Present: {
            auto *body = new platform::Label(u"确认核销"_s);
            body->setFrame(QRectF(0, 0, 200, 100));
            confirmation = platform::CustomAlertController::alertWithCustomView(body);
            confirmation->setParent(&unused);
            confirmation->addAction({.title = u"确定"_s});
            if (overlay::isOnTop(asking)) asking->presentViewController(confirmation, false);
            break;
        }
        case Answer::Pop:
            if (overlay::isOnTop(asking)) stack->popViewController(false);
            break;
        case Answer::PushClosingOverlays:
            overlay::closeOver(asking);
            stack->pushViewController(result, false);
            break;
    }
    settle();

    const bool completes = foreign(over) || answer == Answer::PushClosingOverlays;
    const bool pushes = answer == Answer::Push || answer == Answer::PushClosingOverlays;
    EXPECT_EQ(pushes && completes, stack->topViewController() == result.data()) << "the result screen";
    if (answer == Answer::Present) {
        EXPECT_EQ(completes, confirmation && confirmation->presentingViewController() != nullptr)
            << "the confirmation";
    }
    if (answer == Answer::Pop)
        EXPECT_EQ(completes, asking.isNull() || platform::hasLeft(asking)) << "the pop";

    if (foreign(over)) {
        // Completed under the card, which stays over it until it closes.
        EXPECT_TRUE(onShow(card)) << "the card stays over what the answer opened";
        if (over == Over::WindowNotice) {
            ui.tap(u"升级"_s);
        } else {
            overlay::closed(card);
            card->hide();
        }
        settle();
        EXPECT_FALSE(card && card->isVisible());
        ViewController *shown = overlay::topScreen(window.get());
        if (answer == Answer::Present)
            EXPECT_EQ(shown, confirmation.data());
        else if (answer == Answer::Pop)
            EXPECT_EQ(shown, below.data());
        else
            EXPECT_EQ(shown, result.data());
        return;
    }
    if (answer == Answer::PushClosingOverlays) {
        // The screen's own question and sheet close for it; a screen pushed since stays under the result.
        EXPECT_FALSE(card && card->isVisible() && over != Over::PushedScreen);
        return;
    }
    EXPECT_TRUE(onShow(card)) << "what the person moved to stays, the answer is dropped";
}

std::string lateName(const ::testing::TestParamInfo<std::tuple<Over, Answer>> &info) {
    static const char *overs[] = {"OwnQuestion",          "OwnSheet",        "WindowNotice",
                                  "AlertOfAnotherScreen", "PresentedScreen", "PushedScreen"};
    static const char *answers[] = {"Push", "Present", "Pop", "PushClosingOverlays"};
    return std::string(overs[int(std::get<0>(info.param))]) + answers[int(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Cases, LateAnswer,
                         ::testing::Combine(::testing::Values(Over::OwnQuestion, Over::OwnSheet,
                                                              Over::WindowNotice, Over::AlertOfAnotherScreen,
                                                              Over::PresentedScreen, Over::PushedScreen),
                                            ::testing::Values(Answer::Push, Answer::Present, Answer::Pop,
                                                              Answer::PushClosingOverlays)),
                         lateName);

// What happens in the window while the notice of the session is up.
enum class Change {
    Push,
    PopTop,
    PresentAndDismiss,
    PushClosingOverlays,
    PresenterLeaves,
    RootSwitch,
    Answered
};

class SessionCard : public CardFixture, public ::testing::WithParamInterface<Change> {};

TEST_P(SessionCard, OnlyItsAnswerOrTheEndOfTheSessionClosesIt) {
    const Change change = GetParam();
    // Shown by the screen below once the screen on top presents nothing.
    platform::AlertController *alert = notice();
    overlay::showInWindow(window.get(), alert);
    QPointer<QWidget> card = alert->view();
    settle();
    ASSERT_TRUE(onShow(card));
    switch (change) {
        case Change::Push:
            stack->pushViewController(new Page(u"新页面"_s), true);
            break;
        case Change::PopTop:
            stack->popViewController(true);
            break;
        case Change::PresentAndDismiss: {
            auto *sheet =
                new platform::AlertController({}, {}, platform::AlertController::Style::ActionSheet);
            sheet->addAction({.title = u"拍照"_s});
            asking->presentViewController(sheet, true);
            settle();
            asking->dismissViewController(true);
            break;
        }
        case Change::PushClosingOverlays:
            overlay::closeOver(asking);
            stack->pushViewController(new Page(u"订单页"_s), true);
            break;
        case Change::PresenterLeaves: {
            auto *screen = new Page(u"呈现的页面"_s);
            asking->presentViewController(screen, false);
            settle();
            stack->popViewController(false);
            break;
        }
        case Change::RootSwitch:
            window->setRootViewController(new Page(u"登录"_s));
            break;
        case Change::Answered:
            ui.tap(u"升级"_s);
            break;
    }
    settle();
    const bool closes = change == Change::RootSwitch || change == Change::Answered;
    EXPECT_EQ(onShow(card), !closes);
    EXPECT_EQ(ui.showsText(u"新版本"_s), !closes);
}

std::string changeName(const ::testing::TestParamInfo<Change> &info) {
    static const char *names[] = {
        "Push",       "PopTop",  "PresentAndDismiss", "PushClosingOverlays", "PresenterLeaves",
        "RootSwitch", "Answered"};
    return names[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Changes, SessionCard,
                         ::testing::Values(Change::Push, Change::PopTop, Change::PresentAndDismiss,
                                           Change::PushClosingOverlays, Change::PresenterLeaves,
                                           Change::RootSwitch, Change::Answered),
                         changeName);

// An overlay opened while the screen it would belong to is leaving: the answer of one question opens the
// next one as the first goes.
enum class Leaving { AlertInItsDismissal, SheetInItsDismissal, PoppingScreen, PoppingScreensList };

class OpenedWhileLeaving : public CardFixture, public ::testing::WithParamInterface<Leaving> {};

TEST_P(OpenedWhileLeaving, BelongsToTheScreenUnderIt) {
    const Leaving leaving = GetParam();
    QPointer<QWidget> next;
    switch (leaving) {
        case Leaving::AlertInItsDismissal:
        case Leaving::SheetInItsDismissal: {
            // The first question closes itself, animated, and its answer asks the next one at once.
            ViewController *first = nullptr;
            if (leaving == Leaving::AlertInItsDismissal) {
                auto *body = new platform::Label(u"请选择礼品类别"_s);
                body->setFrame(QRectF(0, 0, 200, 100));
                first = platform::CustomAlertController::alertWithCustomView(body);
            } else {
                auto *sheet =
                    new platform::AlertController({}, {}, platform::AlertController::Style::ActionSheet);
                sheet->addAction({.title = u"拍照"_s});
                first = sheet;
            }
            asking->presentViewController(first, true);
            settle();
            first->dismissViewController(true);
            auto *question = new platform::AlertView(u"该礼品已有，您是继续录入还是误扫？"_s, {}, u"取消"_s,
                                                     {u"继续录入"_s});
            question->show();
            next = question->controller()->view();
            break;
        }
        case Leaving::PoppingScreen: {
            stack->popViewController(true);
            // A card the leaving screen opens as it goes.
            auto *card = new platform::View(window->bounds());
            new platform::Label(u"已退出"_s, card);
            overlay::addCardView(window.get(), card);
            overlay::open(card, asking, overlay::Kind::Card, [card] { card->hide(); });
            next = card;
            break;
        }
        case Leaving::PoppingScreensList: {
            QPointer<Page> leavingPage = asking;
            stack->popViewController(true);
            // A list belongs where its anchor is: a leaving screen's list does not show.
            auto *list = new platform::PopoverList(leavingPage);
            list->numberOfRows = [] { return 1; };
            list->titleForRow = [](int) { return u"一星"_s; };
            list->showFromView(leavingPage->field);
            settle();
            EXPECT_FALSE(ui.showsText(u"一星"_s));
            return;
        }
    }
    settle();
    EXPECT_TRUE(next && next->isVisible()) << "the next question is asked";
    ViewController *under = overlay::topScreen(window.get());
    ASSERT_NE(under, nullptr);
    EXPECT_FALSE(overlay::isOnTop(under)) << "it is a question of the screen under it";
    // And it goes with that screen.
    window->setRootViewController(new Page(u"登录"_s));
    settle();
    EXPECT_FALSE(next && next->isVisible());
}

std::string leavingName(const ::testing::TestParamInfo<Leaving> &info) {
    static const char *names[] = {"AlertInItsDismissal", "SheetInItsDismissal", "PoppingScreen",
                                  "PoppingScreensList"};
    return names[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenedWhileLeaving,
                         ::testing::Values(Leaving::AlertInItsDismissal, Leaving::SheetInItsDismissal,
                                           Leaving::PoppingScreen, Leaving::PoppingScreensList),
                         leavingName);

}  // namespace
