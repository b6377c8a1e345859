/*
 * Posts the home screen's two scene calls through OVReqCall and reshapes each reply's data for its
 * callback. One reads several members of the data object as on/off switches, and the other takes
 * the id of the first listed fair. A transport or server failure reaches the caller through
 * OVReqCall::failureOf, and the reply callback is not run.
 */
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Home.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVReqCall.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVReqMethods.h"
#include "platform/foundation/Json.h"

using namespace Qt::StringLiterals;

namespace {

// Converts the value to its text form first and then reads an integer from that text, so the JSON
// type the server uses for these members does not matter.
int textInteger(const QJsonValue &value) {
    return platform::intValue(QJsonValue(platform::textValue(value)));
}

bool switchIsOn(const QJsonValue &value) {
    return textInteger(value) == 1;
}

}  // namespace

OVBaseReq::Task OVBaseReq::sceneReqForMainSwitches(MainSwitchFinish finishRequest) {
    return OVReqCall::post(
        OVReqParams::own(OVReqMethod::kSceneIsOpen),
        [finishRequest](const QJsonObject &reply, const QString &message) {
            // QJsonValue::toObject gives an empty object for anything that is not an object, so
            // each lookup below then reads an undefined value.
            const QJsonObject data = OVReqCall::data(reply).toObject();
            OVMainSwitchModel switches;
            switches.checkTicketShow = switchIsOn(data[u"is_open"_s]);
            switches.redeemShow = switchIsOn(data[u"dui_jiang_state"_s]);
            switches.saleTicketShow = switchIsOn(data[u"entry_sell"_s]);
            switches.booksShow = switchIsOn(data[u"draw_list"_s]);
            // The note state is kept as its integer rather than tested against 1, so values other
            // than 0 and 1 reach the model unchanged.
            switches.duijiangNoteState = textInteger(data[u"duijiang_note_state"_s]);
            switches.duijiangNoteList = data[u"duijiang_sel_note"_s].toArray();
            finishRequest(true, switches, message);
        },
        OVReqCall::failureOf(finishRequest));
}

OVBaseReq::Task OVBaseReq::sceneReqForCurrentFair(CurrentFairFinish finishRequest) {
    return OVReqCall::post(
        OVReqParams::own(OVReqMethod::kSceneGetSelectList).set(u"all"_s, u"0"_s).set(u"nooutdate"_s, u"1"_s),
        [finishRequest](const QJsonObject &reply, const QString &message) {
            const QJsonArray fairs = OVReqCall::data(reply).toArray();
            // An empty list is still a success; the callback then gets no id rather than a
            // failure.
            if (fairs.isEmpty()) {
                finishRequest(true, std::nullopt, message);
                return;
            }
            // The server's order decides which fair comes first.
            finishRequest(true, platform::textValue(fairs.first()[u"id"_s]), message);
        },
        OVReqCall::failureOf(finishRequest));
}
