/*
 * Queues pushed message texts and hands them out one at a time, spaced by kSpacing, on its own
 * queue. Texts are added under the lock from any thread, with the oldest dropped past the count or
 * byte limit. Setting the state to Ready starts a drain, while any state other than Held and Ready
 * clears the queue. Each drain carries a ticket, so a newer drain ends every older chain. Each
 * message that parses with code 1 and a known push_type is posted to the main thread as a
 * notification with its content object.
 */
#include "push/HLMessageParserManager.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "uikit/HLJSONConvert.h"

#include <QJsonDocument>
#include <QtDebug>

using namespace Qt::StringLiterals;

namespace {

enum PushType { OrderPaid = 3, DepositRefunded = 4, TicketSold = 5 };

// Counts UTF-16 units at two bytes each, so a 10-character text counts 20 bytes.
qsizetype bytesOf(const QString &message) {
    return message.size() * qsizetype(sizeof(QChar));
}

}  // namespace

HLMessageParserManager &HLMessageParserManager::shared() {
    // Lives until the process ends: the push client may deliver while statics are torn down.
    static auto *manager = new HLMessageParserManager;
    return *manager;
}

void HLMessageParserManager::updateParserState(quint64 state) {
    if (state == Held) {
        state_ = Held;
    } else if (state == Ready) {
        state_ = Ready;
        // Ready starts a drain right away for texts queued while not ready.
        dispatchDrain();
    } else {
        quint64 ready = Ready;
        // Only a Ready state drops to NotReady; a Held state keeps its value, though the queue is
        // still cleared.
        state_.compare_exchange_strong(ready, NotReady);  // a held parser stays held
        std::lock_guard guard(lock);
        messageList.clear();
        waitingBytes = 0;
    }
}

void HLMessageParserManager::receivedOnlineMessage(const QString &message) {
    // Empty texts are never queued.
    if (message.isEmpty()) return;
    // The text is the server's and may carry customer data: only its size is logged.
    qInfo("status = %llu, 在线消息 =(%lld characters)", state_.load(), qint64(message.size()));
    QList<qsizetype> dropped;  // the sizes of the dropped
    {
        std::lock_guard guard(lock);
        messageList.append(message);
        waitingBytes += bytesOf(message);
        // Drops from the front until both limits hold, so one very large text can empty the queue
        // apart from itself.
        while (messageList.size() > kMaxWaiting || waitingBytes > kMaxWaitingBytes) {
            const qsizetype bytes = bytesOf(messageList.takeFirst());
            waitingBytes -= bytes;
            dropped.append(bytes);
        }
    }
    // Logged after the lock is released, one line per dropped text.
    for (const qsizetype bytes : dropped)
        qCritical("message queue full (at most %lld messages, %lld bytes), the oldest (%lld bytes) dropped",
                  qint64(kMaxWaiting), qint64(kMaxWaitingBytes), qint64(bytes));
    if (state_ == Ready) dispatchDrain();
}

QString HLMessageParserManager::parserState() const {
    return QString::number(state_.load());
}

void HLMessageParserManager::dispatchDrain() {
    // Raw this here and in the drain: the manager is never destroyed (see shared()).
    queue.async([this] { startParserMessage(); });
}

void HLMessageParserManager::startParserMessage() {
    drainSequence_.check();
    // A new ticket makes every chain scheduled earlier return at its next step.
    drainStep(++drainTicket_);
}

void HLMessageParserManager::drainStep(quint64 ticket) {
    drainSequence_.check();
    if (ticket != drainTicket_) return;
    {
        std::lock_guard guard(lock);
        if (messageList.isEmpty()) return;
    }
    const double now = platform::Clock::now();
    const double wait = lastHandledAt_ + kSpacing - now;
    // A clock that went back (a replaced test clock) owes no wait.
    if (now >= lastHandledAt_ && wait > 1e-6) {
        queue.after(wait, [this, ticket] { drainStep(ticket); });
        return;
    }
    QString text;
    {
        std::lock_guard guard(lock);
        // Checked again: the queue may have been cleared while the lock was free.
        if (messageList.isEmpty()) return;
        text = messageList.takeFirst();
        // Later equal copies are removed as well, each subtracting its bytes. A 5-character text
        // queued three times removes 30 bytes in all.
        waitingBytes -= bytesOf(text) * (1 + messageList.removeAll(text));
    }
    lastHandledAt_ = now;
    handleMessageText(text);
    // The chain reschedules after each message and ends only when the queue is found empty; a
    // later receive starts a new one.
    queue.after(kSpacing, [this, ticket] { drainStep(ticket); });
}

void HLMessageParserManager::handleMessageText(const QString &text) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        qWarning("Message_Parser_Error = %s", qUtf8Printable(error.errorString()));
    } else if (document.isObject() && platform::intValue(document.object().value(u"code"_s)) == 1) {
        msessageTypeOfRefreshNotice(document.object());
    }
}

void HLMessageParserManager::msessageTypeOfRefreshNotice(const QJsonObject &message) {
    // Only a content that yields a JSON object goes on; its push_type picks the notification, and
    // other values post nothing.
    const QJsonDocument content = hl_JSONObject(message.value(u"content"_s));
    if (!content.isObject()) return;
    const QJsonObject object = content.object();
    switch (platform::intValue(object.value(u"push_type"_s))) {
        case OrderPaid:
            platform::dispatch::mainQueue([object] {
                platform::NotificationCenter::defaultCenter().post(
                    OVNotificationKeyForPushedPaymentNotification, QVariant(object));
            });
            break;
        case DepositRefunded:
            platform::dispatch::mainQueue([object] {
                platform::NotificationCenter::defaultCenter().post(
                    OVNotificationKeyForDepositBackNotification, QVariant(object));
            });
            break;
        case TicketSold:
            platform::dispatch::mainQueue([object] {
                platform::NotificationCenter::defaultCenter().post(
                    OVNotificationKeyForTicketSaleFreshNotification, QVariant(object));
            });
            break;
        default:
            break;
    }
}
