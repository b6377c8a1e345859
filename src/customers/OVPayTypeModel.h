#pragma once

#include <QtCore/qobjectdefs.h>
#include <QList>
#include <QString>

// One pay state of a new outreach ticket: the name shown and the id sent.
struct OVPayTypeModel {
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString mId MEMBER mId)
public:
    QString name;
    QString mId;

    static OVPayTypeModel factoryPayType(const QString &name, const QString &mId) { return {name, mId}; }

    // The four pay states in the order offered; the first ("未支付") is the form's default.
    static QList<OVPayTypeModel> payTypes() {
        return {factoryPayType(QStringLiteral("未支付"), QStringLiteral("0")),
                factoryPayType(QStringLiteral("官网在线支付"), QStringLiteral("1")),
                factoryPayType(QStringLiteral("线下红包转帐支付"), QStringLiteral("2")),
                factoryPayType(QStringLiteral("换票"), QStringLiteral("3"))};
    }
};
