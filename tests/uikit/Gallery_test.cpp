/*
 * Renders a sample screen built with the app's colours, fonts and constraints and walks it through
 * a push, text entry, an alert and the HUD messages, with a snapshot at each stage. GalleryScreen
 * lays out a heading, a text field and a main button in viewDidLoad. The test pushes a second
 * screen, types into it, answers an alert, shows waiting, error and success messages, and returns
 * with the kit's back button.
 */
#include "support/AppFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextField.h"
#include "uikit/CKAlertViewController.h"
#include "uikit/UIColor+HLHexString.h"
#include "uikit/UIColor+Theme.h"
#include "uikit/UIView+HLProgressHUD.h"

using platform::ConstraintMaker;

namespace {

// A screen in the app's manner: a title, a form row and a main button, placed by constraints.
class GalleryScreen : public platform::ViewController {
public:
    explicit GalleryScreen(const QString &title) { setTitle(title); }
    // Exposed so the test can type into the field; both pointers are set in viewDidLoad.
    platform::Button *mainButton = nullptr;
    platform::TextField *field = nullptr;

protected:
    void viewDidLoad() override {
        platform::View *root = view();
        root->setBackgroundColor(commonBackgroundColor());
        auto *heading = new platform::Label(QStringLiteral("业主检票 · 家博会"), root);
        heading->setFont(platform::Font::boldSystem(20));
        heading->setTextColor(textBlackColor());
        field = new platform::TextField(root);
        field->setBackgroundColor(Qt::white);
        field->setPlaceholder(QStringLiteral("请输入手机号"));
        field->setPlaceholderColor(textPlaceholderColor());
        field->setFont(platform::Font::system(16));
        mainButton = new platform::Button(root);
        mainButton->setTitle(QStringLiteral("下一步"));
        mainButton->setBackgroundColor(colorWithHexString(QStringLiteral("#18B4ED")));
        mainButton->setCornerRadius(6);
        // Heading 24 below the top and 16 from the left; the field 16 below it, inset 16 on each
        // side, 44 high; the button 24 below the field, matching its edges, 45 high.
        ConstraintMaker::make(heading).top(root->anchors().top, 24).left(root->anchors().left, 16);
        ConstraintMaker::make(field)
            .top(heading->anchors().bottom, 16)
            .left(root->anchors().left, 16)
            .right(root->anchors().right, -16)
            .height(44);
        ConstraintMaker::make(mainButton)
            .top(field->anchors().bottom, 24)
            .left(field->anchors().left)
            .right(field->anchors().right)
            .height(45);
    }
};

class Gallery : public orvotest::AppFixture {};

TEST_F(Gallery, StackAlertAndMessagesAsAPersonSeesThem) {
    auto *home = show(new GalleryScreen(QStringLiteral("首页")));
    ui.snapshot(QStringLiteral("gallery-1-home"));
    EXPECT_TRUE(ui.showsText(QStringLiteral("业主检票 · 家博会")));

    auto *second = new GalleryScreen(QStringLiteral("新增业主"));
    navigation().pushViewController(second, true);
    settle();
    ui.type(second->field, QStringLiteral("138"));
    // Committed input is appended after the typed text, giving 138张三.
    ui.commit(QStringLiteral("张三"));
    EXPECT_EQ(second->field->text(), QStringLiteral("138张三"));
    // The pushed screen's left item is the kit's back button, which is tapped at the end to return
    // home.
    platform::BarButtonItem *back = second->navigationItem()->leftBarButtonItem();
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->customView()->isVisible()) << "the pushed screen shows the kit's back button";
    ui.snapshot(QStringLiteral("gallery-2-pushed"));

    int upgrades = 0;
    auto *alert = CKAlertViewController::alertControllerWithTitle(QStringLiteral("新版本"),
                                                                  QStringLiteral("发现新版本，是否升级？"));
    // The cancel action has no handler; only the upgrade tap is counted.
    alert->addAction(CKAlertAction::actionWithTitle(QStringLiteral("取消")));
    alert->addAction(
        CKAlertAction::actionWithTitle(QStringLiteral("升级"), [&](CKAlertAction *) { ++upgrades; }));
    second->presentViewController(alert, false);
    // Waits out the entrance so the snapshot shows the alert at rest.
    settle(CKAlertViewController::appearDuration);
    ui.snapshot(QStringLiteral("gallery-3-alert"));
    ui.tap(QStringLiteral("升级"));
    settle(CKAlertViewController::disappearDuration);
    EXPECT_EQ(upgrades, 1);
    EXPECT_EQ(second->presentedViewController(), nullptr);

    hl_showActivityMessage(second->view(), QStringLiteral("正在请求，请稍后"));
    settle(platform::ProgressHUD::animationDuration);
    ui.snapshot(QStringLiteral("gallery-4-waiting"));
    // This ten-character message is given 1.2 s, yet the test waits 3.0 s plus the animation
    // before the next one.
    hl_showError(second->view(), QStringLiteral("请求超时，请稍后重试"), 1.2);
    ui.snapshot(QStringLiteral("gallery-5-text-toast"));
    EXPECT_EQ(ui.hudText(second->view()), QStringLiteral("请求超时，请稍后重试"));
    settle(3.0 + platform::ProgressHUD::animationDuration);
    hl_showSuccess(second->view(), QStringLiteral("请求成功"), 1.2);
    settle(platform::ProgressHUD::animationDuration);
    ui.snapshot(QStringLiteral("gallery-6-success"));
    // The success message's 1.2 s plus its fade pass before the error replaces it.
    settle(1.2 + platform::ProgressHUD::animationDuration);
    hl_showError(second->view(), QStringLiteral("密码错误"), 1.2);
    settle(platform::ProgressHUD::animationDuration);
    ui.snapshot(QStringLiteral("gallery-7-error"));
    settle(2);

    ui.tap(back->customView());
    settle();
    EXPECT_EQ(navigation().topViewController(), home);
}

}  // namespace
