#pragma once

#include "platform/ui/NavigationController.h"

// The navigation controller of every stack: a white bar with no visible hairline, dark titles,
// and the kit's back button on every screen pushed above the first.
class HLNavigationController : public platform::NavigationController {
    Q_OBJECT
public:
    explicit HLNavigationController(platform::ViewController *root = nullptr, QObject *parent = nullptr);

    void configureNavBarTheme();
    void pushViewController(platform::ViewController *screen, bool animated) override;
    void setViewControllers(const QList<platform::ViewController *> &screens, bool animated) override;
    void navGoBack();

protected:
    void viewDidLoad() override;

private:
    void giveBackButton(platform::ViewController *screen);
};
