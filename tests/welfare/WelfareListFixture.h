#pragma once

#include "platform/ui/TableView.h"
#include "support/AppFixture.h"
#include "support/FakeOrganiserServer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMutex>
#include <QPointer>
#include <map>

namespace welfaretest {

// A list screen pushed over a plain root, against the fake organiser server whose replies a test
// scripts per page.
class WelfareListFixture : public orvotest::AppFixture {
protected:
    using Page = std::function<orvotest::FakeReply(const orvotest::RecordedRequest &)>;

    void SetUp() override {
        AppFixture::SetUp();
        root = show(new platform::ViewController);
    }

    template <typename Screen>
    Screen *push(Screen *screen) {
        navigation().pushViewController(screen, false);
        settle(1);
        return screen;
    }

    // Waits until the server has received `count` requests of the method and the screen has the answer.
    void waitForRequests(const QString &method, int count) {
        ASSERT_TRUE(waitFor([&] { return server.count(method) >= count; })) << method.toStdString();
    }

    // Answers each page of the method from `pages` by its "current"; a missing page is a transport failure.
    void servePages(const QString &method, std::map<QString, orvotest::FakeReply> pages) {
        server.handle(method, [pages](const orvotest::RecordedRequest &request) {
            const auto found = pages.find(request.params.value(QStringLiteral("current")));
            return found == pages.end() ? orvotest::FakeReply::dropped() : found->second;
        });
    }

    // The person flicks to the last row.
    void scrollToEnd(platform::TableView *table) {
        table->setContentOffset(table->maximumContentOffset());
        ui.flush();
    }

    // The "current" page of every request of the method, in order.
    QStringList pagesAsked(const QString &method) const {
        QStringList pages;
        for (const auto &request : server.requests())
            if (request.method == method) pages.append(request.params.value(QStringLiteral("current")));
        return pages;
    }

    static orvotest::FakeReply rows(const QJsonArray &rows, bool underList) {
        return orvotest::FakeReply::json(
            orvotest::ok(underList ? QJsonValue(QJsonObject{{"list", rows}}) : QJsonValue(rows)));
    }

    orvotest::FakeOrganiserServer server;
    platform::ViewController *root = nullptr;
};

}  // namespace welfaretest
