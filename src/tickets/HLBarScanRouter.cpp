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

void HLBarScanRouter::route(const Routes &routes, qint64 scanType, const QString &text) {
    if (isWebAddress(text)) return routes.webPage(text);
    switch (scanType) {
        case NewCustomer:
            return routes.newCustomerForm(text);
        case HomeownerGate:
            return routes.homeownerGate(text);
        case CardGate:
            return routes.cardGate(text);
        case ExhibitorGate:
            return routes.exhibitorGate(text);
        case Gifts:
        case SellerGifts:
            return routes.gifts(text);
        case TurnCash:
            return routes.turnCash(text);
        case Welfare:
            return isWelfareCode(text) ? routes.welfare(text) : routes.ignore(text);
        default:
            return routes.handBack(text);
    }
}
