/*
 * Draws one exhibitor chooser row: the brand text with the search match in red, and no check
 * image.
 */
#include "welfare/HLWelfareCheckSellerListCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "uikit/UIColor+Theme.h"

HLWelfareCheckSellerListCell::HLWelfareCheckSellerListCell(Style style, const QString &reuseIdentifier)
    : HLWelfareChooserCell(style, reuseIdentifier) {}

void HLWelfareCheckSellerListCell::configList(const HLWelfareCheckSellerItem &item,
                                              const QString &searchText) {
    titleLabel->setAttributedText(highlightedSearchKeyWithOriginalText(item.str, searchText));
    // The exhibitor chooser marks no current choice, so the check image inherited from the chooser
    // cell stays hidden.
    statusView->setHidden(true);
}

platform::AttributedString HLWelfareCheckSellerListCell::highlightedSearchKeyWithOriginalText(
    const QString &text, const QString &searchKey) {
    platform::AttributedString result(text);
    if (searchKey.isEmpty()) return result;
    // Only the first match counts: the text "ABAB" with the key "AB" reddens the characters at 0
    // and 1 only.
    const qsizetype at = text.indexOf(searchKey, 0, Qt::CaseSensitive);
    if (at >= 0) {
        platform::TextAttributes red;
        red.color = textRedColor();
        result.addAttributes(at, searchKey.size(), red);
    }
    return result;
}
