#pragma once

#include "platform/ui/AttributedString.h"
#include "welfare/HLWelfareCheckSellerItem.h"
#include "welfare/HLWelfareChooserCell.h"

// A brand of the exhibitor chooser with the first occurrence of the search text in red.
class HLWelfareCheckSellerListCell : public HLWelfareChooserCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("HLWelfareCheckSellerListCell");

    explicit HLWelfareCheckSellerListCell(Style style = Style::Default,
                                          const QString &reuseIdentifier = kReuseIdentifier);

    void configList(const HLWelfareCheckSellerItem &item, const QString &searchText);
    // The text as it is (never read as markup), the key's first literal, case-sensitive occurrence red.
    static platform::AttributedString highlightedSearchKeyWithOriginalText(const QString &text,
                                                                           const QString &searchKey);
};
