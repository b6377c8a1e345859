#pragma once

#include "customers/OVCustomerEditBaseCell.h"
#include "platform/ui/ProgressView.h"

// The decoration-progress row: the title, a bar of the finished steps and their count over all steps.
class OVCustomerEditProgressCell : public OVCustomerEditBaseCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("OVCustomerEditProgressCell");

    explicit OVCustomerEditProgressCell(Style style = Style::Default,
                                        const QString &reuseIdentifier = kReuseIdentifier);

    platform::ProgressView *progressView = nullptr;
    platform::Label *progressLabel = nullptr;

    // The row's content holds the finished steps' keys joined by ",".
    void configCustomerEditProgressCell(const OVCustomerEditCellModel &model, qint64 totalCount);

    // The bar's orange over grey.
    static void styleProgressView(platform::ProgressView *bar);
    // chosen of total: "%d/%d" and the share (full at or past the total); with no total "%d/?" and empty.
    static void showCount(platform::ProgressView *bar, platform::Label *count, qint64 chosen, qint64 total);
};
