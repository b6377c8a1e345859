#pragma once

#include <QMouseEvent>
#include <QWidget>
#include <functional>

namespace platform {

// The press and release of a table row or a collection item: a press the cell takes highlights it
// until the release, and a release inside the cell is a tap.
class CellPress {
public:
    using Highlight = std::function<void(bool highlighted)>;

    void press(const Highlight &highlight) {
        pressed_ = true;
        highlight(true);
    }

    // True for a tap. A release without a press of this cell goes on to the parent.
    bool release(QWidget *cell, QMouseEvent *event, const Highlight &highlight) {
        if (!pressed_) {
            event->ignore();
            return false;
        }
        pressed_ = false;
        highlight(false);
        return cell->rect().contains(event->position().toPoint());
    }

    // A reused cell starts without a press.
    void reset() { pressed_ = false; }

private:
    bool pressed_ = false;
};

}  // namespace platform
