#pragma once

#include "platform/ui/TableViewCell.h"
#include "welfare/HLWelfareCheckRecordItem.h"

#include <QPointer>

namespace platform {
class Label;
}

// A read-only card of one verification: what, for which phone, when, and an amount with its line.
class HLWelfareCheckRecordCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("HLWelfareCheckRecordCell");
    // The card's vertical chain: 5 + 18 + 20 + 5 + 18 + 7 + 14 + 19 + 5.
    static constexpr double kHeight = 111;

    explicit HLWelfareCheckRecordCell(Style style = Style::Default,
                                      const QString &reuseIdentifier = kReuseIdentifier);

    void configList(const HLWelfareCheckRecordItem &item);

    QPointer<platform::View> infoContainerView;
    QPointer<platform::Label> titleLabel;
    QPointer<platform::Label> subTitleLabel;
    QPointer<platform::Label> dateLabel;
    QPointer<platform::Label> amountLabel;
    QPointer<platform::Label> pathLabel;

private:
    void commonInit();
};
