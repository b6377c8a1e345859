#pragma once

#include "platform/foundation/FileRead.h"

#include <QByteArray>
#include <QString>

namespace platform {

// Generic-password items keyed by (service, account), each in a file only its owner can read.
// Items of scope App live in the app home and go with it; items of scope Device live outside it
// ($ORVO_KEYCHAIN_DIR) and survive a wiped home, as a reinstall keeps keychain items on a phone.
class SecureStore {
public:
    enum class Scope { App, Device };

    // Absent when there is no item; an item that stands but cannot be read is Unreadable, never none: a
    // caller that would make a missing item anew must not do so over it.
    static FileContents read(Scope scope, const QString &service, const QString &account);
    static bool write(Scope scope, const QString &service, const QString &account, const QByteArray &value);
    static bool remove(Scope scope, const QString &service, const QString &account);

    // The folder that holds the scope's items (0700, created on first use).
    static QString folder(Scope scope);
};

}  // namespace platform
