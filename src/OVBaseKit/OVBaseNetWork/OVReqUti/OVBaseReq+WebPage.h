#pragma once

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq.h"

#include <QByteArray>
#include <QVariantMap>

// The organiser's own web pages
namespace OVBaseReq {

// The reply as it came, or an empty one after a transport failure; the page reads it itself.
using PageReplyFinish = std::function<void(bool success, const QByteArray &reply)>;

// A call a page asks for with parameters of its own, "method" included. Its reply is not parsed, so no code
// in it ends the sign-in.
Task webReqForPageWithParamer(const QVariantMap &paramer, PageReplyFinish finishRequest);

}  // namespace OVBaseReq
