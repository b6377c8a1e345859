/*
 * Returns the tab title at the list type's position, which follows the enum's order, or an empty
 * string for any type past the end.
 */
#include "gifts/HLRedeemTab.h"

#include <QStringList>

using namespace Qt::StringLiterals;

const QString &HLRedeemTab::title(quint64 listType) {
    static const QStringList titles{u"兑奖"_s,   u"退奖"_s, u"换奖"_s, u"欠条"_s,
                                    u"换欠条"_s, u"退单"_s, u"揭奖"_s};
    static const QString none;
    return listType < quint64(titles.size()) ? titles.at(int(listType)) : none;
}
