#pragma once

#include "GiftHostScreen.h"

#include "gifts/OVGiftItem.h"
#include "platform/foundation/Records.h"
#include "support/AppFixture.h"
#include "support/FakeOrganiserServer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <optional>

namespace gifttest {

// One gift as a look-up reply sends it; a missing status leaves the key out.
inline QJsonObject giftJson(int prizeId, const QString &name, std::optional<int> status,
                            const QString &getTime = {},
                            const QString &endTime = QStringLiteral("2024-10-20")) {
    QJsonObject gift{{"prizes_id", prizeId},
                     {"fair_id", 88},
                     {"gifts_id", prizeId % 100},
                     {"gifts_name", name},
                     {"gifts_num", 1},
                     {"gifts_img", ""},
                     {"source_title", "预约到场礼"},
                     {"status_name", "服务端名称"},
                     {"start_time", "2024-10-12"},
                     {"end_time", endTime},
                     {"get_time", getTime}};
    if (status) gift.insert("status", *status);
    return gift;
}

inline OVGiftItem gift(std::optional<int> status, const QString &getTime = {},
                       const QString &name = QStringLiteral("空气炸锅")) {
    return platform::map<OVGiftItem>(giftJson(501, name, status, getTime));
}

// The scan hub's stand-in as the root of the app's window, talking to the fake organiser server.
class GiftFixture : public orvotest::AppFixture {
protected:
    GiftHostScreen *showHost(bool saleGifts = false) {
        host = show(new GiftHostScreen(saleGifts));
        settle(0.5);
        return host;
    }

    orvotest::FakeOrganiserServer server;
    GiftHostScreen *host = nullptr;
};

}  // namespace gifttest
