#pragma once

#include "platform/foundation/Records.h"

#include <QString>

// One customer channel of a source; sourceName is set by the channel list before it announces the choice.
struct HLChannelItem {
    Q_GADGET
    Q_PROPERTY(QString channelId MEMBER channelId)
    Q_PROPERTY(QString typeId MEMBER typeId)
    Q_PROPERTY(QString channelCode MEMBER channelCode)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString sourceName MEMBER sourceName)
public:
    QString channelId;
    QString typeId;
    QString channelCode;
    QString name;
    QString sourceName;

    static const platform::KeyMap &keyMap();
};
