/*
 * Sends the target a synthetic left-button release far outside it, so the press it holds ends
 * without taking effect.
 */
#include "platform/ui/PressCancel.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

namespace platform {

void cancelPress(QWidget *target) {
    if (!target) return;
    const QPointF outside(-1e6, -1e6);
    QMouseEvent release(QEvent::MouseButtonRelease, outside, target->mapToGlobal(outside), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
}

}  // namespace platform
