// Pushed texts from the channel: whatever bytes arrive, the parser drops or acts, never crashes.
#include "FuzzApp.h"
#include "account/GeneralProperty.h"
#include "platform/foundation/NotificationCenter.h"
#include "push/HLMessageParserManager.h"
#include "tickets/OVPayHelper.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Effects of the current input, counted by the listeners.
int effects = 0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static QObject listener;
    static const bool ready = [] {
        orvofuzz::ensureApplication();
        // Unreadable input is the common case here; its log line would only slow the run.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        orvoUser()->account = QStringLiteral("10001");
        // Listeners read what the real ones read, so odd values are touched, not just passed on.
        OVPayHelper::sharedInstance().codePayHelperBlock =
            [](const QJsonValue &orderId, const QJsonValue &payState, const QJsonValue &party) {
                ++effects;
                volatile auto sink =
                    orderId.toVariant().toString().size() + payState.toInt() + party.toString().size();
                (void)sink;
            };
        for (const QString &name :
             {OVNotificationKeyForDepositBackNotification, OVNotificationKeyForTicketSaleFreshNotification}) {
            platform::NotificationCenter::defaultCenter().addObserver(
                &listener, name, [](const QVariant &object) {
                    const QJsonObject content = object.toJsonObject();
                    ++effects;
                    volatile auto sink =
                        content.value(QStringLiteral("ticket_num")).toVariant().toString().size() +
                        content.value(QStringLiteral("note")).toString().size();
                    (void)sink;
                });
        }
        return true;
    }();
    (void)ready;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    HLMessageParserManager::shared().handleMessageText(text);
    // The effects were posted to the main thread: run them now.
    effects = 0;
    QCoreApplication::processEvents();
    // One message acts once at most, and only a JSON object can act at all.
    if (effects > 1 || (effects == 1 && !QJsonDocument::fromJson(text.toUtf8()).isObject())) std::abort();
    return 0;
}
