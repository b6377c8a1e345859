/*
 * Checks how customer records, the create-record option lists and the pay states are built from
 * server JSON. Each case writes its row as a JSON literal and turns it into an object with
 * `parsed`. A customer row is filled two ways, through `OVReqRecords::filled` and through
 * `platform::map`, and both results must agree. The option lists come from
 * `HLCreateRecordConfig::fromData`. The pay states come from the fixed list
 * `OVPayTypeModel::payTypes`.
 */
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVReqRecords.h"
#include "customers/HLCreateRecordConfig.h"
#include "customers/OVCustomerEditModel.h"
#include "customers/OVCustomerModel.h"
#include "customers/OVPayTypeModel.h"

#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

// `QJsonDocument::fromJson` returns a null document for text that does not parse, and `object()`
// then gives an empty object, so a mistyped literal reaches the code under test as `{}`.
QJsonObject parsed(const char *json) {
    return QJsonDocument::fromJson(json).object();
}

// A row may carry its own masked phone; the form masked from an 11-character phone wins, in whatever
// order the keys were written, and whichever way the record is filled.
TEST(OVCustomerModel, ThePhoneMaskedHereWinsOverTheRowsOwnMaskedForm) {
    // Each case gives the masked form expected after filling. A null `secret` means the field must
    // come out as a null `QString`, not an empty one.
    const struct {
        const char *name;
        const char *row;
        const char *secret;  // nullptr: absent
    } cases[] = {
        {"phone first", R"({"contacts_mobile": "13812345678", "contacts_mobile_secret": "13800000000"})",
         "138****5678"},
        {"masked form first",
         R"({"contacts_mobile_secret": "13800000000", "contacts_mobile": "13812345678"})", "138****5678"},
        {"a phone that cannot be masked keeps the row's form",
         R"({"contacts_mobile": "1381234567", "contacts_mobile_secret": "138****567"})", "138****567"},
        {"a null phone masks nothing", R"({"contacts_mobile": null})", nullptr},
        {"a number of eleven digits", R"({"contacts_mobile": 13812345678})", "138****5678"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QJsonObject row = parsed(c.row);
        // Both fill paths run over the same row, so a masking rule kept by only one of them fails
        // here.
        for (const OVCustomerModel &customer :
             {OVReqRecords::filled<OVCustomerModel>(row), platform::map<OVCustomerModel>(row)}) {
            if (c.secret) {
                EXPECT_EQ(customer.contacts_mobile_secret, QString::fromUtf8(c.secret));
            } else {
                EXPECT_TRUE(customer.contacts_mobile_secret.isNull());
            }
        }
    }
}

// Nulls read as absent: a row of nulls fills an empty record without a failure.
TEST(OVCustomerModel, ARowOfNullsFillsAnEmptyRecord) {
    // Every key is present and null, including the restart time, which must come out as 0 rather
    // than fail to convert.
    const QJsonObject row = parsed(R"({"id": null, "fair_id": null, "contacts_id": null, "ticket_num": null,
        "contacts_name": null, "contacts_mobile": null, "contacts_mobile_secret": null, "send_time": null,
        "fairtype_id": null, "ico_url": null, "ticket_address": null, "fair_str": null, "s_employee_dep": null,
        "pmbapp_restart_time": null})");
    // The null id and phones must stay null, but the name is only required to be empty.
    const OVCustomerModel customer = OVReqRecords::filled<OVCustomerModel>(row);
    EXPECT_TRUE(customer.mId.isNull());
    EXPECT_TRUE(customer.contacts_mobile().isNull());
    EXPECT_TRUE(customer.contacts_mobile_secret.isNull());
    EXPECT_TRUE(customer.contacts_name.isEmpty());
    EXPECT_EQ(customer.pmbappRestartTime, 0);

    // `new_field` is a key the edit model is not asked about, and its null must not stop the other
    // fields from filling.
    const OVCustomerEditModel details = OVReqRecords::filled<OVCustomerEditModel>(
        parsed(R"({"contacts_name": null, "sex": null, "plan_time": null, "new_field": null})"));
    EXPECT_TRUE(details.contacts_name.isEmpty());
    EXPECT_TRUE(details.sex.isEmpty());
    EXPECT_TRUE(details.plan_time.isEmpty());
}

TEST(HLCreateRecordConfig, MapsEachListInTheServersOrderWithCodesAsTexts) {
    // The input mixes numeric and text codes, an extra `sort` key, a bare string among the
    // options, a numeric `v`, and an `unknown` list. The expectations below show that the string
    // option is dropped, numbers become their decimal text, and the server's order is kept.
    const std::optional<HLCreateRecordConfig> config = HLCreateRecordConfig::fromData(parsed(R"({
        "ticket_source": [{"k": 2, "v": "网络票"}, {"k": "1", "v": "外联票", "sort": 9}],
        "ticket_owner_mark": [{"k": 3, "v": "三星"}],
        "member_state": [{"k": 0, "v": "非会员"}],
        "owner_age": [],
        "pro_state": [{"k": 1, "v": "未装修"}, "no option", {"k": 2, "v": 2}],
        "unknown": [{"k": 1, "v": "x"}]})"));
    ASSERT_TRUE(config.has_value());
    const auto pairs = [](const QList<HLCreateRecordConfigItem> &items) {
        QList<std::pair<QString, QString>> pairs;
        for (const HLCreateRecordConfigItem &item : items) pairs.append({item.key, item.value});
        return pairs;
    };
    using Pairs = QList<std::pair<QString, QString>>;
    EXPECT_EQ(pairs(config->ticketSourceList), (Pairs{{u"2"_s, u"网络票"_s}, {u"1"_s, u"外联票"_s}}));
    EXPECT_EQ(pairs(config->ticketOwnerMarkList), (Pairs{{u"3"_s, u"三星"_s}}));
    EXPECT_EQ(pairs(config->memberStateList), (Pairs{{u"0"_s, u"非会员"_s}}));
    EXPECT_TRUE(config->ownerAgeList.isEmpty());
    // `{"k": 2, "v": 2}` maps to the pair ("2", "2"), while the bare "no option" entry between the
    // two objects leaves no pair.
    EXPECT_EQ(pairs(config->proStateList), (Pairs{{u"1"_s, u"未装修"_s}, {u"2"_s, u"2"_s}}));

    // Only an object is accepted. Undefined, null, an array, and even a string holding the text
    // `{}` all give no config.
    for (const QJsonValue &data : {QJsonValue(QJsonValue::Undefined), QJsonValue(QJsonValue::Null),
                                   QJsonValue(QJsonArray{}), QJsonValue(u"{}"_s)})
        EXPECT_FALSE(HLCreateRecordConfig::fromData(data).has_value()) << data.type();
}

TEST(OVPayTypeModel, OffersTheFourPayStatesWithUnpaidFirst) {
    const QList<std::pair<QString, QString>> expected{{u"未支付"_s, u"0"_s},
                                                      {u"官网在线支付"_s, u"1"_s},
                                                      {u"线下红包转帐支付"_s, u"2"_s},
                                                      {u"换票"_s, u"3"_s}};
    // The order is part of the contract, so entries are compared by index: unpaid is "0" and comes
    // first, then "1" to "3".
    const QList<OVPayTypeModel> states = OVPayTypeModel::payTypes();
    ASSERT_EQ(states.size(), expected.size());
    for (qsizetype i = 0; i < states.size(); ++i) {
        EXPECT_EQ(states[i].name, expected[i].first);
        EXPECT_EQ(states[i].mId, expected[i].second);
    }
}

}  // namespace
