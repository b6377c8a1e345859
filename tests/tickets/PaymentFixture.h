#pragma once

#include "OVBaseKit/OVBaseNetWork/OVReqUti/PXNetWorking.h"
#include "account/GeneralProperty.h"
#include "account/OVUser.h"
#include "support/AppFixture.h"
#include "support/FakeOrganiserServer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

namespace tickettest {

// The payment and sale screens pushed over a plain root, signed in as a staff member, against the fake
// organiser server.
class PaymentFixture : public orvotest::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        savedAccount_ = orvoUser()->account;
        orvoUser()->account = QStringLiteral("10001");
        root = show(new platform::ViewController);
    }
    void TearDown() override {
        orvoUser()->account = savedAccount_;
        AppFixture::TearDown();
    }

    template <typename Screen>
    Screen *push(Screen *screen) {
        navigation().pushViewController(screen, false);
        ui.flush();
        return screen;
    }

    // Every request made so far has been answered and its answer has reached the screens.
    void waitForReplies() {
        ASSERT_TRUE(waitFor([] { return PXNetWorking::allTasks().isEmpty(); }));
    }
    // The server has received `count` requests of the method, and they are answered.
    void waitForRequests(const QString &method, int count) {
        ASSERT_TRUE(waitFor([&] { return server.count(method) >= count; })) << method.toStdString();
        ASSERT_NO_FATAL_FAILURE(waitForReplies());
    }
    // The values of one parameter over every request of the method, in order.
    QStringList sent(const QString &method, const QString &param) const {
        QStringList values;
        for (const orvotest::RecordedRequest &request : server.requests())
            if (request.method == method) values.append(request.params.value(param));
        return values;
    }

    orvotest::FakeOrganiserServer server;
    platform::ViewController *root = nullptr;

private:
    QString savedAccount_;
};

}  // namespace tickettest
