#pragma once

#include <QObject>
#include <QString>

// An exhibitor brand that the exhibitor chooser lists; every field reads the reply key of its name.
struct HLWelfareCheckSellerItem {
    Q_GADGET
    Q_PROPERTY(QString seller_id MEMBER seller_id)
    Q_PROPERTY(QString seller_name MEMBER seller_name)
    Q_PROPERTY(QString brand_id MEMBER brand_id)
    Q_PROPERTY(QString brand_name MEMBER brand_name)
    Q_PROPERTY(QString str MEMBER str)
public:
    QString seller_id;  // sent by the form as "seller_id"
    QString seller_name;
    QString brand_id;
    QString brand_name;
    QString str;  // the text of the chooser's row and of the form's exhibitor row
};
