#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace platform {

class ViewController;
class Window;

// What floats over a screen belongs to the screen that opened it: a list, popover or picker; a question,
// alert or card shown in the window; a screen presented from the screen. The rule, case by case:
// - Something comes over a screen (a screen, alert or sheet): the transient overlays of that screen (and of
//   the screens in it) close, choosing nothing, so nothing of the covered screen stays on top.
// - An alert opened from an alert (the answer of one question opens the next as the first goes): the new
//   one belongs to the screen under the leaving one and goes with it.
// - A card opened from elsewhere (a notice of the window, an alert of another screen): it holds back no
//   answer of the screens under it; what an answer already out brings (a result screen, a confirmation, a
//   re-armed scanner) comes under the card, and the person finds it once the card closes (isOnTop).
// - Input under a card: while a card is up in the window, the person answers it first. No tap reaches
//   what is under it (it covers the window), no key or typed text reaches a field under it (a field of
//   the top card takes them), and no scanner under it takes a code: a screen asks isCovered() before it
//   takes one, and holds as it does under its own alert. Once the card closes, the field has its keys
//   again and the scanner takes codes as if its own card had closed. A field of whole lines (a scanner
//   gun's, TextField::setTakesWholeLines) loses the line a card cut, up to its Return, so that no code
//   reaches it in pieces.
// - Work after a screen leaves (popped, dismissed, or its window's root replaced): every overlay of the
//   screen goes and what it presented is dismissed; a list opened for it then does not show, an answer
//   for it is dropped (isOnTop), and a card opened for it belongs to the screen under it (open).
// Main thread only.
namespace overlay {

enum class Kind {
    // A list, popover or picker: closes as soon as anything comes over its screen.
    Transient,
    // A question, alert or card shown in the window: the person answers it first. Over the screen that
    // opened it, it counts as a newer screen (isOnTop). Over any other screen it holds nothing back: an
    // answer that screen waits for goes on under the card (see isOnTop).
    Card,
};

// overlay floats over screen until it closes: closed() is called, close runs, or it is destroyed. close runs
// at most once, when the screen is covered (a transient overlay) or leaves. Opening it again replaces the
// earlier opening. False, and nothing is open, for a transient overlay of a screen that is covered or has
// left: it does not show. A card opened for a screen that is leaving (an alert in its dismissal, a screen
// popping: the answer of one question opens the next) is opened by, and goes with, the screen under it,
// the one the window shows once the leaving one has gone.
bool open(QObject *overlay, ViewController *screen, Kind kind, std::function<void()> close);
// Shows card (an alert screen) over everything in window as a card of the window for the session, opened by
// no screen (a notice of the whole app): over every screen, counted by none of them (isOnTop), closed by no
// screen's leaving, popping, presenting or closeOver(). It goes only when it dismisses itself or the window's
// root is replaced; the window owns it, and it is released once it has gone.
void showInWindow(Window *window, ViewController *card);
// For ViewController::dismissViewController(): closes card when it is shown in its window; false otherwise.
bool dismissShownInWindow(ViewController *card);

// The cards shown in a window stay over the screens presented after them: a card's view goes in with
// addCardView() (over everything), a presented screen's with addScreenView() (under the cards shown).
// Keys and input-method text go only to a field inside the top card shown in the window, while there is
// one.
void addCardView(Window *window, QWidget *view);
void addScreenView(Window *window, QWidget *view);
// The overlay closed by itself (answered, picked, dismissed). A card view closed holds no key from then on,
// even while it fades out.
void closed(QObject *overlay);

// Whether something is over screen that the person answers or looks at first: a screen above it in its
// stack or presented over it, or any card in its window (its own, another screen's, the window's notice);
// or it has left. A screen's scanner takes no code while it is covered: it holds as under its own alert.
bool isCovered(const ViewController *screen);
// Something comes over screen: the transient overlays of screen and of the screens it holds close.
void cover(ViewController *screen);

// view is the view of screen (ViewController::setView).
void viewOf(QWidget *view, ViewController *screen);
// The screen whose view holds widget, the nearest one; none for a widget outside every screen.
ViewController *screenOf(const QWidget *widget);
// The screen the person looks at in window: the root's, down its stacks and what they present, past any
// presented screen that is leaving.
ViewController *topScreen(const Window *window);

// Whether an answer that screen waits for still goes on: screen is the top of its navigation stack, has not
// left, nothing is presented over it or over the stack, and no card that screen opened is open. A card
// that screen did not open (a notice of the window, an alert of another screen) leaves it on top, so the
// answer completes under the card and the person finds it there once the card closes:
// - a screen pushed for the answer (a scanner's result screen) goes onto the stack under the card;
// - a screen or card presented for it (a confirmation) is presented under the window's cards;
// - a screen that the answer ends (a cancelled order's) pops under the card;
// - a scanner that the answer re-arms takes codes again.
// Anything the person has moved to still drops a late answer: a screen pushed or presented since, or a
// question of the screen's own. A screen outside a stack is never on top.
bool isOnTop(const ViewController *screen);
// Closes what is open over screen (the cards it opened, what its stack presents) so that an answer that
// must not be dropped goes on; the cards it did not open stay over what the answer opens.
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
