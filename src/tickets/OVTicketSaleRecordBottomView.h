#pragma once

#include "platform/ui/View.h"

#include <QPointer>

namespace platform {
class Label;
}

// The takings of one sale-records tab: "合计：" and the online and cash totals as the server sends them.
class OVTicketSaleRecordBottomView : public platform::View {
    Q_OBJECT
public:
    explicit OVTicketSaleRecordBottomView(QWidget *parent = nullptr);

    void configText(const QString &onlineAmount, const QString &cashAmount);

    QPointer<platform::Label> totalLabel;
};
