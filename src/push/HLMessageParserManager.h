#pragma once

#include "platform/foundation/Lock.h"
#include "platform/foundation/Scheduler.h"
#include "platform/foundation/SequenceChecker.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <atomic>

// Posted on the main thread with the pushed "content" object (a QJsonObject) as the object.
inline const QString OVNotificationKeyForDepositBackNotification =
    QStringLiteral("OVNotificationKeyForDepositBackNotification");
inline const QString OVNotificationKeyForTicketSaleFreshNotification =
    QStringLiteral("OVNotificationKeyForTicketSaleFreshNotification");
// A paid order, heard by the payment coordinator (tickets/OVPayHelper), which hands it to the waiting
// deposit screen.
inline const QString OVNotificationKeyForPushedPaymentNotification =
    QStringLiteral("OVNotificationKeyForPushedPaymentNotification");

// Turns the texts the push channel delivers into effects: a paid order reaches the waiting deposit
// screen, a refunded deposit and a sold ticket become notifications. Messages queue as they come
// and are handled one at a time, 0.03 s apart, on a private serial queue, only in the ready state.
//
// States: 0 not ready (messages wait), 1 ready (waiting messages are handled), 2 held (messages
// wait). Moving to 0 drops every waiting message, so nothing of one staff member reaches the next.
class HLMessageParserManager {
public:
    enum State : quint64 { NotReady = 0, Ready = 1, Held = 2 };
    static constexpr double kSpacing = 0.03;
    // The most messages that wait, and the most bytes they hold together (as UTF-16, each message up to
    // the channel's 1 MiB); a message beyond either drops the oldest until both hold again.
    static constexpr qsizetype kMaxWaiting = 1000;
    static constexpr qsizetype kMaxWaitingBytes = 16 * 1024 * 1024;

    static HLMessageParserManager &shared();

    // Any thread.
    void updateParserState(quint64 state);
    void receivedOnlineMessage(const QString &message);

    // The state as a decimal text.
    QString parserState() const;

    // The drain: runs on the serial queue only. Each start takes over from any earlier drain still
    // waiting out its spacing, so one drain is ever live and a lost wake-up cannot stall the queue.
    void startParserMessage();
    // One queued text: parsed, and acted on when its code is 1. Text that is not a JSON object is dropped.
    void handleMessageText(const QString &text);
    // Acts on one message of code 1; the effects run on the main thread.
    void msessageTypeOfRefreshNotice(const QJsonObject &message);

    // Blocks until the serial queue has run everything handed to it so far (tests).
    void waitForQueue() { queue.drain(); }

    // Guards messageList and its size in bytes.
    platform::Lock lock{QStringLiteral("com.harlo.message.parser.manager.lock")};
    QStringList messageList;
    qsizetype waitingBytes = 0;

private:
    HLMessageParserManager() = default;
    void dispatchDrain();
    void drainStep(quint64 ticket);

    // Written on the main thread or the push client's, read anywhere.
    std::atomic<quint64> state_{NotReady};
    platform::dispatch::SerialQueue queue{QStringLiteral("com.harlo.message.parser.queue")};
    platform::SequenceChecker drainSequence_;
    // Only touched on the serial queue: when the last message was handled, and the live drain.
    double lastHandledAt_ = 0;
    quint64 drainTicket_ = 0;
};
