#pragma once

#include <QString>
#include <memory>

// One item of the home screen's feature grid: the feature type, its title and its two icons.
class OVMainBottomMenuModel {
public:
    // A new item for the feature type 0 to 10; any other type gives nothing.
    static std::shared_ptr<OVMainBottomMenuModel> factoryMenuItemWithType(quint64 type);

    QString title;
    QString normalImageS;
    QString highImageS;
    quint64 type = 0;
};
