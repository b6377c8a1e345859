/*
 * Wraps the channel, channel-type and compound server methods as OVBaseReq calls. Each call builds
 * OVReqParams, posts them with OVReqCall::post and turns members of the reply's data into records
 * for a finish callback. A success reaches the finish with true and the parsed lists or id. A
 * failure goes through OVReqCall::failureOf or, for the two compound calls, a local lambda that
 * reports false with an empty result. The two row-list calls share requestRows and differ only in
 * the method name and the record type. Every call returns the Task that post gives back.
 */
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Channel.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVReqCall.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVReqMethods.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVReqRecords.h"
#include "platform/foundation/Json.h"

using namespace Qt::StringLiterals;

namespace {

// Each channel type with its own channels, an empty list where an element has no "channels" array.
QList<OVChannelTypeModel> channelTypes(const QJsonValue &channel) {
    QList<OVChannelTypeModel> types;
    // A "channel" value that is no array reads as an empty array, so the result is an empty list.
    for (const QJsonValue &element : channel.toArray()) {
        // Skipping non-object elements means a null or a string in the array adds no type at all,
        // rather than an empty one.
        if (!element.isObject()) continue;
        OVChannelTypeModel type = OVReqRecords::filled<OVChannelTypeModel>(element.toObject());
        type.channelDataList =
            OVReqRecords::filledList<OVChannelDataModel>(element.toObject().value("channels"_L1));
        types.append(type);
    }
    return types;
}

// Shared by the source-item and channel-item calls: the data's "rows" member goes through
// platform::mapArray into the requested record type.
template <typename Record>
OVBaseReq::Task requestRows(const OVReqParams &params, OVBaseReq::ListFinish<Record> finishRequest) {
    return OVReqCall::post(
        params,
        [finishRequest](const QJsonObject &reply, const QString &message) {
            finishRequest(true, platform::mapArray<Record>(OVReqCall::data(reply, "rows"_L1)), message);
        },
        OVReqCall::failureOf(finishRequest));
}

}  // namespace

OVBaseReq::Task OVBaseReq::customerReqForChannelFinishRequest(ChannelFinish finishRequest) {
    return OVReqCall::post(
        OVReqParams::own(OVReqMethod::kGetChannel),
        [finishRequest](const QJsonObject &reply, const QString &message) {
            // The activities come from data.activity, and the channel types, each with its nested
            // channels, come from data.channel.
            finishRequest(
                true, OVReqRecords::filledList<OVGiftActivityModel>(OVReqCall::data(reply, "activity"_L1)),
                channelTypes(OVReqCall::data(reply, "channel"_L1)), message);
        },
        OVReqCall::failureOf(finishRequest));
}

OVBaseReq::Task OVBaseReq::getChannelTypesWithParamer(const QVariantMap &paramer,
                                                      ListFinish<HLSourceItem> finishRequest) {
    return requestRows(OVReqParams::callerThenMethod(paramer, OVReqMethod::kSelChannelType),
                       std::move(finishRequest));
}

OVBaseReq::Task OVBaseReq::getChannelItemsWithParamer(const QVariantMap &paramer,
                                                      ListFinish<HLChannelItem> finishRequest) {
    return requestRows(OVReqParams::callerThenMethod(paramer, OVReqMethod::kSelChannelList),
                       std::move(finishRequest));
}

OVBaseReq::Task OVBaseReq::customerReqForGardenSearch(const QString &jp, int page,
                                                      GardenSearchFinish finishBlock) {
    // The page number goes out as "current", next to the fixed row count. On failure the finish
    // gets false, the message and an empty list; note that the message comes before the list here.
    return OVReqCall::post(
        OVReqParams::own(OVReqMethod::kXiaoquGetSelList)
            .set(u"jp"_s, jp)
            .set(u"current"_s, page)
            .set(u"rowCount"_s, kGardenSearchRowCount),
        [finishBlock](const QJsonObject &reply, const QString &message) {
            finishBlock(true, message,
                        OVReqRecords::filledList<OVGardenModel>(OVReqCall::data(reply, "rows"_L1)));
        },
        [finishBlock](int, const QJsonObject &, const QString &message) { finishBlock(false, message, {}); });
}

OVBaseReq::Task OVBaseReq::customerReqForGardenAdd(const QString &name, const QString &addr,
                                                   const QString &map_point, GardenAddFinish finishBlock) {
    return OVReqCall::post(
        OVReqParams::own(OVReqMethod::kXiaoquAdd)
            .set(u"name"_s, name)
            .set(u"addr"_s, addr)
            .set(u"map_point"_s, map_point),
        [finishBlock](const QJsonObject &reply, const QString &message) {
            // data.id is read as text. On failure the id is an empty QString.
            finishBlock(true, message, platform::textValue(OVReqCall::data(reply, "id"_L1)));
        },
        [finishBlock](int, const QJsonObject &, const QString &message) { finishBlock(false, message, {}); });
}
