#pragma once

#include <QtCore/qobjectdefs.h>
#include <QString>

// A gift activity that may come with a new outreach ticket, filled key by key ("id" into mId, as text).
struct OVGiftActivityModel {
    Q_GADGET
    Q_PROPERTY(QString mId MEMBER mId)
    Q_PROPERTY(QString activity_name MEMBER activity_name)
    Q_PROPERTY(QString activity_note MEMBER activity_note)
public:
    QString mId;
    QString activity_name;
    QString activity_note;
};
