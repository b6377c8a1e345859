// Every kind of overlay that a screen opens against what can happen to that screen while it is up: a screen
// comes over it, it leaves, the window's root is replaced, a late reply asks to push over it.
#include "WindowFixture.h"

#include "platform/foundation/Leave.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/CustomAlertController.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/PopoverList.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using platform::ViewController;
namespace overlay = platform::overlay;

namespace {

// A screen whose choices land in `written`.
class Asking : public ViewController {
public:
    // Only an overlay's choice writes here; every test expects it still empty at the end, because
    // an overlay that closes must not choose.
    QString written;
    // The view that the option list is shown from; it is made in viewDidLoad, so it exists only
    // once the screen's view has loaded.
    platform::View *field = nullptr;

protected:
    void viewDidLoad() override { field = new platform::View(QRectF(15, 200, 345, 44), view()); }
};

// A bottom panel with a wheel, as the app's pickers build it on the platform: shown in its screen's view.
class Panel : public platform::View {
public:
    // The panel is a child of the screen's own view, so it goes when the screen's view goes.
    explicit Panel(Asking *screen) : platform::View(QRectF(0, 500, 375, 300), screen->view()) {
        setBackgroundColor(Qt::white);
        new platform::Label(u"选择星级"_s, this);
        new platform::PickerView(QRectF(0, 40, 375, 216), this);
        // Registering it as Transient with the screen means it closes when something covers that
        // screen; the closing callback hides the panel, and isUp() detects exactly that hidden
        // state.
        overlay::open(this, screen, overlay::Kind::Transient, [this] { hide(); });
        show();
    }
};

// Six overlay kinds, crossed with the four events below, give every parameter pair.
enum class Kind { Question, Sheet, OptionList, Picker, CustomCard, PresentedScreen };
enum class Event { Covered, Left, RootSwitch, LatePush };

// Only the option list and the picker are transient; the test expects them to close even when
// their screen stays.
bool isTransient(Kind kind) {
    return kind == Kind::OptionList || kind == Kind::Picker;
}

// What the overlay shows while it is up.
QString textOf(Kind kind) {
    // Each text is what showsText looks for to prove the overlay is up; the option list's row uses
    // the same string that the write lambda stores.
    switch (kind) {
        case Kind::Question:
            return u"是否继续？"_s;
        case Kind::Sheet:
            return u"拍照"_s;
        case Kind::OptionList:
            return u"一星"_s;
        case Kind::Picker:
            return u"选择星级"_s;
        case Kind::CustomCard:
            return u"确认发放当前礼品吗？"_s;
        case Kind::PresentedScreen:
            return u"呈现的页面"_s;
    }
    // Reached only for a value outside the enum.
    return {};
}

// Each test case gets one overlay kind and one event to apply while that overlay is up.
class OverlayRule : public orvotest::WindowFixture,
                    public ::testing::WithParamInterface<std::tuple<Kind, Event>> {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // asking is a QPointer because the Left and RootSwitch events may delete the screen.
        asking = new Asking;
        // A plain screen sits below asking, so popping asking in the Left event still leaves a
        // screen on the stack.
        stack = new platform::NavigationController(new ViewController);
        window->setRootViewController(stack);
        stack->pushViewController(asking, false);
        // settle() finishes the push so asking is on top and loaded, which makes its field exist
        // before open() runs.
        settle();
    }

    // Opens the overlay as the screen does; the choice it offers writes into the screen.
    void open(Kind kind) {
        // Every kind's choice runs this, so a non-empty written shows that some choice fired.
        const auto write = [this] { asking->written = u"一星"_s; };
        switch (kind) {
            case Kind::Question: {
                auto *question = new platform::AlertView(u"提示"_s, textOf(kind), u"取消"_s, {u"确定"_s});
                // With asking as the context object, Qt drops the connection when the screen is
                // destroyed; any button, cancel included, would write.
                QObject::connect(question, &platform::AlertView::clickedButtonAtIndex, asking, write);
                question->show();
                // The alert is tracked through its controller's view, which is what isUp()
                // inspects.
                up = question->controller()->view();
                break;
            }
            case Kind::Sheet: {
                auto *sheet =
                    new platform::AlertController({}, {}, platform::AlertController::Style::ActionSheet);
                sheet->addAction({.title = textOf(kind), .handler = write});
                // Presented without animation, so it is up as soon as the call returns.
                asking->presentViewController(sheet, false);
                up = sheet->view();
                break;
            }
            case Kind::OptionList: {
                list = new platform::PopoverList(asking);
                // The list reads its single row through these callbacks; selecting the row runs
                // write.
                list->numberOfRows = [] { return 1; };
                list->titleForRow = [kind](int) { return textOf(kind); };
                list->didSelectRow = [write](int) { write(); };
                // The list is anchored to the screen's field, which viewDidLoad created.
                list->showFromView(asking->field);
                up = list;
                break;
            }
            case Kind::Picker:
                // The panel opens and registers itself in its constructor.
                up = new Panel(asking);
                break;
            case Kind::CustomCard: {
                auto *body = new platform::Label(textOf(kind));
                body->setFrame(QRectF(0, 0, 200, 100));
                auto *card = platform::CustomAlertController::alertWithCustomView(body);
                card->addAction({.title = u"确定"_s, .handler = write});
                asking->presentViewController(card, false);
                up = card->view();
                break;
            }
            case Kind::PresentedScreen: {
                auto *screen = new ViewController;
                new platform::Label(textOf(kind), screen->view());
                screen->setModalPresentationStyle(platform::ModalPresentationStyle::FullScreen);
                asking->presentViewController(screen, false);
                up = screen->view();
                break;
            }
        }
        // Settling before the checks makes presentations and layout complete.
        settle();
    }

    // Up: shown, whether or not its screen is.
    bool isUp() const { return up && !up->isHidden(); }

    QPointer<Asking> asking;
    platform::NavigationController *stack = nullptr;
    QPointer<platform::PopoverList> list;
    // Whatever widget shows the overlay; its hidden state or deletion decides isUp().
    QPointer<QWidget> up;
};

TEST_P(OverlayRule, AnOverlayBelongsToTheScreenThatOpenedIt) {
    const auto [kind, event] = GetParam();
    open(kind);
    ASSERT_TRUE(ui.showsText(textOf(kind)));
    ASSERT_TRUE(isUp());
    // This is taken before the event so the screen's presentation can be checked after it; it
    // stays null if nothing was presented.
    QPointer<ViewController> presented = asking->presentedViewController();
    // Created in every case, but pushed only in the LatePush event and only when asking is on top;
    // otherwise the last line deletes it.
    QPointer<ViewController> late = new ViewController;
    switch (event) {
        case Event::Covered:
            stack->pushViewController(new ViewController, false);
            break;
        case Event::Left:
            stack->popViewController(false);
            break;
        case Event::RootSwitch:
            window->setRootViewController(new ViewController);
            break;
        case Event::LatePush:
            // The late reply pushes only while overlay::isOnTop says nothing newer covers asking;
            // an open card counts as newer, but a transient overlay does not.
            if (overlay::isOnTop(asking)) stack->pushViewController(late, false);
            break;
    }
    settle();

    // A transient overlay closes before anything comes over its screen; a card stays over a screen that
    // stays, and counts as a newer screen; everything goes with its screen.
    const bool stays = !isTransient(kind) && (event == Event::Covered || event == Event::LatePush);
    EXPECT_EQ(isUp(), stays);
    if (event == Event::LatePush)
        EXPECT_EQ(stack->topViewController() == late.data(), isTransient(kind))
            << "an open card is a newer screen: the late reply opens nothing over it";
    // Checked only when something was presented and the overlay did not stay.
    if (presented && !stays)
        EXPECT_TRUE(platform::hasLeft(presented)) << "what a left screen presented has left";
    // RootSwitch is left out because the whole stack has left the window there.
    if (!stays && event != Event::RootSwitch) EXPECT_FALSE(stack->presentedViewController());
    if (asking) EXPECT_TRUE(asking->written.isEmpty()) << "an overlay that closes chooses nothing";
    // A late screen that was never pushed has no parent, so the test deletes it itself.
    if (late && !late->parent()) delete late.data();
}

// The names are looked up by enum value, so both arrays must keep the enums' order; Sheet with
// Left gives "SheetLeft".
std::string caseName(const ::testing::TestParamInfo<std::tuple<Kind, Event>> &info) {
    static const char *kinds[] = {"Question", "Sheet",      "OptionList",
                                  "Picker",   "CustomCard", "PresentedScreen"};
    static const char *events[] = {"Covered", "Left", "RootSwitch", "LatePush"};
    return std::string(kinds[int(std::get<0>(info.param))]) + events[int(std::get<1>(info.param))];
}

// Combine builds all 6 × 4 = 24 kind and event pairs.
INSTANTIATE_TEST_SUITE_P(
    Kinds, OverlayRule,
    ::testing::Combine(::testing::Values(Kind::Question, Kind::Sheet, Kind::OptionList, Kind::Picker,
                                         Kind::CustomCard, Kind::PresentedScreen),
                       ::testing::Values(Event::Covered, Event::Left, Event::RootSwitch, Event::LatePush)),
    caseName);

}  // namespace
