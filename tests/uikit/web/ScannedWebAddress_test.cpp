/*
 * Checks that a web address read by the ticket scanner opens a web screen with its text kept
 * exactly as scanned, and that a page on localhost, not the fixture's default host, gets neither
 * the session id nor a request sent in the user's name through the page bridge. The test opens the
 * scanner and feeds it a scan. It waits for the web screen and asks the bridge twice. It then uses
 * the marker call to know that the two unanswered calls are final.
 */
#include "WebScreenFixture.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVReqMethods.h"
#include "support/SentRequests.h"
#include "tickets/HLBarScanController.h"

using namespace Qt::StringLiterals;

namespace {

class ScannedWebAddress : public orvotest::WebScreenFixture {
protected:
    // Sets the scan type before pushing the scanner, then lets the UI settle so the scanner is
    // showing before a scan is fed.
    HLBarScanController *openScanner(ScanType type) {
        auto *hub = new HLBarScanController;
        hub->codeScanFromType = scanTypeCode(type);
        navigation().pushViewController(hub, true);
        settle(1);
        return hub;
    }
};

// A code can carry any address: the page opens, but one on another host learns nothing of the signed-in
// staff member and can send nothing in their name.
TEST_F(ScannedWebAddress, OpensUnchangedAndAForeignHostGetsNoSessionOrSignedCall) {
    server.reply(u"harlo.erp.order.look_order"_s, orvotest::ok());
    HLBarScanController *hub = openScanner(ScanType::HomeownerGate);
    // Upper-casing the scheme makes the text differ from the address's usual form, so the url()
    // check below shows the screen keeps the scanned text unchanged.
    const QString address = bridgePage(u"localhost"_s).toString().replace(u"https://"_s, u"HTTPS://"_s);

    ASSERT_TRUE(ui.scan(address));
    ASSERT_TRUE(waitFor([&] { return top<HLWebViewController>() != nullptr; }));
    HLWebViewController *web = top<HLWebViewController>();
    EXPECT_EQ(web->url(), address);
    EXPECT_TRUE(hub->enalbeScanRusultForDelay) << "blocked until the scanner shows again";
    ASSERT_TRUE(orvotest::waitForScript(web->webView(), u"window.pageReady === true"_s));

    ask(web, u"sid"_s, u"hlFetchSession"_s);
    ask(web, u"r"_s, u"hlSendRequest"_s, u"'{\"method\":\"harlo.erp.order.look_order\"}'"_s);
    ASSERT_NO_FATAL_FAILURE(waitForMarker(web));
    EXPECT_TRUE(answer(web, u"sid"_s).isNull());
    EXPECT_TRUE(answer(web, u"r"_s).isNull());
    // The reply registered at the start means a request that did get out would have been answered;
    // nothingSent shows none reached the server.
    EXPECT_TRUE(orvotest::nothingSent(server, u"harlo.erp.order.look_order"_s));
    EXPECT_TRUE(orvotest::nothingSent(server, QString::fromLatin1(OVReqMethod::kTicketsReview)))
        << "no gate check under the homeowner gate";
}

}  // namespace
