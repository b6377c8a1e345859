#pragma once

#include <QJsonArray>
#include <QStringList>
#include <optional>

// The option lists of the homeowner maintenance screen that come from the server, kept per signed-in
// account in the "CustomerDetailConfig" archive so the pickers work at once. A list the reply lacked is
// absent here and in the file; the screen reads an absent list as an empty one.
struct OVCustomerDetailConfig {
    std::optional<QStringList> ageList;
    std::optional<QStringList> houseTermList;
    std::optional<QStringList> urgentList;
    std::optional<QStringList> sexList;
    // One-member objects {step key: step text}, by the keys' integer values; a list despite its name.
    std::optional<QJsonArray> progressDic;

    // From the option-list reply, in the order the catalogue hands the lists on.
    static OVCustomerDetailConfig fromReply(const std::optional<QJsonArray> &ageGroup,
                                            const std::optional<QJsonArray> &houseTerm,
                                            const std::optional<QJsonArray> &progress,
                                            const std::optional<QJsonArray> &urgent,
                                            const std::optional<QJsonArray> &sex);

    // The signed-in account's file. Nothing when it is missing, cannot be read back or holds no list.
    static std::optional<OVCustomerDetailConfig> read();
    // Replaces the signed-in account's file whole.
    bool save() const;
};
