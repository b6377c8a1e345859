#pragma once

#include <QObject>
#include <QString>

// One of the staff member's verifications; every field reads the reply key of its name.
struct HLWelfareCheckRecordItem {
    Q_GADGET
    Q_PROPERTY(QString order_id MEMBER order_id)
    Q_PROPERTY(quint64 type MEMBER type)
    Q_PROPERTY(QString type_name MEMBER type_name)
    Q_PROPERTY(QString add_time MEMBER add_time)
    Q_PROPERTY(QString back_money MEMBER back_money)
    Q_PROPERTY(QString back_type MEMBER back_type)
    Q_PROPERTY(QString back_type_name MEMBER back_type_name)
    Q_PROPERTY(QString full_money MEMBER full_money)
    Q_PROPERTY(QString coupon_money MEMBER coupon_money)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString check_uid MEMBER check_uid)
    Q_PROPERTY(QString check_name MEMBER check_name)
    Q_PROPERTY(QString mobile MEMBER mobile)
public:
    QString order_id;
    quint64 type = 0;  // 2 cash-back, 3 gift, anything else a coupon
    QString type_name;
    QString add_time;  // seconds since 1970 as text
    QString back_money;
    QString back_type;
    QString back_type_name;
    QString full_money;  // a coupon's minimum spend
    QString coupon_money;
    QString title;
    QString check_uid;
    QString check_name;
    QString mobile;
};
