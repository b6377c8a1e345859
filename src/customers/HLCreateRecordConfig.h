#pragma once

#include "customers/HLCreateRecordConfigItem.h"

#include <QJsonValue>
#include <QList>
#include <optional>

// The configured option lists of the new-customer form, each in the server's order.
struct HLCreateRecordConfig {
    Q_GADGET
    Q_PROPERTY(QList<HLCreateRecordConfigItem> ticketSourceList MEMBER ticketSourceList)
    Q_PROPERTY(QList<HLCreateRecordConfigItem> ticketOwnerMarkList MEMBER ticketOwnerMarkList)
    Q_PROPERTY(QList<HLCreateRecordConfigItem> memberStateList MEMBER memberStateList)
    Q_PROPERTY(QList<HLCreateRecordConfigItem> ownerAgeList MEMBER ownerAgeList)
    Q_PROPERTY(QList<HLCreateRecordConfigItem> proStateList MEMBER proStateList)
public:
    QList<HLCreateRecordConfigItem> ticketSourceList;     // ticket types, chosen key sent as "ticket_source"
    QList<HLCreateRecordConfigItem> ticketOwnerMarkList;  // star ratings, sent as "owner_type"
    QList<HLCreateRecordConfigItem> memberStateList;      // carried; no row shows it
    QList<HLCreateRecordConfigItem> ownerAgeList;         // age groups, sent as "age"
    QList<HLCreateRecordConfigItem> proStateList;         // decoration progress, sent as "pro_state"

    static const platform::KeyMap &keyMap();

    // The configuration in a reply's "data"; nothing when that is missing or no object, so the form asks
    // again when it needs a list.
    static std::optional<HLCreateRecordConfig> fromData(const QJsonValue &data);
};
