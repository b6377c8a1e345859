#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+WebPage.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVInterface.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/PXNetWorking.h"

OVBaseReq::Task OVBaseReq::webReqForPageWithParamer(const QVariantMap &paramer,
                                                    PageReplyFinish finishRequest) {
    return PXNetWorking::postWithUrl(
        OVInterface::sharedInterface().commonDomain(), false, paramer,
        [finishRequest](const QByteArray &reply) { finishRequest(true, reply); },
        [finishRequest](const platform::net::Error &error) {
            // Whoever cancelled the call no longer wants its answer.
            if (!error.cancelled) finishRequest(false, {});
        });
}
