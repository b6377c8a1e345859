// Any map-service reply: a failure yields nothing at all; a success names a current place exactly when it
// lists places.
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVMapReply.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray reply(reinterpret_cast<const char *>(data), qsizetype(size));
    const QGeoCoordinate here(31.2304, 121.4737);
    if (const auto found = OVMapReply::surroundings(reply, here)) {
        require(found->current.has_value() == !found->places.isEmpty());
        // The current place is the reply's formatted address at our coordinate, or else the first place
        // listed.
        if (found->current && found->current->coordinate != here)
            require(found->current->name == found->places.first().name &&
                    found->current->address == found->places.first().address);
    }
    if (const auto places = OVMapReply::searchResults(reply)) (void)places->size();
    (void)OVMapReply::failureMessage(reply).size();
    return 0;
}
