#include "OVBaseKit/OVBaseNetWork/OVReqUti/HLKeyChain.h"

#include "platform/device/DeviceInfo.h"
#include "platform/foundation/Logger.h"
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
    const platform::FileContents item = SecureStore::read(SecureStore::Scope::Device, service, account);
    // The id is written once: one that stands but cannot be read now may be read at the next start.
    if (item.found == platform::FileContents::Found::Unreadable) {
        platform::log::error("the device id cannot be read, none is sent this time");
        return {};
    }
    QString value = QString::fromUtf8(item.bytes);
    if (value.isEmpty()) {
        const std::optional<QString> vendor = platform::DeviceInfo::vendorIdentifier();
        if (!vendor) return {};
        value = *vendor;
        SecureStore::write(SecureStore::Scope::Device, service, account, value.toUtf8());
    }
    return value.toLower();
}
