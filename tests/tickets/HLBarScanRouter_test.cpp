// The route a read text takes under each number an opener may set: every known type has its own route,
// any other number hands the text back, and a web address wins over every type.
#include "tickets/HLBarScanRouter.h"

#include <gtest/gtest.h>
#include <QStringList>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Routes that only record which of them ran.
HLBarScanRouter::Routes recordingRoutes(QStringList &taken) {
    auto record = [&taken](const char *name) {
        return [&taken, name](const QString &) { taken.append(QString::fromLatin1(name)); };
    };
    return {
        .webPage = record("webPage"),
        .newCustomerForm = record("newCustomerForm"),
        .homeownerGate = record("homeownerGate"),
        .cardGate = record("cardGate"),
        .exhibitorGate = record("exhibitorGate"),
        .gifts = record("gifts"),
        .turnCash = record("turnCash"),
        .welfare = record("welfare"),
        .ignore = record("ignore"),
        .handBack = record("handBack"),
    };
}

struct RouteCase {
    qint64 code;
    QString text;
    QString route;
};

TEST(HLBarScanRouter, EachNumberTakesItsOneRoute) {
    const QString ticket = u"T2026-0001"_s;
    const RouteCase cases[] = {
        {scanTypeCode(ScanType::HandBack), ticket, u"handBack"_s},
        {scanTypeCode(ScanType::NewCustomer), ticket, u"newCustomerForm"_s},
        {scanTypeCode(ScanType::HomeownerGate), ticket, u"homeownerGate"_s},
        {scanTypeCode(ScanType::CardGate), ticket, u"cardGate"_s},
        {scanTypeCode(ScanType::ExhibitorGate), ticket, u"exhibitorGate"_s},
        {scanTypeCode(ScanType::Gifts), ticket, u"gifts"_s},
        {scanTypeCode(ScanType::TurnCash), ticket, u"turnCash"_s},
        {scanTypeCode(ScanType::SellerGifts), ticket, u"gifts"_s},
        {scanTypeCode(ScanType::Welfare), ticket, u"ignore"_s},
        {scanTypeCode(ScanType::Welfare), u"welfare:20261214001"_s, u"welfare"_s},
        {scanTypeCode(ScanType::Welfare), u"WELFARE:20261214001"_s, u"ignore"_s},
        {scanTypeCode(ScanType::WebPage), ticket, u"handBack"_s},
        // Numbers just outside the known ones, and far outside.
        {scanTypeCode(ScanType::HandBack) - 1, ticket, u"handBack"_s},
        {scanTypeCode(ScanType::WebPage) + 1, ticket, u"handBack"_s},
        {std::numeric_limits<qint64>::min(), ticket, u"handBack"_s},
        {std::numeric_limits<qint64>::max(), ticket, u"handBack"_s},
        // A web address under any number, its scheme in any case.
        {scanTypeCode(ScanType::HomeownerGate), u"HTTPS://fair.example.cn/a"_s, u"webPage"_s},
        {scanTypeCode(ScanType::WebPage), u"http://fair.example.cn/a"_s, u"webPage"_s},
        {scanTypeCode(ScanType::WebPage) + 1, u"Http://fair.example.cn/a"_s, u"webPage"_s},
    };
    for (const RouteCase &c : cases) {
        SCOPED_TRACE(u"%1 %2"_s.arg(c.code).arg(c.text).toStdString());
        QStringList taken;
        HLBarScanRouter::route(recordingRoutes(taken), scanTypeFromCode(c.code), c.text);
        EXPECT_EQ(taken, QStringList{c.route});
    }
}

}  // namespace
