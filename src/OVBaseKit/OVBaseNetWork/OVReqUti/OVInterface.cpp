#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVInterface.h"

#include "platform/foundation/Setting.h"

namespace {

// The organiser's server: the API lives under /ovapi/, the web pages under the site root.
constexpr char kApiAddress[] = "https://erp.harlo.example/ovapi/";
constexpr char kSiteRoot[] = "https://erp.harlo.example";

}  // namespace

OVInterface::OVInterface() {
    initDomain();
}

OVInterface &OVInterface::sharedInterface() {
    static OVInterface instance;
    return instance;
}

void OVInterface::initDomain() {
    domain = platform::setting("ORVO_API_BASE", kApiAddress);
    // Names are appended to the API address, so it is a directory.
    if (!domain.endsWith(u'/')) domain += u'/';
    siteRoot = platform::setting("ORVO_SITE_ROOT", kSiteRoot);
    while (siteRoot.endsWith(u'/')) siteRoot.chop(1);
}

QString OVInterface::commonDomain() const {
    return domain;
}

QString OVInterface::send_login_smscode() const {
    return domain + QLatin1String("send_login_smscode");
}

QString OVInterface::login() const {
    return domain + QLatin1String("login");
}

QString OVInterface::login_out() const {
    return domain + QLatin1String("login_out");
}

QString OVInterface::orderBooksList() const {
    return siteRoot + QLatin1String("/get_order/look_order");
}

QString OVInterface::sendOrderBooks() const {
    return siteRoot + QLatin1String("/get_order/grant_order");
}
