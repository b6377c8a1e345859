#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace platform {

class ViewController;
class Window;

// What floats over a screen belongs to the screen that opened it: a list, popover or picker; a question,
// alert or card shown in the window; a screen presented from the screen. Before a screen, alert or sheet
// comes over a screen, the transient overlays of that screen (and of the screens in it) close, choosing
// nothing, so nothing of the covered screen stays on top and no tap reaches it. Every overlay goes when its
// screen leaves (popped, dismissed, or its window's root replaced), and a presented screen is dismissed when
// the screen that opened it leaves. Main thread only.
namespace overlay {

enum class Kind {
    // A list, popover or picker: closes as soon as anything comes over its screen.
    Transient,
    // A question, alert or card shown in the window: the person answers it first, so that it counts as a
    // newer screen over every screen of its window.
    Card,
};

// overlay floats over screen until it closes: closed() is called, close runs, or it is destroyed. close runs
// at most once, when the screen is covered (a transient overlay) or leaves. Opening it again replaces the
// earlier opening. False, and nothing is open, for a transient overlay of a screen that is covered or has
// left: it does not show.
bool open(QObject *overlay, ViewController *screen, Kind kind, std::function<void()> close);
// The overlay closed by itself (answered, picked, dismissed).
void closed(QObject *overlay);

// Whether something is over screen: a screen above it in its stack or presented over it, or a card; or it
// has left.
bool isCovered(const ViewController *screen);
// Something comes over screen: the transient overlays of screen and of the screens it holds close.
void cover(ViewController *screen);

// view is the view of screen (ViewController::setView).
void viewOf(QWidget *view, ViewController *screen);
// The screen whose view holds widget, the nearest one; none for a widget outside every screen.
ViewController *screenOf(const QWidget *widget);
// The screen the person looks at in window: the root's, down its stacks and what they present.
ViewController *topScreen(const Window *window);

// Whether the person still looks at screen: the top of its navigation stack, with nothing presented over it
// or over the stack, and no card open in its window. A screen outside a stack is never on top.
bool isOnTop(const ViewController *screen);
// Closes what is open over screen (cards of its window, what its stack presents) so that an answer that
// must not be dropped goes on.
void closeOver(ViewController *screen);

// presenter opened screen; screen is dismissed when presenter leaves.
void presented(ViewController *screen, ViewController *presenter);
// The screen that asked to present screen (the screen itself presents for it, or its stack does); none
// for a screen not presented.
ViewController *openerOf(const ViewController *screen);

// Runs block once nothing is presented in window and no card is open there: at once when that is so now.
// Nothing runs once context is destroyed or has left.
void whenClear(Window *window, QObject *context, std::function<void()> block);
// Something presented or open has gone: the waits of whenClear() look again at the next turn.
void settle();

}  // namespace overlay

}  // namespace platform
