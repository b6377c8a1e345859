/*
 * Checks how a gate-check reply becomes an OVCheckTicketResultModel: check() scripts the fake
 * server's kTicketsReview answer, calls ticketsReviewReqForTicketNumber, waits for its callback,
 * and returns the success flag, the reply code and the record. The tests expect every ticket field
 * as text, whatever its JSON type. The history must come from data and hold only its objects, and
 * it must be empty when the key is missing or is not an array. A last test checks the fixed list
 * of ticket-count options.
 */
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+GateCheck.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVReqMethods.h"
#include "support/ClockFixture.h"
#include "support/EventLoop.h"
#include "support/FakeOrganiserServer.h"
#include "tickets/OVCheckTicketCountModel.h"

#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace {

// A gate-check reply as the server writes it: every field of the ticket, numbers where the record keeps
// texts, and keys the record does not know.
const char kTicketInfo[] = R"({
    "ticket_num": "SH20241012001", "contacts_mobile": 13812345678, "contacts_name": "李娜",
    "contacts_state": 1002, "fair_name": "2024上海秋季家博会", "ticket_price": 30, "fairtype_id": 1,
    "ticket_type": "1", "ticket_name": "购物票", "gift_num": 2, "gift_name_str": "空气炸锅;乳胶枕一对",
    "ticket_state": "0", "ticket_state_note": "已检票", "refund_deposit": "04", "refund_deposit_note": "押金可退",
    "seat_no": "A12", "id": 9001, "history_list": "not here"})";

// Three entries: a full object with an extra key, a text that is no object, and an object whose
// numbers arrive as texts; two records are expected.
const char kHistory[] = R"([
    {"id": 11, "fair_id": 88, "ticket_num": "SH20241012001", "c_time": 1728702000, "source": 10,
     "update_uid": 10001, "contacts_id": 5521, "refund_deposit": 1, "refund_deposit_note": "已退押金",
     "operator": "ignored"},
    "no object",
    {"id": "12", "c_time": "1728705600"}])";

class TicketCheckRecords : public orvotest::ClockFixture {
protected:
    // What the callback reported; it stays at failure with no record if the callback never runs.
    struct Outcome {
        bool success = false;
        int code = 0;
        std::shared_ptr<OVCheckTicketResultModel> result;
    };

    Outcome check(int code, const QJsonObject &data) {
        // The code is sent as a text and comes back through the callback as an int.
        server.reply(OVReqMethod::kTicketsReview,
                     {{u"code"_s, QString::number(code)}, {u"msg"_s, u"检票结果"_s}, {u"data"_s, data}});
        Outcome outcome;
        bool called = false;
        OVBaseReq::ticketsReviewReqForTicketNumber(
            u"SH20241012001"_s, std::nullopt, {}, {}, false,
            [&](bool success, int replyCode, const std::shared_ptr<OVCheckTicketResultModel> &result,
                const QString &) {
                called = true;
                outcome = {success, replyCode, result};
            });
        // The callback comes later from the event loop, so the outcome is returned only once it
        // has run or the wait has failed.
        EXPECT_TRUE(orvotest::waitUntil([&] { return called; }));
        return outcome;
    }

    orvotest::FakeOrganiserServer server;
};

// A passed check and the refund question (97) both bring the whole record; only the flag differs.
TEST_F(TicketCheckRecords, APassAndTheRefundQuestionBothBringTheWholeRecordAndHistory) {
    const QJsonObject data{{u"ticket_info"_s, QJsonDocument::fromJson(kTicketInfo).object()},
                           {u"history_list"_s, QJsonDocument::fromJson(kHistory).array()}};
    // Code 0 passes and 97 reports failure, yet both must carry the same full record.
    for (const auto &[code, success] : {std::pair{0, true}, std::pair{97, false}}) {
        SCOPED_TRACE(code);
        const Outcome outcome = check(code, data);
        EXPECT_EQ(outcome.success, success);
        EXPECT_EQ(outcome.code, code);
        ASSERT_NE(outcome.result, nullptr);
        const OVCheckTicketResultModel &r = *outcome.result;
        EXPECT_EQ(r.ticket_num, u"SH20241012001"_s);
        // Number fields arrive as texts: 13812345678 becomes "13812345678".
        EXPECT_EQ(r.contacts_mobile, u"13812345678"_s);
        EXPECT_EQ(r.contacts_name, u"李娜"_s);
        EXPECT_EQ(r.contacts_state, u"1002"_s);
        EXPECT_EQ(r.fair_name, u"2024上海秋季家博会"_s);
        EXPECT_EQ(r.ticket_price, u"30"_s);
        EXPECT_EQ(r.fairtype_id, u"1"_s);
        EXPECT_EQ(r.ticket_type, u"1"_s);
        EXPECT_EQ(r.ticket_name, u"购物票"_s);
        EXPECT_EQ(r.gift_num, u"2"_s);
        EXPECT_EQ(r.gift_name_str, u"空气炸锅;乳胶枕一对"_s);
        EXPECT_EQ(r.ticket_state, u"0"_s);
        EXPECT_EQ(r.ticket_state_note, u"已检票"_s);
        EXPECT_EQ(r.refund_deposit, u"04"_s) << "a code stays the text it came as";
        EXPECT_EQ(r.refund_deposit_note, u"押金可退"_s);

        // The history comes from "data", never from a key of the ticket itself; non-objects are skipped.
        ASSERT_EQ(r.history_list.size(), 2);
        const OVCheckTicketHistoryModel &first = r.history_list[0];
        EXPECT_EQ(first.mId, u"11"_s);
        EXPECT_EQ(first.fair_id, u"88"_s);
        EXPECT_EQ(first.ticket_num, u"SH20241012001"_s);
        EXPECT_EQ(first.c_time, u"1728702000"_s);
        EXPECT_EQ(first.source, u"10"_s);
        EXPECT_EQ(first.update_uid, u"10001"_s);
        EXPECT_EQ(first.contacts_id, u"5521"_s);
        EXPECT_EQ(first.refund_deposit, u"1"_s);
        EXPECT_EQ(first.refund_deposit_note, u"已退押金"_s);
        // Texts in the second entry are kept as they are; its absent fields are not checked.
        EXPECT_EQ(r.history_list[1].mId, u"12"_s);
        EXPECT_EQ(r.history_list[1].c_time, u"1728705600"_s);
    }
}

TEST_F(TicketCheckRecords, AHistoryThatIsMissingOrNoArrayIsEmpty) {
    const QJsonObject ticket{{u"ticket_num"_s, u"T1"_s}};
    const struct {
        const char *name;
        QJsonValue history;
    } cases[] = {
        {"missing", QJsonValue(QJsonValue::Undefined)},
        {"null", QJsonValue(QJsonValue::Null)},
        {"an object", QJsonObject{{u"id"_s, 11}}},
        {"a text", u"[]"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject data{{u"ticket_info"_s, ticket}};
        // The missing case leaves the key out of data altogether rather than inserting an
        // undefined value.
        if (!c.history.isUndefined()) data.insert(u"history_list"_s, c.history);
        const Outcome outcome = check(0, data);
        ASSERT_NE(outcome.result, nullptr);
        EXPECT_EQ(outcome.result->ticket_num, u"T1"_s);
        // None of the four cases yields an entry, and the ticket itself is still read.
        EXPECT_TRUE(outcome.result->history_list.isEmpty());
    }
}

TEST(OVCheckTicketCountModel, OffersTheFourCountsWithOneTicketFirst) {
    const QList<std::pair<QString, QString>> expected{
        {u"一票"_s, u"1"_s}, {u"两票"_s, u"2"_s}, {u"三票"_s, u"3"_s}, {u"多票"_s, u"9"_s}};
    const QList<OVCheckTicketCountModel> counts = OVCheckTicketCountModel::countOptions();
    ASSERT_EQ(counts.size(), expected.size());
    for (qsizetype i = 0; i < counts.size(); ++i) {
        EXPECT_EQ(counts[i].mCount, expected[i].first);
        EXPECT_EQ(counts[i].mId, expected[i].second);
    }
}

}  // namespace
