// Any reply bytes: the parser answers exactly once with a known state and never crashes.
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseParser.h"

#include <cstdint>
#include <cstdlib>

// Feeds the raw bytes to the reply parser and checks its single callback.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // The static initialiser installs the sign-in-ended handler only once per process, before the
    // first parse.
    static const bool handlerSet = [] {
        OVBaseParser::setSignInEndedHandler([](const QString &title) { (void)title.size(); });
        return true;
    }();
    (void)handlerSet;

    // Counted by reference in the callback; more or fewer than one callback aborts.
    int calls = 0;
    OVBaseParser::parserUtilityWithData(
        QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)),
        [&calls](int state, int code, const QJsonValue &reply, const QString &message) {
            ++calls;
            // Relies on every known state lying numerically between StateSuccess and
            // StateSignInEnded.
            if (state < OVBaseParser::StateSuccess || state > OVBaseParser::StateSignInEnded) std::abort();
            if (state == OVBaseParser::StateSuccess && (code != 0 || !reply.isObject())) std::abort();
            // Sign-in-ended is accepted only with one of these four codes.
            if (state == OVBaseParser::StateSignInEnded && code != 1005 && code != 1007 && code != 1011 &&
                code != 1012)
                std::abort();
            (void)message.size();
        });
    if (calls != 1) std::abort();
    return 0;
}
