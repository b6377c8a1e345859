#pragma once

#include "platform/foundation/Json.h"
#include "platform/foundation/Records.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

// Small records shaped like the application's: text ids, numbers, flags, lists and nested lists.
struct FairDay {
    Q_GADGET
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString value MEMBER value)
public:
    QString key, value;
    bool operator==(const FairDay &) const = default;
};

struct Fair {
    Q_GADGET
    Q_PROPERTY(QString mId MEMBER mId)
    Q_PROPERTY(QString fair_name MEMBER fair_name)
    Q_PROPERTY(QString fairtype_id MEMBER fairtype_id)
    Q_PROPERTY(QString adcodes MEMBER adcodes)
    Q_PROPERTY(int count MEMBER count)
    Q_PROPERTY(qint64 bigId MEMBER bigId)
    Q_PROPERTY(double createTime MEMBER createTime)
    Q_PROPERTY(bool open MEMBER open)
    Q_PROPERTY(QStringList tags MEMBER tags)
    Q_PROPERTY(QVariantList raw MEMBER raw)
    Q_PROPERTY(QList<FairDay> dateItems MEMBER dateItems)
public:
    QString mId, fair_name, fairtype_id, adcodes;
    int count = -1;
    qint64 bigId = -1;
    double createTime = -1;
    bool open = false;
    QStringList tags;
    QVariantList raw;
    QList<FairDay> dateItems;
};

// The same fields read through a key map, with an element type for the list.
struct MappedFair {
    Q_GADGET
    Q_PROPERTY(QString fairId MEMBER fairId)
    Q_PROPERTY(QString fairName MEMBER fairName)
    Q_PROPERTY(QString typeId MEMBER typeId)
    Q_PROPERTY(double startTime MEMBER startTime)
    Q_PROPERTY(QList<FairDay> dateItems MEMBER dateItems)
    Q_PROPERTY(FairDay firstDay MEMBER firstDay)
    Q_PROPERTY(QString note MEMBER note)
public:
    QString fairId, fairName, typeId;
    double startTime = 0;
    QList<FairDay> dateItems;
    FairDay firstDay;
    QString note;

    static const platform::KeyMap &keyMap() {
        static const platform::KeyMap map = platform::KeyMap{{"fairId", "id"},
                                                             {"fairName", "fair_name"},
                                                             {"typeId", "fairtype_id"},
                                                             {"startTime", "start_time"}}
                                                .array<FairDay>("dateItems", "fair_date")
                                                .object<FairDay>("firstDay", "first_day");
        return map;
    }
};

// Takes one member in a way no property can say, once filled and once mapped.
struct HookedRecord {
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
public:
    QString name;
    QString filledFrom, mappedFrom;
    void didFill(const QJsonObject &object) {
        filledFrom = object.value(QLatin1String("special")).toString();
    }
    void didMap(const QJsonObject &object) { mappedFrom = object.value(QLatin1String("special")).toString(); }
};

// Takes a server member under another name only when filled from a reply.
struct RestartRecord {
    Q_GADGET
    Q_PROPERTY(qint64 restartTime MEMBER restartTime)
public:
    qint64 restartTime = 0;
    void didFill(const QJsonObject &object) {
        restartTime = platform::longLongValue(object.value(QLatin1String("restart_time")));
    }
};
