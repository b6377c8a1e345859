#pragma once

#include <QtCore/qobjectdefs.h>
#include <QString>

// One customer channel of a channel type, filled key by key ("id" into mId).
struct OVChannelDataModel {
    Q_GADGET
    Q_PROPERTY(QString mId MEMBER mId)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString note MEMBER note)
    Q_PROPERTY(QString channel_code MEMBER channel_code)
public:
    QString mId;
    QString name;
    QString note;
    QString channel_code;

    // Lists of these are properties of other records, which compare them.
    bool operator==(const OVChannelDataModel &) const = default;
};
