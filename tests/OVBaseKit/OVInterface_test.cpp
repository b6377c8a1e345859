// The server's addresses and their environment overrides.
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVInterface.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// nullptr leaves the variable unset; domain and orderBooksList are the addresses expected under
// that setting.
struct AddressCase {
    const char *apiBase;   // ORVO_API_BASE, nullptr: unset
    const char *siteRoot;  // ORVO_SITE_ROOT, nullptr: unset
    QString domain, orderBooksList;
};

TEST(OVInterface, AddressesFollowTheSettings) {
    const AddressCase cases[] = {
        {nullptr, nullptr, u"https://erp.harlo.example/ovapi/"_s,
         u"https://erp.harlo.example/get_order/look_order"_s},
        {"https://127.0.0.1:8443/ovapi/", "https://127.0.0.1:8443", u"https://127.0.0.1:8443/ovapi/"_s,
         u"https://127.0.0.1:8443/get_order/look_order"_s},
        {"https://h.test/ovapi", "https://h.test/", u"https://h.test/ovapi/"_s,
         u"https://h.test/get_order/look_order"_s},
    };
    // The interface is shared by all tests, so the variables are restored and initDomain runs
    // again to keep the addresses from leaking; a saved empty value is restored as unset.
    const QByteArray savedBase = qgetenv("ORVO_API_BASE"), savedRoot = qgetenv("ORVO_SITE_ROOT");
    OVInterface &interface = OVInterface::sharedInterface();
    for (const AddressCase &c : cases) {
        SCOPED_TRACE(c.domain.toStdString());
        c.apiBase ? qputenv("ORVO_API_BASE", c.apiBase) : qunsetenv("ORVO_API_BASE");
        c.siteRoot ? qputenv("ORVO_SITE_ROOT", c.siteRoot) : qunsetenv("ORVO_SITE_ROOT");
        interface.initDomain();
        EXPECT_EQ(interface.commonDomain(), c.domain);
        EXPECT_EQ(interface.send_login_smscode(), c.domain + u"send_login_smscode"_s);
        EXPECT_EQ(interface.login(), c.domain + u"login"_s);
        EXPECT_EQ(interface.login_out(), c.domain + u"login_out"_s);
        EXPECT_EQ(interface.orderBooksList(), c.orderBooksList);
        EXPECT_TRUE(interface.sendOrderBooks().endsWith(u"/get_order/grant_order"_s));
        EXPECT_FALSE(interface.sendOrderBooks().contains(u"/ovapi/"_s));
        EXPECT_FALSE(interface.orderBooksList().contains(u"/ovapi/"_s));
    }
    savedBase.isEmpty() ? qunsetenv("ORVO_API_BASE") : qputenv("ORVO_API_BASE", savedBase);
    savedRoot.isEmpty() ? qunsetenv("ORVO_SITE_ROOT") : qputenv("ORVO_SITE_ROOT", savedRoot);
    interface.initDomain();
}

}  // namespace
