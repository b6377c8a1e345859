/*
 * Keeps the desktop display from blanking through the screen-saver D-Bus service. setKeepAwake
 * stores the wanted state in one static record; inhibit sends an asynchronous Inhibit whose reply
 * stores the service's cookie, and release sends UnInhibit with it. The asking flag and the
 * reply's wanted check allow one hold at most, even when requests cross.
 */
#include "platform/system/DisplayAwake.h"

#include "platform/foundation/SequenceChecker.h"
#include "platform/system/DisplayAwakeRecorder.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <optional>

namespace platform::system {

namespace {

const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");

struct State {
    bool wanted = false;
    bool asking = false;            // an Inhibit call is under way
    std::optional<quint32> cookie;  // the service's token for our hold
};

State &state() {
    static State s;
    return s;
}

QDBusMessage call(const QString &method, const QVariantList &arguments) {
    // The interface name is the same as the service name.
    QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kService, method);
    message.setArguments(arguments);
    return message;
}

void release() {
    State &s = state();
    if (!s.cookie) return;
    QDBusConnection::sessionBus().asyncCall(call(QStringLiteral("UnInhibit"), {*s.cookie}));
    // The cookie is forgotten without waiting for the reply, so a new Inhibit can be asked for at
    // once.
    s.cookie.reset();
}

void inhibit() {
    State &s = state();
    QDBusConnection bus = QDBusConnection::sessionBus();
    // A pending call or an existing hold means there is nothing more to ask for; with no session
    // bus the display is left alone.
    if (s.asking || s.cookie || !bus.isConnected()) return;
    s.asking = true;
    const QDBusPendingCall pending = bus.asyncCall(
        call(QStringLiteral("Inhibit"), {QCoreApplication::applicationName(), QStringLiteral("scanning")}));
    // Parented to the application; it deletes itself once the reply is handled.
    auto *watcher = new QDBusPendingCallWatcher(pending, QCoreApplication::instance());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        State &s = state();
        s.asking = false;
        const QDBusPendingReply<quint32> reply = *w;
        // No screen-saver service on this desktop: the display keeps its own settings.
        if (reply.isError()) return;
        s.cookie = reply.value();
        // Let go at once when the screen left while the service was answering.
        if (!s.wanted) release();
    });
}

}  // namespace

void DisplayAwake::setKeepAwake(bool keepAwake) {
    checkMainSequence();
    State &s = state();
    // Repeated calls with the same value do nothing, so calls need not be balanced.
    if (s.wanted == keepAwake) return;
    s.wanted = keepAwake;
    // When the recorder takes the request, only wanted changes and the bus is never touched.
    if (DisplayAwakeRecorder::record(keepAwake)) return;
    if (keepAwake)
        inhibit();
    else
        release();
}

bool DisplayAwake::keepsAwake() {
    checkMainSequence();
    return state().wanted;
}

}  // namespace platform::system
