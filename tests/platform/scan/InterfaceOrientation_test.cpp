/*
 * Tests the shared OrientationMonitor. It takes the interface orientation from the shown window's
 * shape unless a test override is set, and posts kStatusBarOrientationDidChangeNotification with
 * the orientation's integer value when it changes. The fixture shows a window, records each posted
 * value, and turns the window by resizing it and processing events. In these tests Portrait posts
 * 1, PortraitUpsideDown 2, LandscapeRight 3 and LandscapeLeft 4.
 */
#include "platform/scan/InterfaceOrientation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>
#include <QApplication>

using platform::scan::InterfaceOrientation;
using platform::scan::OrientationMonitor;

namespace {

class OrientationTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.makeKeyAndVisible();
        // The observer object holds the registration; each posted object is stored as an int.
        platform::NotificationCenter::defaultCenter().addObserver(
            &observer, platform::scan::kStatusBarOrientationDidChangeNotification,
            [this](const QVariant &object) { posted.append(object.toInt()); });
    }
    // The monitor outlives the test: it goes back to a portrait window.
    void TearDown() override {
        // The monitor is shared, so the override is cleared and the window turned back to portrait
        // for the next test.
        OrientationMonitor::shared().setOverride(std::nullopt);
        turn({375, 812});
    }

    // The window keeps the phone's size; a turned phone gives it the other one.
    void turn(const QSizeF &size) {
        window.setFixedSize(size.toSize());
        window.setFrame(QRectF(QPointF(0, 0), size));
        // Processing events lets the resize reach the monitor before the test reads the
        // orientation.
        QApplication::processEvents();
    }

    platform::Window window;
    QObject observer;
    QList<int> posted;
};

TEST_F(OrientationTest, TheWindowsShapeGivesTheOrientationAndEachChangeIsPosted) {
    auto &monitor = OrientationMonitor::shared();
    EXPECT_EQ(monitor.orientation(), InterfaceOrientation::Portrait);
    turn({812, 375});
    // A window wider than tall reads as LandscapeRight, not LandscapeLeft.
    EXPECT_EQ(monitor.orientation(), InterfaceOrientation::LandscapeRight);
    EXPECT_TRUE(platform::scan::isLandscape(monitor.orientation()));
    turn({800, 375});  // still landscape: no change to post
    turn({375, 812});
    EXPECT_EQ(monitor.orientation(), InterfaceOrientation::Portrait);
    // Three turns but only two changes, so two values are posted.
    EXPECT_EQ(posted, (QList<int>{3, 1}));
}

TEST_F(OrientationTest, TestsSetAnyOrientation) {
    auto &monitor = OrientationMonitor::shared();
    const struct {
        InterfaceOrientation orientation;
        bool landscape;
    } cases[] = {{InterfaceOrientation::PortraitUpsideDown, false},
                 {InterfaceOrientation::LandscapeLeft, true},
                 {InterfaceOrientation::LandscapeRight, true},
                 {InterfaceOrientation::Portrait, false}};
    for (const auto &c : cases) {
        monitor.setOverride(c.orientation);
        EXPECT_EQ(monitor.orientation(), c.orientation);
        EXPECT_EQ(platform::scan::isLandscape(monitor.orientation()), c.landscape);
    }
    // Each override in the list differs from the one before, starting from portrait, so each one
    // posts once.
    EXPECT_EQ(posted, (QList<int>{2, 4, 3, 1}));
    // While set, the window's shape counts for nothing.
    monitor.setOverride(InterfaceOrientation::PortraitUpsideDown);
    turn({812, 375});
    // The override still wins after the window has turned landscape.
    EXPECT_EQ(monitor.orientation(), InterfaceOrientation::PortraitUpsideDown);
    monitor.setOverride(std::nullopt);
    EXPECT_EQ(monitor.orientation(), InterfaceOrientation::LandscapeRight);
    // Setting upside down from portrait posts 2, and clearing the override falls back to the
    // landscape window and posts 3.
    EXPECT_EQ(posted, (QList<int>{2, 4, 3, 1, 2, 3}));
}

}  // namespace
