#pragma once

#include "welfare/HLWelfareCheckActivityItem.h"
#include "welfare/HLWelfareChooserCell.h"

// A fair of the fair chooser, checked when it is the form's current fair.
class HLWelfareCheckActivityListCell : public HLWelfareChooserCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("HLWelfareCheckActivityListCell");

    explicit HLWelfareCheckActivityListCell(Style style = Style::Default,
                                            const QString &reuseIdentifier = kReuseIdentifier);

    void configList(const HLWelfareCheckActivityItem &item);
};
