/*
 * Test helpers for the redemption lists. Builders turn hand-written JSON into the same order, gift
 * and ticket records the screen maps from replies. LogCapture collects everything the app logs
 * while it exists. RedeemFixture puts a RedeemHostScreen in the app window and answers its commit
 * calls through the fake organiser server. Tests call showList to bring a list on screen, drained
 * to wait for its requests, and group to read its groups.
 */
#pragma once

#include "RedeemHostScreen.h"

#include "gifts/HLRedeemGroupItem.h"
#include "gifts/HLRedeemListController.h"
#include "gifts/HLRedeemTicketItem.h"
#include "platform/foundation/Records.h"
#include "support/AppFixture.h"
#include "support/FakeOrganiserServer.h"

#include "platform/foundation/Logger.h"

#include <spdlog/sinks/ostream_sink.h>
#include <QJsonArray>
#include <QJsonObject>
#include <memory>
#include <sstream>

namespace redeemtest {

// Full method names of the three commit calls; SetUp answers each with an ok() reply.
inline const QString kExchange = QStringLiteral("harlo.erp.apporderprize.order_gifts_exchange");
inline const QString kRefund = QStringLiteral("harlo.erp.apporderprize.order_gifts_refund");
inline const QString kAnnounce = QStringLiteral("harlo.erp.apporderprize.set_order_announce_award");

// Records made the way the screen makes them: mapped from a reply's data.
inline HLRedeemOrderRef order(const QString &number, const QString &brand = QStringLiteral("欧派橱柜"),
                              const QJsonObject &extra = {}) {
    // The extra keys are inserted after the defaults, so they replace them: order("1", brand,
    // {{"brand_id", "7"}}) gives brand_id "7".
    QJsonObject json{{"order_num", number}, {"brand_name", brand}, {"brand_id", "31"}};
    for (auto it = extra.begin(); it != extra.end(); ++it) json.insert(it.key(), it.value());
    return std::make_shared<HLRedeemOrderItem>(platform::map<HLRedeemOrderItem>(json));
}

inline QJsonObject giftJson(const QString &code, const QString &name = QStringLiteral("电饭煲")) {
    // The counts are strings, as in a reply.
    return {{"bar_code", code}, {"gift_name", name}, {"useable_num", "8"}, {"get", "2"}, {"refund", "1"}};
}

inline HLRedeemGiftRef gift(const QString &code, const QString &name = QStringLiteral("电饭煲")) {
    return std::make_shared<HLRedeemGiftItem>(platform::map<HLRedeemGiftItem>(giftJson(code, name)));
}

// Without an argument, gifts_delivery is an empty array, which means nothing delivered yet.
inline HLRedeemTicketItem ticket(const QJsonArray &delivered = {}) {
    return platform::map<HLRedeemTicketItem>(QJsonObject{{"fair_id", "12"},
                                                         {"ticket_num", "T20240501"},
                                                         {"contact_name", "王先生"},
                                                         {"contact_mobile", "13800138000"},
                                                         {"gifts_delivery", delivered}});
}

// Every line the app logs while it lives, at every level.
class LogCapture {
public:
    // level_ saves the logger's level before it is raised to trace, so the destructor can restore
    // it; lines_ is declared before sink_, so the stream exists before the sink writes to it.
    LogCapture()
        : sink_(std::make_shared<spdlog::sinks::ostream_sink_mt>(lines_)), level_(logger()->level()) {
        logger()->set_level(spdlog::level::trace);
        logger()->sinks().push_back(sink_);
    }
    ~LogCapture() {
        // Removes the last sink, which is only this capture's sink if captures end in the reverse
        // order of their creation.
        logger()->sinks().pop_back();
        logger()->set_level(level_);
    }
    // All lines logged since construction, formatted by the sink.
    std::string text() const { return lines_.str(); }

private:
    static std::shared_ptr<spdlog::logger> logger() { return platform::log::logger(); }
    std::ostringstream lines_;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink_;
    spdlog::level::level_enum level_;
};

// The host with its lists as the root of the app's window, talking to the fake organiser server; every
// commit method answers code 0 until a test says otherwise.
class RedeemFixture : public orvotest::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // Registers the ok replies before the host exists, so no commit request can arrive
        // unanswered.
        for (const QString &method : {kExchange, kRefund, kAnnounce}) server.reply(method, orvotest::ok());
        host = show(new RedeemHostScreen());
        // Lets half a second run before the test starts.
        settle(0.5);
    }

    HLRedeemListController *showList(quint64 type) {
        HLRedeemListController *list = host->showList(type);
        // Flushes the UI so that work queued by showing the list runs before the test looks at it.
        ui.flush();
        return list;
    }
    // Lets every request in flight arrive at the server: false if fewer than `expected` arrive.
    [[nodiscard]] bool drained(int expected) {
        // Counts requests of every method, so expected is a running total across the test.
        return waitFor([&] { return server.requests().size() >= expected; });
    }
    static HLRedeemGroupRef group(HLRedeemListController *list, quint64 type) {
        // Returns the first group of that type, or nullptr when the list has none.
        for (const HLRedeemGroupRef &g : list->dataList)
            if (g->groupType == type) return g;
        return nullptr;
    }

    orvotest::FakeOrganiserServer server;
    RedeemHostScreen *host = nullptr;
};

}  // namespace redeemtest
