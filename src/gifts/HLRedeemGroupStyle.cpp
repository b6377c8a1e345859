/*
 * Gives each group a title and colour from its tab (listType) and group type, with the group's
 * entry count put into the title where the name has a place for it. The tab picks the naming
 * scheme, and the group type picks within it. The header and the card both use forGroup, so their
 * titles agree.
 */
#include "gifts/HLRedeemGroupStyle.h"

#include "uikit/UIColor+HLHexString.h"

using namespace Qt::StringLiterals;

namespace {

// Colours shared by several tab and group combinations.
const QString kOrange = u"#FF7800"_s;
const QString kPurple = u"#BB2D99"_s;

// The name (with "%1" for the count, or none) and colour of a group type on a tab; the tab is
// looked at first, the group type second.
std::pair<QString, QString> nameFor(quint64 listType, quint64 groupType) {
    // Tabs 0 and 3 share names: group 0 gets the order name, and any other group type gets the
    // gift name.
    switch (listType) {
        case 0:
        case 3:
            return groupType == 0 ? std::pair{u"订单(%1)"_s, kOrange} : std::pair{u"礼品(%1)"_s, kPurple};
        case 1:
            // This title has no count.
            if (groupType == 3) return {u"已兑礼品"_s, u"#06BC80"_s};
            if (groupType == 4) return {u"退奖礼品(%1)"_s, kPurple};
            return {u"退奖订单(%1)"_s, kOrange};
        case 2:
            return groupType == 6 ? std::pair{u"需更换的礼品(%1)"_s, kOrange}
                                  : std::pair{u"更换后的礼品(%1)"_s, kPurple};
        case 4:
            return groupType == 9 ? std::pair{u"订单(%1)"_s, kOrange}
                                  : std::pair{u"欠条(%1)"_s, u"#842DBB"_s};
        case 5:
            if (groupType == 0) return {u"订单(%1)"_s, kOrange};
            if (groupType == 10) return {u"原礼品(%1)"_s, kPurple};
            return {u"新礼品(%1)"_s, u"#3145E9"_s};
        default:
            // Covers tab 6, since forGroup rejects every tab above 6.
            return groupType == 1 ? std::pair{u"订单(%1)"_s, kOrange} : std::pair{u"揭奖礼品(%1)"_s, kPurple};
    }
}

}  // namespace

std::optional<HLRedeemGroupStyle> HLRedeemGroupStyle::forGroup(quint64 listType,
                                                               const HLRedeemGroupItem &group) {
    // Tabs above 6 get no style, and callers then keep their current title.
    if (listType > 6) return std::nullopt;
    const auto [name, color] = nameFor(listType, group.groupType);
    // Counts entries, not pieces. For example, tab 0 with group 0 holding three orders gives
    // "订单(3)".
    const QString title = name.contains(u"%1"_s) ? name.arg(group.count()) : name;
    return HLRedeemGroupStyle{title, colorWithHexString(color)};
}
