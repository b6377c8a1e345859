/*
 * Drives a platform::Window as a finger and keyboard would, and reads back what it shows. Pointer
 * input goes as QTest mouse events into the window's handle, so the widget under the point
 * receives it. Keys go to the window of the focused widget, and anything beyond printable ASCII
 * goes as input-method commits. Most actions first wait out any screen-change hold on input and
 * end with flush(), so the next step sees the state the event left. Look-ups walk the visible
 * widget tree in stacking order, and scan() feeds a generated QR frame to the running frame
 * reader.
 */
#include "support/UIDriver.h"

#include "support/CodeFrames.h"
#include "support/EventLoop.h"

#include "platform/foundation/VirtualClock.h"
#include "platform/scan/FrameCodeReader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScreenChangeHold.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <cmath>

namespace orvotest {

namespace {

// Depth first, each widget before its children, and siblings in child order, so later entries
// stack above earlier ones. Hidden widgets, other windows and views with alpha under 0.01 are
// skipped, together with everything under them.
void collect(QWidget *widget, QList<QWidget *> &out) {
    for (QObject *child : widget->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (!w || w->isWindow() || w->isHidden()) continue;
        if (auto *view = qobject_cast<platform::View *>(w); view && view->alpha() < 0.01) continue;
        out.append(w);
        collect(w, out);
    }
}

// Keys go in where the window system puts them: through the window of the focused widget, past whatever
// that window holds back.
QWindow *windowOf(QWidget *focus) {
    // Null when nothing has focus, and callers then send no key.
    return focus ? focus->window()->windowHandle() : nullptr;
}

// An empty field reads as its placeholder, as a person would see it.
QString shownText(QWidget *w) {
    if (auto *label = qobject_cast<platform::Label *>(w)) return label->text();
    if (auto *field = qobject_cast<platform::TextField *>(w))
        return field->text().isEmpty() ? field->placeholder() : field->text();
    if (auto *text = qobject_cast<platform::TextView *>(w)) return text->text();
    return {};
}

// A code held in view is fed frame after frame: the same frame, made once (a frame is megabytes of pixels).
QImage heldCodeFrame(const QString &text, const QSize &frameSize, const QRect &area) {
    struct Made {
        QString text;
        QSize size;
        QRect area;
        QImage frame;
    };
    // Only the last frame made is kept; it is rebuilt when the text, size or area changes.
    static Made last;
    // A null frame (no code fits) is never reused, so it is made again on each call.
    if (last.frame.isNull() || last.text != text || last.size != frameSize || last.area != area)
        last = {text, frameSize, area, codeFrame(text, frameSize, area)};
    return last.frame;
}

}  // namespace

QList<QWidget *> UIDriver::visibleWidgets() const {
    QList<QWidget *> widgets;
    if (window_) collect(window_, widgets);
    return widgets;
}

QWidget *UIDriver::findText(const QString &text) const {
    const QList<QWidget *> widgets = visibleWidgets();
    // Walks from the end, so the topmost widget showing the text wins.
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
        if (shownText(*it) != text) continue;
        // A title label inside a button is answered with the button, so a tap hits the button.
        if (auto *button = qobject_cast<platform::Button *>((*it)->parentWidget())) return button;
        return *it;
    }
    return nullptr;
}

platform::View *UIDriver::findTag(int tag) const {
    return window_ ? window_->viewWithTag(tag) : nullptr;
}

QPointF UIDriver::centerOf(QWidget *widget) const {
    // Window coordinates, the same ones the mouse events are sent in.
    return platform::rectInAncestor(widget, window_).center();
}

QWidget *UIDriver::focus() const {
    return QApplication::focusWidget();
}


void UIDriver::tap(QWidget *widget) {
    // A missing widget takes no tap, so tapping text that isn't shown does nothing.
    if (!widget) return;
    tapAt(centerOf(widget));
}

void UIDriver::tap(const QString &text) {
    tap(findText(text));
}

void UIDriver::awaitInput() {
    // Seconds the window still holds back input; zero or less means it takes input now.
    const double held = platform::ScreenChangeHold::heldFor(window_);
    if (held <= 0) return;
    // With a virtual clock the time passes at once; otherwise real time is waited, rounded up to a
    // whole millisecond, so 0.2504 s waits 251 ms.
    if (auto *clock = dynamic_cast<platform::VirtualClock *>(&platform::Scheduler::current()))
        clock->advance(held);
    else
        QTest::qWait(int(std::ceil(held * 1000)));
    // Lets what the passing time set off run before the input lands.
    flush();
}

void UIDriver::tapAt(const QPointF &point) {
    awaitInput();
    QTest::mousePress(window_->windowHandle(), Qt::LeftButton, {}, point.toPoint());
    QTest::mouseRelease(window_->windowHandle(), Qt::LeftButton, {}, point.toPoint());
    flush();
}

void UIDriver::doubleTapAt(const QPointF &point) {
    awaitInput();
    // No awaitInput or flush between the taps, so the second comes before any screen change the
    // first starts has been handled.
    for (int tap = 0; tap < 2; ++tap) {
        QTest::mousePress(window_->windowHandle(), Qt::LeftButton, {}, point.toPoint());
        QTest::mouseRelease(window_->windowHandle(), Qt::LeftButton, {}, point.toPoint());
    }
    flush();
}

void UIDriver::longPressAt(const QPointF &point, const QList<QPointF> &moves, double hold) {
    // A long press is timed on the virtual clock; without one no press is made and the test fails.
    auto *clock = dynamic_cast<platform::VirtualClock *>(&platform::Scheduler::current());
    if (!clock) {
        ADD_FAILURE() << "longPressAt needs the virtual clock of a ClockFixture";
        return;
    }
    awaitInput();
    QTest::mousePress(window_->windowHandle(), Qt::LeftButton, {}, point.toPoint());
    // Flushed before time passes, so the press is handled before the hold's timers run.
    flush();
    clock->advance(hold);
    flush();
    QPointF last = point;
    for (const QPointF &move : moves) {
        QTest::mouseMove(window_->windowHandle(), move.toPoint());
        flush();
        last = move;
    }
    // Lifts where the last move ended, or at the press point when there were no moves.
    QTest::mouseRelease(window_->windowHandle(), Qt::LeftButton, {}, last.toPoint());
    flush();
}

void UIDriver::press(QWidget *widget) {
    awaitInput();
    lastPosition_ = centerOf(widget);
    QTest::mousePress(window_->windowHandle(), Qt::LeftButton, {}, lastPosition_.toPoint());
    flush();
}

void UIDriver::release(QWidget *widget) {
    // No awaitInput here, since a release ends a press already under way.
    QTest::mouseRelease(window_->windowHandle(), Qt::LeftButton, {}, centerOf(widget).toPoint());
    flush();
}

void UIDriver::swipe(const QPointF &from, const QPointF &to, int steps) {
    awaitInput();
    QTest::mousePress(window_->windowHandle(), Qt::LeftButton, {}, from.toPoint());
    // Even steps: with 8 steps from (0,0) to (80,0), the moves go to (10,0), (20,0) and on up to
    // (80,0).
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(window_->windowHandle(), (from + (to - from) * i / steps).toPoint());
    QTest::mouseRelease(window_->windowHandle(), Qt::LeftButton, {}, to.toPoint());
    flush();
}

void UIDriver::scroll(QWidget *widget, double dy) {
    const QPointF point = centerOf(widget);
    // The wheel goes straight to the deepest widget under the point, or to the window when there
    // is none, with the point mapped into that widget.
    QWidget *target = window_->childAt(point.toPoint());
    if (!target) target = window_;
    // The pixel delta is dy; the angle delta, counted in eighths of a degree, is eight times it,
    // so dy reads as degrees of turn.
    QWheelEvent wheel(target->mapFrom(window_, point), window_->mapToGlobal(point), QPoint(0, int(dy)),
                      QPoint(0, int(dy * 8)), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
    flush();
}

void UIDriver::type(QWidget *field, const QString &text) {
    tap(field);
    typeIntoFocus(text);
}

void UIDriver::typeIntoFocus(const QString &text) {
    QWindow *keys = windowOf(focus());
    if (!keys) return;
    for (const QChar c : text) {
        // Printable ASCII goes as a key press; anything else, such as Chinese, as one commit of
        // that character.
        if (c.unicode() < 0x80 && c.isPrint())
            QTest::keyClick(keys, c.toLatin1());
        else
            commit(QString(c));
    }
    flush();
}

void UIDriver::compose(const QString &preedit) {
    if (QWidget *target = focus()) {
        // Preedit text only, with no commit, so the field shows composing text.
        QInputMethodEvent event(preedit, {});
        QApplication::sendEvent(target, &event);
    }
    flush();
}

void UIDriver::commit(const QString &text) {
    if (QWidget *target = focus()) {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(target, &event);
    }
    flush();
}

void UIDriver::backspace(int times) {
    for (int i = 0; i < times; ++i)
        if (QWindow *keys = windowOf(focus())) QTest::keyClick(keys, Qt::Key_Backspace);
    flush();
}

void UIDriver::pressReturn() {
    if (QWindow *keys = windowOf(focus())) QTest::keyClick(keys, Qt::Key_Return);
    flush();
}

void UIDriver::paste(const QString &text) {
    // The clipboard is set first, so the paste shortcut reads the new text.
    QGuiApplication::clipboard()->setText(text);
    if (QWindow *keys = windowOf(focus())) QTest::keySequence(keys, QKeySequence::Paste);
    flush();
}

void UIDriver::drop(QWidget *widget, const QString &text) {
    QMimeData data;
    data.setText(text);
    // Two pixels in from the right edge, halfway down.
    const QPointF at(widget->width() - 2, widget->height() / 2.0);
    // Enter, move and drop in turn, as a drag brings them, each sent straight to the widget.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &dropped);
    flush();
}

QString UIDriver::hudText(platform::View *view) const {
    platform::ProgressHUD *hud = platform::ProgressHUD::HUDForView(view);
    if (!hud) return {};
    const QString details = hud->detailsLabel()->text();
    // The details text wins; the title is used only when the details are empty.
    return details.isEmpty() ? hud->label()->text() : details;
}

void UIDriver::flush() const {
    // Window-system events first (exposure, activation, focus), then what they posted.
    QCoreApplication::processEvents();
    // Three rounds, as a delivered event may post more events or deletions, which the next round
    // delivers.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Pending layouts run last, after the events that changed the views.
    if (window_) window_->layoutIfNeeded();
}

void UIDriver::snapshot(const QString &name) const {
    const QString dir = qEnvironmentVariable("ORVO_SNAPSHOT_DIR");
    // Without a snapshot folder or a window nothing is saved.
    if (dir.isEmpty() || !window_) return;
    flush();
    QDir().mkpath(dir);
    window_->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

}  // namespace orvotest

namespace orvotest {

bool UIDriver::scan(const QString &text) {
    auto *reader = qobject_cast<platform::scan::FrameCodeReader *>(platform::scan::CodeReader::inUse());
    if (!reader) {
        ADD_FAILURE() << "no camera reader over frames is running";
        return false;
    }
    // A frame of two pixels a point over the live picture, as a phone's camera would give.
    const QSizeF layer = reader->videoLayerFrame().size();
    // Twice the video layer's size in points, so a 320 x 240 layer gives 640 x 480; with no layer
    // size, 640 x 480.
    const QSize frameSize = layer.isEmpty() ? QSize(640, 480) : (layer * 2).toSize();
    const QImage frame = heldCodeFrame(text, frameSize, reader->decodingRectInFrame(frameSize));
    if (frame.isNull()) {
        ADD_FAILURE() << "no code of that text fits the reader's rectangle";
        return false;
    }
    // A frame that came while a decode runs would be dropped.
    const QPointer<platform::scan::FrameCodeReader> alive(reader);
    // A QPointer, since the reader may go while this waits; the wait ends once it is idle or gone.
    waitUntil([&] { return !alive || !alive->isDecoding(); });
    // A gone or stopped reader is fed no frame.
    if (!alive || !alive->isRunning()) return false;
    // The count before feeding, so the wait below ends only once a frame after it has been
    // decoded.
    const int before = alive->decodedFrames();
    alive->frameSource()->feed(frame);
    // The screen may close and release the reader on the text it gets.
    return waitUntil([&] { return !alive || alive->decodedFrames() > before; });
}

}  // namespace orvotest
