#pragma once

#include <QtCore/qobjectdefs.h>
#include <QString>

// A homeowner's details, filled key by key from the detail reply; every field is named as its reply key
// and keeps the text form of the value. Codes and seconds are read through their integer value.
struct OVCustomerEditModel {
    Q_GADGET
    Q_PROPERTY(QString contacts_name MEMBER contacts_name)
    Q_PROPERTY(QString contacts_mobile MEMBER contacts_mobile)
    Q_PROPERTY(QString state MEMBER state)
    Q_PROPERTY(QString sex MEMBER sex)
    Q_PROPERTY(QString age MEMBER age)
    Q_PROPERTY(QString marry MEMBER marry)
    Q_PROPERTY(QString car MEMBER car)
    Q_PROPERTY(QString lover MEMBER lover)
    Q_PROPERTY(QString residence MEMBER residence)
    Q_PROPERTY(QString custom_location MEMBER custom_location)
    Q_PROPERTY(QString mail_addr MEMBER mail_addr)
    Q_PROPERTY(QString contacts_id MEMBER contacts_id)
    Q_PROPERTY(QString xiaoqu_id MEMBER xiaoqu_id)
    Q_PROPERTY(QString xiaoqu_name MEMBER xiaoqu_name)
    Q_PROPERTY(QString xiaoqu_addr MEMBER xiaoqu_addr)
    Q_PROPERTY(QString map_point MEMBER map_point)
    Q_PROPERTY(QString submit_house_time MEMBER submit_house_time)
    Q_PROPERTY(QString get_house MEMBER get_house)
    Q_PROPERTY(QString floor MEMBER floor)
    Q_PROPERTY(QString stage MEMBER stage)
    Q_PROPERTY(QString plan_time MEMBER plan_time)
    Q_PROPERTY(QString zhu_time MEMBER zhu_time)
    Q_PROPERTY(QString progress_str MEMBER progress_str)
    Q_PROPERTY(QString city_code MEMBER city_code)
    Q_PROPERTY(QString city_name MEMBER city_name)
    Q_PROPERTY(QString update_time MEMBER update_time)
    Q_PROPERTY(QString update_uid MEMBER update_uid)
    Q_PROPERTY(QString employee_name MEMBER employee_name)
    Q_PROPERTY(QString urgent MEMBER urgent)
public:
    QString contacts_name;
    QString contacts_mobile;
    QString state;
    QString sex;
    QString age;
    QString marry;
    QString car;
    QString lover;
    QString residence;
    QString custom_location;  // "longitude,latitude", six decimals each
    QString mail_addr;
    QString contacts_id;
    QString xiaoqu_id;
    QString xiaoqu_name;
    QString xiaoqu_addr;
    QString map_point;
    QString submit_house_time;
    QString get_house;
    QString floor;
    QString stage;
    QString plan_time;
    QString zhu_time;
    QString progress_str;  // keys of the finished decoration steps joined by ","
    QString city_code;
    QString city_name;
    QString update_time;
    QString update_uid;
    QString employee_name;
    QString urgent;
};
