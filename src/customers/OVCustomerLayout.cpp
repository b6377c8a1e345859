/*
 * Works out the top bar's height from the device's model name, its system version and its window's
 * bottom safe-area inset.
 */
#include "customers/OVCustomerLayout.h"

#include "platform/device/DeviceInfo.h"
#include "platform/foundation/Json.h"

double OVCustomerLayout::topBarHeight() {
    const bool phone = platform::DeviceInfo::machine().startsWith(QLatin1StringView("iPhone"));
    const bool modern = platform::integerValue(platform::DeviceInfo::systemVersion()) >= 11;
    return phone && modern && platform::DeviceInfo::safeAreaInsets().bottom() > 0 ? 88 : 64;
}
