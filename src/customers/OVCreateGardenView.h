#pragma once

#include "platform/ui/View.h"

#include <QPointer>
#include <functional>

namespace platform {
class Label;
}

// A card over the whole opener that shows a name and an address to confirm; it only reports its two
// buttons, and never removes itself.
class OVCreateGardenView : public platform::View {
    Q_OBJECT
public:
    OVCreateGardenView(const QString &navTitleS, const QString &titleS, const QString &titleContentS,
                       const QString &subTitleS, const QString &subTitleContentS, QWidget *parent = nullptr);

    QPointer<platform::View> alertView;
    QPointer<platform::Label> navTitleLabel;
    QPointer<platform::Label> titleContentLabel;
    QPointer<platform::Label> subTitleContentLabel;

    std::function<void()> didClickCancelBtnBlock;
    std::function<void()> didClickDoneBtnBlock;
};
