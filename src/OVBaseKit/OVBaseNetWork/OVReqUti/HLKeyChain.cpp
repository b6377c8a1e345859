#include "OVBaseKit/OVBaseNetWork/OVReqUti/HLKeyChain.h"

#include "platform/device/DeviceInfo.h"
#include "platform/foundation/SecureStore.h"

#include <QMutex>
#include <QMutexLocker>

using platform::SecureStore;

QString HLKeyChain::gen_uuid() {
    // The push client's thread and the main thread may both ask first; only one of them writes.
    static QMutex mutex;
    QMutexLocker lock(&mutex);
    const QString service = platform::DeviceInfo::bundleIdentifier();
    const QString account = QStringLiteral("user");
    QString value = QString::fromUtf8(
        SecureStore::read(SecureStore::Scope::Device, service, account).value_or(QByteArray()));
    if (value.isEmpty()) {
        value = platform::DeviceInfo::vendorIdentifier();
        SecureStore::write(SecureStore::Scope::Device, service, account, value.toUtf8());
    }
    return value.toLower();
}
