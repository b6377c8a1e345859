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

    platform::Switch *sendMsgSwitch = nullptr;
    platform::Button *commitButton = nullptr;
};
