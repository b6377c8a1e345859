#pragma once

#include "platform/ui/TableView.h"
#include "support/AppFixture.h"
#include "support/FakeOrganiserServer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <map>

namespace customertest {

// Screens pushed over a plain opener, against the fake organiser server.
class CustomerScreenFixture : public orvotest::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        opener = show(new platform::ViewController);
    }

    template <typename Screen>
    Screen *push(Screen *screen) {
        navigation().pushViewController(screen, false);
        settle(1);
        return screen;
    }

    // Answers each page of the method by its "current"; a page not listed is a transport failure.
    void servePages(const QString &method, std::map<QString, orvotest::FakeReply> pages) {
        server.handle(method, [pages](const orvotest::RecordedRequest &request) {
            const auto found = pages.find(request.params.value(QStringLiteral("current")));
            return found == pages.end() ? orvotest::FakeReply::dropped() : found->second;
        });
    }

    // One parameter of every request of the method, in order.
    QStringList sent(const QString &method, const QString &key) const {
        QStringList values;
        for (const auto &request : server.requests())
            if (request.method == method) values.append(request.params.value(key));
        return values;
    }

    // The person drags the list up past its last row and lets go.
    void pullUp(platform::TableView *table) {
        table->setContentOffset(table->maximumContentOffset());
        ui.flush();
        const QPointF bottom = table->mapTo(window.get(), QPointF(100, table->height() - 20));
        ui.swipe(bottom, bottom - QPointF(0, 250));
        ui.flush();
    }

    static orvotest::FakeReply rows(const QJsonArray &list) {
        return orvotest::FakeReply::json(orvotest::ok(QJsonObject{{"rows", list}}));
    }

    orvotest::FakeOrganiserServer server;
    platform::ViewController *opener = nullptr;
};

}  // namespace customertest
