/*
 * Carries the option lists between the server reply, the struct and the per-account archive. The
 * texts helper turns a JSON array into strings and keeps a missing array missing; fromReply and
 * read both use it, while the progress steps stay raw JSON. save writes only the lists that are
 * present, so read later gets the same present-or-absent state back.
 */
#include "customers/OVCustomerDetailConfig.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/KeyedArchive.h"
#include "uikit/OVLocalPathHelper.h"

#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

std::optional<QStringList> texts(const std::optional<QJsonArray> &list) {
    if (!list) return std::nullopt;
    QStringList texts;
    for (const QJsonValue &element : *list) {
        // Elements that platform::isAbsent reports are dropped instead of becoming empty strings;
        // every other element becomes text through textValue.
        if (!platform::isAbsent(element)) texts.append(platform::textValue(element));
    }
    return texts;
}

std::optional<QJsonArray> arrayAt(const QJsonObject &dictionary, QLatin1StringView key) {
    const QJsonValue value = dictionary.value(key);
    // A missing key or a non-array value gives nothing, not an empty list.
    return value.isArray() ? std::optional(value.toArray()) : std::nullopt;
}

void put(QJsonObject &dictionary, QLatin1StringView key, const std::optional<QStringList> &list) {
    if (list) dictionary.insert(key, QJsonArray::fromStringList(*list));
}

}  // namespace

OVCustomerDetailConfig OVCustomerDetailConfig::fromReply(const std::optional<QJsonArray> &ageGroup,
                                                         const std::optional<QJsonArray> &houseTerm,
                                                         const std::optional<QJsonArray> &progress,
                                                         const std::optional<QJsonArray> &urgent,
                                                         const std::optional<QJsonArray> &sex) {
    // progress is the third argument but the last member, so it is passed after sex.
    return {texts(ageGroup), texts(houseTerm), texts(urgent), texts(sex), progress};
}

std::optional<OVCustomerDetailConfig> OVCustomerDetailConfig::read() {
    const std::optional<QJsonObject> dictionary =
        platform::KeyedArchive::unarchiveDictionary(OVLocalPathHelper::ovPath_CustomerDetailConfigPath());
    if (!dictionary) return std::nullopt;
    OVCustomerDetailConfig config{
        texts(arrayAt(*dictionary, "ageList"_L1)), texts(arrayAt(*dictionary, "houseTermList"_L1)),
        texts(arrayAt(*dictionary, "urgentList"_L1)), texts(arrayAt(*dictionary, "sexList"_L1)),
        arrayAt(*dictionary, "progressDic"_L1)};
    // A file holding none of the five keys counts as no config at all; a stored empty list still
    // counts as present.
    if (!config.ageList && !config.houseTermList && !config.urgentList && !config.sexList &&
        !config.progressDic)
        return std::nullopt;
    return config;
}

bool OVCustomerDetailConfig::save() const {
    QJsonObject dictionary;
    put(dictionary, "ageList"_L1, ageList);
    put(dictionary, "houseTermList"_L1, houseTermList);
    put(dictionary, "urgentList"_L1, urgentList);
    put(dictionary, "sexList"_L1, sexList);
    if (progressDic) dictionary.insert("progressDic"_L1, *progressDic);
    return platform::KeyedArchive::archiveRootDictionary(
        dictionary, OVLocalPathHelper::ovPath_CustomerDetailConfigPath());
}
