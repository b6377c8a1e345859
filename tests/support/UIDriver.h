#pragma once

#include <QList>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <functional>

namespace platform {
class View;
class Window;
}  // namespace platform

namespace orvotest {

// Drives the window as a person does: real mouse events through the window system's path (the
// widget under the finger gets them, a covering HUD or alert takes them instead), keys into the
// focused field, Chinese through input-method commits, and reads what is on screen.
class UIDriver {
public:
    UIDriver() = default;
    explicit UIDriver(platform::Window *window) : window_(window) {}
    void setWindow(platform::Window *window) { window_ = window; }
    platform::Window *window() const { return window_; }

    // The topmost visible widget showing the text (a label, a button's title, a field's text or
    // placeholder); for a button's title, the button. Nothing when none shows it.
    QWidget *findText(const QString &text) const;
    bool showsText(const QString &text) const { return findText(text) != nullptr; }
    platform::View *findTag(int tag) const;
    // Visible widgets of the class, in stacking order (bottom first).
    template <typename T>
    QList<T *> findAll() const {
        QList<T *> found;
        for (QWidget *w : visibleWidgets())
            if (auto *t = qobject_cast<T *>(w)) found.append(t);
        return found;
    }
    template <typename T>
    T *find() const {
        const QList<T *> all = findAll<T>();
        return all.isEmpty() ? nullptr : all.last();
    }

    // A press and a release at the middle of the widget, in window coordinates.
    void tap(QWidget *widget);
    void tap(const QString &text);
    void tapAt(const QPointF &windowPoint);
    void press(QWidget *widget);
    void release(QWidget *widget);
    // Two taps at one window point in quick succession (no scheduler time passes between them): the
    // second lands during any screen change that the first starts.
    void doubleTapAt(const QPointF &windowPoint);
    // Presses at a window point, holds it while `hold` seconds pass on the installed virtual clock (long
    // enough for a long press by default), moves through the points one by one and lifts at the last.
    void longPressAt(const QPointF &windowPoint, const QList<QPointF> &moves = {}, double hold = 0.6);
    // A drag from one window point to another in steps, with the button held.
    void swipe(const QPointF &from, const QPointF &to, int steps = 8);
    void scroll(QWidget *widget, double dy);

    // Taps the field (giving it focus as a finger does) and types: Latin-1 text as key presses,
    // anything else as one input-method commit per character.
    void type(QWidget *field, const QString &text);
    // Types into whatever has the keyboard focus.
    void typeIntoFocus(const QString &text);
    // One input-method event showing composing text (pinyin before the choice of a character).
    void compose(const QString &preedit);
    void commit(const QString &text);
    void backspace(int times = 1);
    void pressReturn();
    // Puts the text on the clipboard and pastes it with the keyboard shortcut.
    void paste(const QString &text);
    // Drags the text in from elsewhere and drops it at the widget's right end.
    void drop(QWidget *widget, const QString &text);

    // Shows the QR code of the text to the camera reader in use, in the middle of what it decodes,
    // through its frame source, and waits until the reader has decoded that frame (a text read is
    // then handed over). False, with a test failure, when no frame reader is running.
    bool scan(const QString &text);

    // The text of the view's HUD (details text, else title); empty when there is none.
    QString hudText(platform::View *view) const;

    // Runs posted events, deferred deletions and pending layouts.
    void flush() const;
    // Saves a picture of the window as <name>.png in $ORVO_SNAPSHOT_DIR, when it is set.
    void snapshot(const QString &name) const;

private:
    // A person aims at a new screen once it has come: waits out the window's hold on input during a
    // screen change, on the virtual clock when a test installed one.
    void awaitInput();
    QList<QWidget *> visibleWidgets() const;
    QPointF centerOf(QWidget *widget) const;
    QWidget *focus() const;

    platform::Window *window_ = nullptr;
    QPointF lastPosition_;
};

}  // namespace orvotest
