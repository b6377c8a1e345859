#pragma once

#include "platform/ui/View.h"

#include <QPointer>

namespace platform {
class Label;
}

// The title over one option group of the sale screen.
class HLGoodsDetailOptionHead : public platform::View {
    Q_OBJECT
public:
    static constexpr double kHeight = 38;

    explicit HLGoodsDetailOptionHead(const QString &title, QWidget *parent = nullptr);

    QPointer<platform::Label> titleLabel;
};
