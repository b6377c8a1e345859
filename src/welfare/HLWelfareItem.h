#pragma once

#include "platform/foundation/Records.h"

#include <QJsonObject>
#include <QString>

// A homeowner's welfare voucher, mapped from the voucher look-up's "data".
struct HLWelfareItem {
    Q_GADGET
    Q_PROPERTY(QString welfare_id MEMBER welfare_id)
    Q_PROPERTY(quint64 sourceType MEMBER sourceType)
    Q_PROPERTY(quint64 type MEMBER type)
    Q_PROPERTY(QString coupon_money MEMBER coupon_money)
    Q_PROPERTY(QString full_money MEMBER full_money)
    Q_PROPERTY(QString back_ratio MEMBER back_ratio)
    Q_PROPERTY(QString gift_img MEMBER gift_img)
    Q_PROPERTY(QString admin_uid MEMBER admin_uid)
    Q_PROPERTY(QString check_time MEMBER check_time)
    Q_PROPERTY(QString reason MEMBER reason)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString seller_id MEMBER seller_id)
    Q_PROPERTY(QString use_start_time MEMBER use_start_time)
    Q_PROPERTY(QString use_end_time MEMBER use_end_time)
    Q_PROPERTY(QString info MEMBER info)
    Q_PROPERTY(int state MEMBER state)
    Q_PROPERTY(int limit_check_num MEMBER limit_check_num)
    Q_PROPERTY(int limit_num MEMBER limit_num)
    Q_PROPERTY(int get_check_num MEMBER get_check_num)
    Q_PROPERTY(int use_check_num MEMBER use_check_num)
    Q_PROPERTY(QString seller_id_str MEMBER seller_id_str)
    Q_PROPERTY(quint64 checkStatus MEMBER checkStatus)
    Q_PROPERTY(QString add_time MEMBER add_time)
    Q_PROPERTY(QString seller_name MEMBER seller_name)
    Q_PROPERTY(QString mobile MEMBER mobile)
    Q_PROPERTY(bool isExpand MEMBER isExpand)
public:
    QString welfare_id;  // sent back as "u_welfare_id"
    quint64 sourceType = 0;
    quint64 type = 0;  // 1 coupon, 2 cash-back, 3 gift
    QString coupon_money;
    QString full_money;  // the spending threshold; 0 or empty: none
    QString back_ratio;  // percent
    QString gift_img;
    QString admin_uid;
    QString check_time;
    QString reason;
    QString title;
    QString seller_id;
    QString use_start_time;  // seconds since 1970 as text
    QString use_end_time;
    QString info;
    int state = 0;
    int limit_check_num = 0;
    int limit_num = 0;
    int get_check_num = 0;
    int use_check_num = 0;
    QString seller_id_str;
    quint64 checkStatus = 0;
    QString add_time;
    QString seller_name;
    QString mobile;
    bool isExpand = false;

    bool isEnable() const;
    bool isZero() const;
    // The current second has reached use_end_time; a missing or unreadable end time counts as 0.
    bool isTimeout() const;

    static const platform::KeyMap &keyMap();
    // The voucher id comes as "u_welfare_id" or, failing that, as "welfare_id".
    void didMap(const QJsonObject &data);
};
