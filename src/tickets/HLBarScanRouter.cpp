#include "tickets/HLBarScanRouter.h"

using namespace Qt::StringLiterals;

bool HLBarScanRouter::isWebAddress(const QString &text) {
    const QString lower = text.toLower();
    return lower.startsWith(u"http://"_s) || lower.startsWith(u"https://"_s);
}

// Case matters: only the welfare vouchers' own prefix is looked up.
bool HLBarScanRouter::isWelfareCode(const QString &text) {
    return text.startsWith(u"welfare:"_s);
}

// Every type has its case, so the compiler names a new type that was given no route.
void HLBarScanRouter::route(const Routes &routes, ScanType scanType, const QString &text) {
    if (isWebAddress(text)) return routes.webPage(text);
    switch (scanType) {
        case ScanType::NewCustomer:
            return routes.newCustomerForm(text);
        case ScanType::HomeownerGate:
            return routes.homeownerGate(text);
        case ScanType::CardGate:
            return routes.cardGate(text);
        case ScanType::ExhibitorGate:
            return routes.exhibitorGate(text);
        case ScanType::Gifts:
        case ScanType::SellerGifts:
            return routes.gifts(text);
        case ScanType::TurnCash:
            return routes.turnCash(text);
        case ScanType::Welfare:
            return isWelfareCode(text) ? routes.welfare(text) : routes.ignore(text);
        case ScanType::HandBack:
        case ScanType::WebPage:
            return routes.handBack(text);
    }
}
