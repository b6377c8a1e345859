#include "platform/ui/KeyboardManager.h"

#include "platform/ui/Button.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

#include <QApplication>
#include <QMouseEvent>

namespace platform {

namespace {

// The field or text view that owns an editor widget.
View *editingOwner(QWidget *focus) {
    for (QWidget *w = focus; w; w = w->parentWidget()) {
        if (auto *field = qobject_cast<TextField *>(w)) return field;
        if (auto *text = qobject_cast<TextView *>(w)) return text;
    }
    return nullptr;
}

// A touch on the accessory shown above the keyboard belongs to the field being edited.
bool isInAccessory(View *owner, QWidget *widget) {
    auto *field = qobject_cast<TextField *>(owner);
    View *accessory = field ? field->inputAccessoryView() : nullptr;
    return accessory && (accessory == widget || accessory->isAncestorOf(widget));
}

bool isControl(QWidget *widget) {
    for (QWidget *w = widget; w; w = w->parentWidget())
        if (qobject_cast<Button *>(w) || qobject_cast<Switch *>(w)) return true;
    return false;
}

}  // namespace

KeyboardManager &KeyboardManager::shared() {
    static KeyboardManager *manager = new KeyboardManager;
    return *manager;
}

void KeyboardManager::setResignsOnTouchOutside(bool resign) {
    if (resign == resignOnTouchOutside_) return;
    resignOnTouchOutside_ = resign;
    if (resign)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool KeyboardManager::eventFilter(QObject *watched, QEvent *event) {
    if (!enabled_ || event->type() != QEvent::MouseButtonPress || !watched->isWidgetType()) return false;
    auto *target = static_cast<QWidget *>(watched);
    // A press that a view lets pass reaches its ancestors too: judge it by the view it landed on.
    if (QWidget *hit = target->childAt(static_cast<QMouseEvent *>(event)->position().toPoint())) target = hit;
    View *owner = editingOwner(QApplication::focusWidget());
    if (!owner || owner == target || owner->isAncestorOf(target) || isInAccessory(owner, target) ||
        isControl(target))
        return false;
    if (auto *field = qobject_cast<TextField *>(owner))
        field->resignFirstResponder();
    else if (auto *text = qobject_cast<TextView *>(owner))
        text->resignFirstResponder();
    return false;
}

void KeyboardManager::simulateKeyboardFrame(double height) {
    keyboardHeight_ = height;
    Q_EMIT keyboardWillChangeFrame(height);
}

void KeyboardManager::simulateKeyboardHide() {
    keyboardHeight_ = 0;
    Q_EMIT keyboardWillHide();
}

}  // namespace platform
