/*
 * Declares the channel and compound requests and their finish signatures. Each call returns the
 * running Task, and each finish gets a success flag first. The two compound finishes put the
 * message before the result, while ChannelFinish and the ListFinish calls put it last.
 */
#pragma once

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq.h"
#include "customers/HLChannelItem.h"
#include "customers/HLSourceItem.h"
#include "customers/OVChannelTypeModel.h"
#include "customers/OVGardenModel.h"
#include "customers/OVGiftActivityModel.h"

#include <QVariantMap>

// Channels and compounds
namespace OVBaseReq {

using ChannelFinish =
    std::function<void(bool success, const QList<OVGiftActivityModel> &activities,
                       const QList<OVChannelTypeModel> &channelTypes, const QString &message)>;
using GardenSearchFinish =
    std::function<void(bool success, const QString &message, const QList<OVGardenModel> &list)>;
using GardenAddFinish = std::function<void(bool success, const QString &message, const QString &gardenId)>;

// Hands over the activity list and the channel types, each with its own channels, from one reply.
Task customerReqForChannelFinishRequest(ChannelFinish finishRequest);
// The caller's map is combined with the method through callerThenMethod, and the rows come back as
// HLSourceItem records.
Task getChannelTypesWithParamer(const QVariantMap &paramer, ListFinish<HLSourceItem> finishRequest);
// Same shape as the type list, but with its own method and HLChannelItem rows.
Task getChannelItemsWithParamer(const QVariantMap &paramer, ListFinish<HLChannelItem> finishRequest);
// The rows one page of a compound search holds.
constexpr int kGardenSearchRowCount = 20;
// jp is sent unchanged and page is sent as "current". A failure yields an empty list.
Task customerReqForGardenSearch(const QString &jp, int page, GardenSearchFinish finishBlock);
// map_point: "longitude,latitude", six decimals each.
Task customerReqForGardenAdd(const QString &name, const QString &addr, const QString &map_point,
                             GardenAddFinish finishBlock);

}  // namespace OVBaseReq
