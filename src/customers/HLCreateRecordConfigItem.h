#pragma once

#include "platform/foundation/Records.h"

#include <QString>

// One configured option of the new-customer form: the code sent to the server and the text shown.
struct HLCreateRecordConfigItem {
    Q_GADGET
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString value MEMBER value)
public:
    QString key;
    QString value;

    static const platform::KeyMap &keyMap();  // key <- "k", value <- "v"

    // Lists of these are properties of the configuration, which compares them.
    bool operator==(const HLCreateRecordConfigItem &) const = default;
};
