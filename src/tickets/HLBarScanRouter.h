#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

// What a code the scan hub read does under each scan type. The hub fills the routes with its own methods;
// the choice stays apart from the screen so that it can be tried on its own.
class HLBarScanRouter {
public:
    // The scan types the hub has routes for; any other type hands the text back to its opener.
    enum ScanType : qint64 {
        NewCustomer = 1,
        HomeownerGate = 2,
        CardGate = 3,
        ExhibitorGate = 4,
        Gifts = 5,
        TurnCash = 6,
        SellerGifts = 7,
        Welfare = 8,
    };

    using Route = std::function<void(const QString &text)>;
    struct Routes {
        Route webPage;  // an http or https address, under every type
        Route newCustomerForm;
        Route homeownerGate;
        Route cardGate;
        Route exhibitorGate;
        Route gifts;  // the gift and the exhibitor-gift types
        Route turnCash;
        Route welfare;  // a "welfare:" code under the welfare type
        Route ignore;   // any other code under the welfare type
        Route handBack;
    };

    // Calls exactly one route with the whole text.
    static void route(const Routes &routes, qint64 scanType, const QString &text);
    static bool isWebAddress(const QString &text);
    static bool isWelfareCode(const QString &text);
};
