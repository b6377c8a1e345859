#pragma once

#include "platform/ui/View.h"

#include <QPointer>
#include <QString>

namespace platform {
class Label;
}

// A one-line row of a title on the left and its value on the right, over a hairline.
class OVVisitSubInfoItemView : public platform::View {
    Q_OBJECT
public:
    explicit OVVisitSubInfoItemView(QWidget *parent = nullptr);

    void configForTitle(const QString &title, const QString &subTitle);

    QPointer<platform::Label> titleLabel;
    QPointer<platform::Label> subTitleLabel;

private:
    void setupViews();
};
