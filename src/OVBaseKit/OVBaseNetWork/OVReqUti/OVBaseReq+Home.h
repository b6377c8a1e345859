#pragma once

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq.h"
#include "home/OVMainSwitchModel.h"

#include <optional>

// The home screen's switches and its current fair
namespace OVBaseReq {

using MainSwitchFinish =
    std::function<void(bool success, const OVMainSwitchModel &switches, const QString &message)>;
// fairId: the first fair that has not ended; absent when there is none.
using CurrentFairFinish =
    std::function<void(bool success, const std::optional<QString> &fairId, const QString &message)>;

// A switch is on when its value, read as text, is the integer 1; a reply without a "data" object gives
// every switch off.
Task sceneReqForMainSwitches(MainSwitchFinish finishRequest);
// The fairs not yet ended ("all" "0", "nooutdate" "1").
Task sceneReqForCurrentFair(CurrentFairFinish finishRequest);

}  // namespace OVBaseReq
