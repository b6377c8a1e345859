#pragma once

#include "platform/ui/View.h"

namespace platform {
class Button;
class Switch;
}  // namespace platform

// The bottom bar of the call-back forms: "提交" beside the "发送短信" switch, under a light rule.
class VisitSubmitBar : public platform::View {
    Q_OBJECT
public:
    explicit VisitSubmitBar(QWidget *parent = nullptr);

    // A bar made and pinned to the bottom of the screen's safe area.
    static VisitSubmitBar *addTo(platform::View *root);

    platform::Switch *sendMsgSwitch = nullptr;
    platform::Button *commitButton = nullptr;
};
