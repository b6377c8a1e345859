#pragma once

#include <QtCore/qobjectdefs.h>
#include <QString>

// One fair of the fair list. Filled key by key ("id" into mId); ids and codes keep the text form of
// whatever the server sent. Kept in the per-account "ActivityList" and "LimitActivityList" archives
// under its property names.
struct OVActivityListModel {
    Q_GADGET
    Q_PROPERTY(QString mId MEMBER mId)
    Q_PROPERTY(QString fairtype_id MEMBER fairtype_id)
    Q_PROPERTY(QString fair_name MEMBER fair_name)
    Q_PROPERTY(QString adcodes MEMBER adcodes)
public:
    QString mId;
    QString fairtype_id;
    QString fair_name;
    QString adcodes;
};
