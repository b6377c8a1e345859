#include "uikit/PlaceholderTextView.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>

namespace {

bool changesEditing(const QEvent *event) {
    const Qt::FocusReason reason = static_cast<const QFocusEvent *>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

}  // namespace

PlaceholderTextView::PlaceholderTextView(QWidget *parent) : platform::TextView(parent) {
    awakeFromNib();
}

PlaceholderTextView::PlaceholderTextView(const QRectF &frame, QWidget *parent) : platform::TextView(parent) {
    setFrame(frame);
    awakeFromNib();
}

void PlaceholderTextView::awakeFromNib() {
    textColor_ = Qt::black;
    // Editing begins and ends on the editor's focus, whoever the delegate is.
    editor()->installEventFilter(this);
    editor()->viewport()->installEventFilter(this);
}

void PlaceholderTextView::setPlaceholder(const QString &placeholder) {
    placeholder_ = placeholder;
    endEditing();
}

void PlaceholderTextView::setChangePlaceholder(const QString &placeholder) {
    placeholder_ = placeholder;
    platform::TextView::setText(placeholder);
    platform::TextView::setTextColor(Qt::lightGray);
}

QString PlaceholderTextView::text() const {
    const QString text = platform::TextView::text();
    return text == placeholder_ ? QString() : text;
}

void PlaceholderTextView::setTopEdge(double edge) {
    editor()->setContentsMargins(0, qRound(edge), 0, qRound(edge));
}

void PlaceholderTextView::beginEditing() {
    if (platform::TextView::text() == placeholder_) platform::TextView::setText(QString());
    platform::TextView::setTextColor(textColor_);
}

void PlaceholderTextView::endEditing() {
    if (!platform::TextView::text().isEmpty() || placeholder_.isEmpty()) return;
    platform::TextView::setText(placeholder_);
    platform::TextView::setTextColor(placeholderColor());
}

// A press and a release close together is a one-finger single tap; a double click is not.
void PlaceholderTextView::trackTap(QEvent *event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            tapping_ = true;
            pressPoint_ = static_cast<QMouseEvent *>(event)->position();
            break;
        case QEvent::MouseButtonDblClick:
            tapping_ = false;
            break;
        case QEvent::MouseButtonRelease: {
            if (!tapping_) break;
            tapping_ = false;
            const QPointF point = static_cast<QMouseEvent *>(event)->position();
            if (tapPoint && (point - pressPoint_).manhattanLength() < 10)
                tapPoint(editor()->viewport()->mapTo(this, point));
            break;
        }
        default:
            break;
    }
}

bool PlaceholderTextView::eventFilter(QObject *watched, QEvent *event) {
    if (watched == editor()) {
        if (event->type() == QEvent::FocusIn && changesEditing(event) && isEditable()) beginEditing();
        if (event->type() == QEvent::FocusOut && changesEditing(event) && isEditing()) endEditing();
    } else if (watched == editor()->viewport()) {
        trackTap(event);
    }
    return platform::TextView::eventFilter(watched, event);
}
