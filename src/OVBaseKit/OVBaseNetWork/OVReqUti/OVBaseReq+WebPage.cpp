/*
 * Posts a page's own parameter map unchanged to the common API address and hands back the raw
 * reply bytes. A transport error becomes false with empty bytes, and unlessCancelled keeps
 * cancelled calls from reaching the finish block.
 */
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+WebPage.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVInterface.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVReqCall.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/PXNetWorking.h"

OVBaseReq::Task OVBaseReq::webReqForPageWithParamer(const QVariantMap &paramer,
                                                    PageReplyFinish finishRequest) {
    return PXNetWorking::postWithUrl(
        OVInterface::sharedInterface().commonDomain(), false, paramer,
        [finishRequest](const QByteArray &reply) { finishRequest(true, reply); },
        OVReqCall::unlessCancelled(
            [finishRequest](const platform::net::Error &) { finishRequest(false, {}); }));
}
