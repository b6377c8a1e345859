#pragma once

#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;

namespace platform {

// While a screen changes (the window's root is replaced; a screen is pushed, popped, presented or
// dismissed) the window takes no taps, touches or wheel turns, as a phone ignores them during a
// transition: the second tap of a double tap, aimed at the screen that was, never lands on the one that
// comes. Keys go on to the field that has the focus: a scanner gun, or a person typing at once, aims at
// no place on the screen.
// Each change holds input for the length of a transition, animated or not, on the scheduler's clock;
// a later change extends the hold. One per window, made with its first change. Main thread only.
class ScreenChangeHold : public QObject {
    Q_OBJECT
public:
    // Holds the input of the window that the widget is in; nothing while that window is not on show.
    static void begin(QWidget *widget);
    // Seconds until the window takes input again; 0 when it takes it now.
    static double heldFor(const QWidget *window);

protected:
    // Sits on the window system's side of the window, so that it sees every press before any widget
    // or gesture of the content does.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Phase { Begin, Move, End };

    explicit ScreenChangeHold(QWidget *window);
    void extend();
    double left() const;

    QPointer<QWindow> handle_;
    double until_ = 0;
    bool mouseHeld_ = false;
    bool touchHeld_ = false;
};

}  // namespace platform
