#include "uikit/HLNavigationController.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "uikit/PodBundleHelp.h"
#include "uikit/UIColor+HLHexString.h"

// The base starts with no root so that the root goes through the overridden push. The stack is
// empty then, so the root gets no back button.
HLNavigationController::HLNavigationController(platform::ViewController *root, QObject *parent)
    : platform::NavigationController(nullptr, parent) {
    if (root) pushViewController(root, false);
}

void HLNavigationController::viewDidLoad() {
    platform::NavigationController::viewDidLoad();
    // Called on the class rather than on this controller's bar.
    platform::NavigationBar::setItemEdgeSpacing(4);
    configureNavBarTheme();
}

void HLNavigationController::configureNavBarTheme() {
    platform::NavigationBar *bar = navigationBar();
    bar->setTranslucent(false);
    const QColor dark = colorWithHexString(QStringLiteral("1C1919"));
    bar->setTintColor(dark);
    platform::TextAttributes title;
    title.color = dark;
    title.font = platform::Font::boldSystem(18);
    bar->setTitleTextAttributes(title);
    bar->setBarTintColor(Qt::white);
    // The hairline gets the bar's own white so that it does not show.
    bar->setHairlineColor(Qt::white);
}

void HLNavigationController::giveBackButton(platform::ViewController *screen) {
    // Every screen given a back button also hides the bottom bar when pushed.
    screen->setHidesBottomBarWhenPushed(true);
    auto *back = new platform::Button(platform::Button::Type::Custom);
    back->setFrame(QRectF(0, 0, 40, 44));
    back->setImage(
        bundleKey(QStringLiteral("HLBaseKit"), QStringLiteral("icon_pod_basekit_nav_back_normal")));
    back->setImage(bundleKey(QStringLiteral("HLBaseKit"), QStringLiteral("icon_pod_basekit_nav_back_high")),
                   platform::Button::Highlighted);
    // Tapping pops this controller's stack. A screen that is given the button again gets a new
    // button as its left item.
    connect(back, &platform::Button::touchUpInside, this, &HLNavigationController::navGoBack);
    screen->navigationItem()->setLeftBarButtonItem(new platform::BarButtonItem(back));
}

void HLNavigationController::pushViewController(platform::ViewController *screen, bool animated) {
    // The first screen of an empty stack has nothing to go back to, so it gets no button.
    if (screen && !viewControllers().isEmpty()) giveBackButton(screen);
    platform::NavigationController::pushViewController(screen, animated);
}

void HLNavigationController::setViewControllers(const QList<platform::ViewController *> &screens,
                                                bool animated) {
    const QList<platform::ViewController *> current = viewControllers();
    // Only screens not already in the stack get a button, including the first one in the list.
    // From [A], setting [A,B] gives only B a button, but setting [C] gives C one.
    for (platform::ViewController *screen : screens)
        if (screen && !current.contains(screen)) giveBackButton(screen);
    platform::NavigationController::setViewControllers(screens, animated);
}

void HLNavigationController::navGoBack() {
    // The pop is animated, as the back gesture's is.
    popViewController(true);
}
