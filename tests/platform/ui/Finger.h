#pragma once

#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace orvotest {

// One finger on a window, pressed, moved and lifted step by step through the window system, so a test
// can look at a list in the middle of a drag. Positions are in window coordinates.
class Finger {
public:
    explicit Finger(QWidget *window) : window_(window) {}

    void press(const QPointF &position) {
        last_ = position.toPoint();
        QTest::mousePress(window_->windowHandle(), Qt::LeftButton, {}, last_);
        QCoreApplication::processEvents();
    }
    void moveTo(const QPointF &position) {
        last_ = position.toPoint();
        QTest::mouseMove(window_->windowHandle(), last_);
        QCoreApplication::processEvents();
    }
    void release() {
        QTest::mouseRelease(window_->windowHandle(), Qt::LeftButton, {}, last_);
        QCoreApplication::processEvents();
    }

    void tap(const QPointF &position) {
        press(position);
        release();
    }
    // Moves in even steps, as a real drag reports its way.
    void drag(const QPointF &from, const QPointF &to, int steps = 8) {
        press(from);
        for (int i = 1; i <= steps; ++i) moveTo(from + (to - from) * i / steps);
        release();
    }

private:
    QWidget *window_;
    QPoint last_;
};

}  // namespace orvotest
