#pragma once

#include "customers/OVChannelDataModel.h"

#include <QList>
#include <QString>

// One customer channel type, filled key by key ("id" into mId); its channels come from the element's
// "channels" array.
struct OVChannelTypeModel {
    Q_GADGET
    Q_PROPERTY(QString mId MEMBER mId)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString note MEMBER note)
    Q_PROPERTY(QList<OVChannelDataModel> channelDataList MEMBER channelDataList)
public:
    QString mId;
    QString name;
    QString note;
    QList<OVChannelDataModel> channelDataList;  // set by the catalogue; empty, never absent
};
