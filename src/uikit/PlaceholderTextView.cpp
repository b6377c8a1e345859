/*
 * Draws a placeholder over an empty platform text view and follows editing through the inner
 * editor's focus, using event filters on the editor and its viewport. Focus-in clears the forced
 * state and applies textColor_, and focus-out picks the placeholder colour. paintEvent decides on
 * every repaint whether the placeholder shows. Mouse events on the viewport feed a small tap
 * detector that reports single taps through tapPoint.
 */
#include "uikit/PlaceholderTextView.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextDocument>
#include <QTextEdit>

namespace {

bool changesEditing(const QEvent *event) {
    // Focus that moves because a window activates or a popup opens does not change editing, so
    // switching windows neither begins nor ends it.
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
    // The placeholder comes and goes with the text and the composition.
    connect(this, &platform::TextView::textChanged, this, qOverload<>(&QWidget::update));
    connect(editor()->document(), &QTextDocument::contentsChanged, this, qOverload<>(&QWidget::update));
}

void PlaceholderTextView::setPlaceholder(const QString &placeholder) {
    placeholder_ = placeholder;
    endEditing();
}

void PlaceholderTextView::setChangePlaceholder(const QString &placeholder) {
    placeholder_ = placeholder;
    // Calls the base setText, so the text is emptied directly.
    platform::TextView::setText(QString());
    placeholderColor_ = Qt::lightGray;
    // Stays set until the next focus-in calls beginEditing.
    placeholderForced_ = true;
    update();
}

bool PlaceholderTextView::isShowingPlaceholder() const {
    // Marked text is an input-method composition that has not been committed yet; while one
    // exists, the placeholder stays hidden.
    return !placeholder_.isEmpty() && text().isEmpty() && !hasMarkedText() &&
           (placeholderForced_ || !isEditing());
}

void PlaceholderTextView::setTopEdge(double edge) {
    // The same rounded margin is applied above and below the text.
    editor()->setContentsMargins(0, qRound(edge), 0, qRound(edge));
}

void PlaceholderTextView::beginEditing() {
    placeholderForced_ = false;
    platform::TextView::setTextColor(textColor_);
    update();
}

void PlaceholderTextView::endEditing() {
    // Brings back the standard grey in place of the light grey set by setChangePlaceholder, but
    // only when the placeholder will show.
    if (text().isEmpty() && !placeholder_.isEmpty()) placeholderColor_ = placeholderColor();
    update();
}

// Drawn beneath the editor, whose background lets it through, where its first line would start.
void PlaceholderTextView::paintEvent(QPaintEvent *event) {
    platform::TextView::paintEvent(event);
    if (!isShowingPlaceholder()) return;
    const double margin = editor()->document()->documentMargin();
    const QRectF box = QRectF(editor()->viewport()->geometry())
                           .translated(editor()->pos())
                           .adjusted(margin, margin, -margin, 0);
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font());
    painter.setPen(placeholderColor_);
    painter.drawText(box, int(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap), placeholder_);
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
            // A release with no press seen before it, or one that follows a double click, is
            // ignored.
            if (!tapping_) break;
            tapping_ = false;
            const QPointF point = static_cast<QMouseEvent *>(event)->position();
            // Movement counts as a tap when it stays under 10 in Manhattan distance: 3 right and 4
            // down (7) counts, 6 and 5 (11) does not.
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
        // Editing begins only on an editable view and ends only if it had begun.
        if (event->type() == QEvent::FocusIn && changesEditing(event) && isEditable()) beginEditing();
        if (event->type() == QEvent::FocusOut && changesEditing(event) && isEditing()) endEditing();
    } else if (watched == editor()->viewport()) {
        trackTap(event);
    }
    // Every event is passed on, so the editor still handles it.
    return platform::TextView::eventFilter(watched, event);
}
