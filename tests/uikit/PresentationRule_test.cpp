/*
 * Checks the style rule applied when one screen presents another. With the fixture's default
 * device profile, a presented controller becomes FullScreen unless the instance opts out or its
 * exact class answers no. A profile older than 13 leaves every style alone. Presenting over a
 * screen that is already presented dismisses the first one. The fixture shows a base screen before
 * each test, and TearDown resets the device profile that one test changes.
 */
#include "support/AppFixture.h"

#include "platform/device/DeviceInfo.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/CustomAlertController.h"
#include "uikit/CKAlertViewController.h"
#include "uikit/UIViewController+InterfaceOrientationsConfig.h"

using platform::ModalPresentationStyle;
using platform::ViewController;

namespace {

// A plain subclass of the platform alert. It shows that the class-level answer matches the exact
// class only, so this subclass is made full screen.
class OwnAlert : public platform::AlertController {
    Q_OBJECT
public:
    OwnAlert() : AlertController(QStringLiteral("提示"), {}, Style::Alert) {}
};

class PresentationRuleTest : public orvotest::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        screen = show(new ViewController);
    }
    void TearDown() override {
        platform::DeviceInfo::resetProfile();
        AppFixture::TearDown();
    }
    // The style is read after presenting because the rule is applied during presentation.
    // Dismissing and flushing afterwards leaves nothing presented for the next case.
    ModalPresentationStyle presentedStyle(ViewController *modal) {
        screen->presentViewController(modal, false);
        const ModalPresentationStyle style = modal->modalPresentationStyle();
        screen->dismissViewController(false);
        ui.flush();
        return style;
    }

    ViewController *screen = nullptr;
};

// Presented screens become full screen unless they or their class opt out; a class that answers
// its style itself keeps it.
TEST_F(PresentationRuleTest, ScreensBecomeFullScreenUnlessTheyOptOut) {
    // Sets the Custom style and, when asked, opts the instance out.
    auto custom = [](ViewController *vc, bool optOut) {
        vc->setModalPresentationStyle(ModalPresentationStyle::Custom);
        if (optOut) setHl_automaticallySetModalPresentationStyle(vc, false);
        return vc;
    };
    const struct {
        const char *name;
        std::function<ViewController *()> make;
        ModalPresentationStyle expected;
    } cases[] = {
        {"an ordinary screen", [] { return new ViewController; }, ModalPresentationStyle::FullScreen},
        {"a custom screen", [&] { return custom(new ViewController, false); },
         ModalPresentationStyle::FullScreen},
        {"a custom screen that opts out", [&] { return custom(new ViewController, true); },
         ModalPresentationStyle::Custom},
        {"the platform's alert",
         [] { return new platform::AlertController({}, {}, platform::AlertController::Style::Alert); },
         ModalPresentationStyle::Custom},
        {"a subclass of the platform's alert", [] { return new OwnAlert; },
         ModalPresentationStyle::FullScreen},
        {"a custom-view sheet that opts out",
         [&] { return custom(platform::CustomAlertController::actionSheet({}, {}), true); },
         ModalPresentationStyle::Custom},
        {"the centred alert card",
         [] { return CKAlertViewController::alertControllerWithTitle(QStringLiteral("新版本"), {}); },
         ModalPresentationStyle::Custom},
    };
    for (const auto &c : cases) {
        // Names the case in any failure from this loop pass.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(presentedStyle(c.make()), c.expected);
    }
}

TEST_F(PresentationRuleTest, BeforeVersion13NoStyleIsChanged) {
    platform::DeviceProfile old = platform::DeviceInfo::profile();
    old.systemVersion = QStringLiteral("12.4");
    // Pretends to be on system 12.4; TearDown puts the profile back.
    platform::DeviceInfo::setProfile(old);
    auto *modal = new ViewController;
    modal->setModalPresentationStyle(ModalPresentationStyle::Custom);
    EXPECT_EQ(presentedStyle(modal), ModalPresentationStyle::Custom);
}

TEST_F(PresentationRuleTest, PresentingOverAPresentedScreenDismissesItFirstWithoutAnimation) {
    QPointer<ViewController> first = new ViewController;
    screen->presentViewController(first, false);
    auto *second = new ViewController;
    bool completed = false;
    // The second screen is presented with animation while the first is still up.
    screen->presentViewController(second, true, [&] { completed = true; });
    ui.flush();
    // The first screen is gone right after one flush, which shows it was dismissed without
    // animation.
    EXPECT_FALSE(first) << "dismissed at once";
    EXPECT_EQ(screen->presentedViewController(), second);
    EXPECT_FALSE(completed) << "the second comes up with the caller's animation";
    // The completion block runs only after the second screen's full transition time has passed.
    settle(ViewController::transitionDuration);
    EXPECT_TRUE(completed);
}

TEST_F(PresentationRuleTest, TheClassLevelAnswerComparesTheExactClass) {
    // The class-level query takes a meta-object. The platform alert class answers no, while its
    // subclass and the base controller class answer yes.
    EXPECT_FALSE(hl_automaticallySetModalPresentationStyle(&platform::AlertController::staticMetaObject));
    EXPECT_TRUE(hl_automaticallySetModalPresentationStyle(&OwnAlert::staticMetaObject));
    EXPECT_TRUE(hl_automaticallySetModalPresentationStyle(&ViewController::staticMetaObject));
    ViewController vc;
    EXPECT_TRUE(hl_automaticallySetModalPresentationStyle(&vc));
    // A per-instance setting overrides the class answer for that instance only.
    setHl_automaticallySetModalPresentationStyle(&vc, false);
    EXPECT_FALSE(hl_automaticallySetModalPresentationStyle(&vc));
}

}  // namespace

#include "PresentationRule_test.moc"
