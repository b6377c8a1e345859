#pragma once

#include "platform/foundation/Records.h"

#include <QString>

// A customer source (a type of channel); its id is sent as "type_id" when its channels are listed.
struct HLSourceItem {
    Q_GADGET
    Q_PROPERTY(QString sourceId MEMBER sourceId)
    Q_PROPERTY(QString name MEMBER name)
public:
    QString sourceId;
    QString name;

    static const platform::KeyMap &keyMap();
};
