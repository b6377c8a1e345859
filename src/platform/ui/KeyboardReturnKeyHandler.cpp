/*
 * Watches every key press in the application through a filter. A return or enter pressed in a
 * field under the root view moves the focus on. The next field is the one after it in screen
 * order. On the last field, editing ends instead.
 */
#include "platform/ui/KeyboardReturnKeyHandler.h"

#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>

namespace platform {

KeyboardReturnKeyHandler::KeyboardReturnKeyHandler(View *root) : QObject(root), root_(root) {
    qApp->installEventFilter(this);
}

KeyboardReturnKeyHandler::~KeyboardReturnKeyHandler() {
    qApp->removeEventFilter(this);
}

TextField *KeyboardReturnKeyHandler::fieldOf(QObject *watched) const {
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || !root_) return nullptr;
    // The key is delivered to the field's inner editor widget, so the field is found as that
    // widget's parent.
    auto *field = qobject_cast<TextField *>(widget->parentWidget());
    return field && root_->isAncestorOf(field) ? field : nullptr;
}

bool KeyboardReturnKeyHandler::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    if (TextField *field = fieldOf(watched)) returnPressed(field);
    // The filter never consumes the key, so the field still receives it.
    return false;
}

// The field itself still hears the key; the keyboard moves on afterwards.
void KeyboardReturnKeyHandler::returnPressed(TextField *field) {
    QList<TextField *> fields;
    // Hidden and disabled fields are skipped, so focus never lands on them.
    for (TextField *candidate : root_->findChildren<TextField *>())
        if (candidate->isVisibleTo(root_) && candidate->isEnabled()) fields.append(candidate);
    auto onScreen = [this](const TextField *f) { return f->mapTo(root_, QPoint(0, 0)); };
    // Fields are ordered top to bottom by their top-left corner. On the same row, the smaller x
    // comes first.
    std::sort(fields.begin(), fields.end(), [&](const TextField *a, const TextField *b) {
        const QPoint pa = onScreen(a), pb = onScreen(b);
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    const qsizetype at = fields.indexOf(field);
    // A field that is last, or not among the counted fields, gets no next field, so editing ends.
    QPointer<TextField> next = at >= 0 && at + 1 < fields.size() ? fields.at(at + 1) : nullptr;
    QPointer<TextField> current(field);
    // The focus change is queued, so it runs after the field has handled the key. The QPointers
    // turn a field deleted in the meantime into null.
    QMetaObject::invokeMethod(
        this,
        [next, current] {
            if (next)
                next->becomeFirstResponder();
            else if (current)
                current->resignFirstResponder();
        },
        Qt::QueuedConnection);
}

}  // namespace platform
