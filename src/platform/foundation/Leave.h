#pragma once

#include <QObject>
#include <functional>

namespace platform {

// A screen that leaves (popped, dropped from its stack, dismissed, or its window's root replaced) has
// left for good: it lives on through its transition and is then released, never shown again, but from
// the moment it leaves nothing of it runs any more. What belongs to it leaves with it: its QObject children (its
// parts, the screens it contains or presents) and its view with every subview, which belongs to it
// though it sits in another widget tree. guard(), delayed calls, timers, notifications and request
// owners all ask hasLeft(), so no screen checks for itself. A screen never shown has not left.
// Main thread only: an object of another thread never has left.

// Called by the platform's screens as they leave.
void markLeft(QObject *object);
// Whether the object, or anything it belongs to, has left.
bool hasLeft(const QObject *object);
// The object belongs to owner, whatever its QObject parent (a screen's view).
void setBelongsTo(QObject *object, QObject *owner);
// Runs block once, when object (or anything it belongs to) leaves; at once if it has left. Nothing
// runs once context is destroyed.
void onLeave(QObject *object, QObject *context, std::function<void()> block);

}  // namespace platform
