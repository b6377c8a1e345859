// Scanned text through the scan hub's routing, with the routes faked. The first byte picks the scan type
// (0 to 12: the hub's ten and some it hands back under); the rest is the text as the reader gives it.
// Every scan takes exactly one route, with the whole text, and never one its type does not take: a web
// address under any type, a "welfare:" code only under the welfare type, each gate, the gifts and the
// balance only under their own.
#include "tickets/HLBarScanRouter.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

enum class Taken {
    None,
    WebPage,
    NewCustomer,
    HomeownerGate,
    CardGate,
    ExhibitorGate,
    Gifts,
    TurnCash,
    Welfare,
    Ignored,
    HandBack
};

// The text's ASCII letters lowered: a scanner's "HTTP://" is a web address, and no other character
// lowers into the letters of a scheme.
bool startsWithAsciiFolded(const QByteArray &text, const char *prefix) {
    const QByteArray head = text.left(qsizetype(qstrlen(prefix)));
    return head.size() == qsizetype(qstrlen(prefix)) && head.toLower() == prefix;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) return 0;
    const qint64 code = data[0] % 13;
    const ScanType type = scanTypeFromCode(code);
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    const QString text = QString::fromUtf8(bytes);

    int calls = 0;
    Taken taken = Taken::None;
    const auto fake = [&](Taken route) {
        return [&, route](const QString &handed) {
            ++calls;
            taken = route;
            require(handed == text);
        };
    };
    HLBarScanRouter::Routes routes{
        .webPage = fake(Taken::WebPage),
        .newCustomerForm = fake(Taken::NewCustomer),
        .homeownerGate = fake(Taken::HomeownerGate),
        .cardGate = fake(Taken::CardGate),
        .exhibitorGate = fake(Taken::ExhibitorGate),
        .gifts = fake(Taken::Gifts),
        .turnCash = fake(Taken::TurnCash),
        .welfare = fake(Taken::Welfare),
        .ignore = fake(Taken::Ignored),
        .handBack = fake(Taken::HandBack),
    };
    HLBarScanRouter::route(routes, type, text);
    require(calls == 1);

    const bool web = startsWithAsciiFolded(bytes, "http://") || startsWithAsciiFolded(bytes, "https://");
    require((taken == Taken::WebPage) == web);
    if (web) return 0;
    switch (taken) {
        case Taken::NewCustomer:
            require(type == ScanType::NewCustomer);
            break;
        case Taken::HomeownerGate:
            require(type == ScanType::HomeownerGate);
            break;
        case Taken::CardGate:
            require(type == ScanType::CardGate);
            break;
        case Taken::ExhibitorGate:
            require(type == ScanType::ExhibitorGate);
            break;
        case Taken::Gifts:
            require(type == ScanType::Gifts || type == ScanType::SellerGifts);
            break;
        case Taken::TurnCash:
            require(type == ScanType::TurnCash);
            break;
        case Taken::Welfare:
            // Compared as written: the prefix in capitals is no welfare code.
            require(type == ScanType::Welfare && bytes.startsWith("welfare:"));
            break;
        case Taken::Ignored:
            require(type == ScanType::Welfare && !bytes.startsWith("welfare:"));
            break;
        case Taken::HandBack:
            // The hand-back type, the web page's own, and every number the hub does not know.
            require(code == scanTypeCode(ScanType::HandBack) || code >= scanTypeCode(ScanType::WebPage));
            break;
        default:
            require(false);
    }
    return 0;
}
