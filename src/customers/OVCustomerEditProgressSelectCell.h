#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <QJsonObject>

// One decoration step of the progress chooser: a radio mark and "key、text".
class OVCustomerEditProgressSelectCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("OVCustomerEditProgressSelectCell");

    explicit OVCustomerEditProgressSelectCell(Style style = Style::Default,
                                              const QString &reuseIdentifier = kReuseIdentifier);

    platform::ImageView *stateView = nullptr;
    platform::Label *titleLabel = nullptr;

    // The step is a one-member object {key: text}.
    void configProgressSelectCell(const QJsonObject &step, bool isSelect);

    // The step's key: the first key of its object.
    static QString stepKey(const QJsonObject &step);
};
