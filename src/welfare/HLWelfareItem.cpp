/*
 * Answers questions about a mapped voucher and adjusts its mapping. keyMap names the JSON keys
 * that three fields are read from. didMap fills welfare_id from the plain key when the prefixed
 * one is absent.
 */
#include "welfare/HLWelfareItem.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/Scheduler.h"

using namespace Qt::StringLiterals;

bool HLWelfareItem::isEnable() const {
    // Only state 1 counts. Any other value, including the default 0, is not enabled.
    return state == 1;
}

bool HLWelfareItem::isZero() const {
    // True only when limit_check_num is from 1 to limit_num inclusive. With limit_num 5, the value
    // 3 gives true and 6 gives false. The default 0 always gives false.
    return limit_check_num >= 1 && limit_check_num <= limit_num;
}

bool HLWelfareItem::isTimeout() const {
    // Whole seconds in 64 bits: a 32-bit count wraps in 2038 and every voucher would look valid again.
    const qint64 now = qint64(platform::Clock::now());
    // An end time of "1700000000" with now at 1700000000 counts as timed out, since the test uses
    // >=.
    return now >= platform::longLongValue(QJsonValue(use_end_time));
}

const platform::KeyMap &HLWelfareItem::keyMap() {
    static const platform::KeyMap keys{
        {"welfare_id", "u_welfare_id"},
        {"sourceType", "source"},
        {"checkStatus", "check_state"},
    };
    return keys;
}

void HLWelfareItem::didMap(const QJsonObject &data) {
    if (platform::isAbsent(data.value("u_welfare_id"_L1)))
        welfare_id = platform::textValue(data.value("welfare_id"_L1));
}
