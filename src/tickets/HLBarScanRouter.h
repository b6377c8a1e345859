#pragma once

#include "tickets/ScanType.h"

#include <QString>
#include <concepts>
#include <functional>

// What a code the scan hub read does under each scan type. The hub fills the routes with its own methods;
// the choice stays apart from the screen so that it can be tried on its own.
class HLBarScanRouter {
public:
    // A route has no empty state: a Routes that leaves one out does not compile.
    class Route {
    public:
        template <typename Block>
        requires std::invocable<Block &, const QString &> Route(Block block) : block_(std::move(block)) {}
        void operator()(const QString &text) const { block_(text); }

    private:
        std::function<void(const QString &text)> block_;
    };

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
    static void route(const Routes &routes, ScanType scanType, const QString &text);
    static bool isWebAddress(const QString &text);
    static bool isWelfareCode(const QString &text);
};
