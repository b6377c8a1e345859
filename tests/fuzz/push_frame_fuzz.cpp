// Any text from the push server: read as exactly one kind, carrying only that kind's fields; a pushed
// message's text survives being framed again.
#include "platform/imclient/PushFrame.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const PushFrame::Inbound in = PushFrame::read(text);
    using Inbound = PushFrame::Inbound;
    switch (in.kind) {
        case Inbound::Unknown:
        case Inbound::SignedInElsewhere:
        case Inbound::SessionEnded:
            require(in.body.isEmpty() && in.loginCode == -1 && !in.requestFailed);
            break;
        case Inbound::LoginAnswer:
            require(in.body.isEmpty() && in.requestId == -1);
            break;
        case Inbound::PushedMessage: {
            require(in.loginCode == -1 && in.requestId == -1);
            // Texts with lone surrogates cannot travel as UTF-8 at all: only the others must come back whole.
            if (QString::fromUtf8(in.body.toUtf8()) == in.body) {
                const Inbound again = PushFrame::read(PushFrame::encode(
                    PushFrame::make(PushFrame::Message, {{QStringLiteral("body"), in.body}})));
                require(again.kind == Inbound::PushedMessage && again.body == in.body);
            }
            break;
        }
        case Inbound::RequestAnswer:
            require(in.requestId >= 0 && in.loginCode == -1);
            break;
        default:
            std::abort();
    }
    return 0;
}
