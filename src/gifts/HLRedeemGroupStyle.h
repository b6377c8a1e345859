#pragma once

#include "gifts/HLRedeemGroupItem.h"

#include <QColor>
#include <QString>
#include <optional>

// How a group is named and coloured on a tab: its header, its chip in the commit bar and its pop-up
// all read it here, so the three always agree.
struct HLRedeemGroupStyle {
    QString title;  // with the group's entry count filled in where the name carries one
    QColor color;

    // Nothing for a list type above 6: the caller keeps what it shows.
    static std::optional<HLRedeemGroupStyle> forGroup(quint64 listType, const HLRedeemGroupItem &group);
};
