#pragma once

#include "support/AppFixture.h"

#include "platform/ui/ViewController.h"
#include "uikit/UIColor+Theme.h"

#include <functional>

namespace widgettest {

// A screen that hosts the widgets a test builds into its view.
class GalleryScreen : public platform::ViewController {
public:
    explicit GalleryScreen(std::function<void(platform::View *)> build) : build_(std::move(build)) {
        setTitle(QStringLiteral("控件"));
    }

protected:
    void viewDidLoad() override {
        view()->setBackgroundColor(commonBackgroundColor());
        build_(view());
    }

private:
    std::function<void(platform::View *)> build_;
};

// The app's window and stack around a gallery screen.
class WidgetGallery : public orvotest::AppFixture {
protected:
    GalleryScreen *host(std::function<void(platform::View *)> build) {
        GalleryScreen *screen = show(new GalleryScreen(std::move(build)));
        settle();
        return screen;
    }
};

}  // namespace widgettest

inline void PrintTo(const QString &text, std::ostream *os) {
    *os << '"' << text.toStdString() << '"';
}
