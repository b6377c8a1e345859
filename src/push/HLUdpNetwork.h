#pragma once

#include "platform/foundation/Lock.h"
#include "platform/foundation/WeakDelegate.h"
#include "platform/imclient/ReqClient.h"
#include "push/HLUdpNetworkCallbackDelegate.h"
#include "push/HLUdpNetworkTask.h"

#include <QByteArray>
#include <QJsonValue>
#include <QObject>
#include <QVariantMap>
#include <atomic>
#include <map>
#include <memory>

// A second road to the server: a named command with a JSON text over the push framework's request
// client, one task per request id, the reply parsed into the task's completion on the main thread.
// Nothing in the application sends through it yet.
class HLUdpNetwork : public QObject, public ReqClientDelegate {
    Q_OBJECT
public:
    enum State { Success = 0, Failure = 3 };
    static constexpr double kTimeout = 30.0;

    static HLUdpNetwork &shared();

    // Held weakly through its QObject. Clear it with (nullptr, nullptr) before destroying it early: no
    // call is running into it once that returns.
    template <typename Delegate>
    void setCallbackDelegate(Delegate *delegate) {
        setCallbackDelegate(static_cast<QObject *>(delegate),
                            static_cast<HLUdpNetworkCallbackDelegate *>(delegate));
    }
    void setCallbackDelegate(QObject *owner, HLUdpNetworkCallbackDelegate *delegate);

    // Any thread. Answers the request id, or -1 without calling completionHandler for an empty command.
    int reqWithInterface(const QString &command, const QVariantMap &paramer,
                         HLUdpNetworkTask::CompletionHandler completionHandler);
    // Its completion is never called.
    void reqCancel(int reqGuid);

    int backReqGuid();
    static QString stringWithDictionary(const QVariantMap &dictionary);
    // The signed token of app type 2: MD5 of the salted, name-sorted parameters, upper-case.
    static QString secretKeyWithParamer(const QVariantMap &paramer);
    static QString udpNetHash(const QString &text);
    // finish gets (state, code, data, message).
    void udpParserData(
        const QByteArray &data,
        const std::function<void(int, int, const QJsonValue &, const QString &)> &finishParser);
    void outPutLog(const QString &log);

    void didApplicationDidBecomeActive();
    void didNetworkStatusChanged();

    std::unique_ptr<ReqClient> reqClient;

protected:
    void onResponce(unsigned reqGuid, unsigned code, const QString &data) override;

private:
    HLUdpNetwork();
    void commonInit();
    std::shared_ptr<HLUdpNetworkTask> takeTask(int reqGuid);
    void complete(const HLUdpNetworkTask &task, unsigned transportCode, const QString &reply);

    // Guards the task map.
    platform::Lock lock{QStringLiteral("com.harlo.common.networking.manager.lock")};
    std::map<QString, std::shared_ptr<HLUdpNetworkTask>> mutableTaskDelegatesKeyedByGuid;
    std::atomic<int> reqGuid;

    platform::WeakDelegate<HLUdpNetworkCallbackDelegate> delegate_;
};
