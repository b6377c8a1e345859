/*
 * Fills a chooser cell from a fair: the title into titleLabel, and statusView shown only when the
 * fair is selected.
 */
#include "welfare/HLWelfareCheckActivityListCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

HLWelfareCheckActivityListCell::HLWelfareCheckActivityListCell(Style style, const QString &reuseIdentifier)
    : HLWelfareChooserCell(style, reuseIdentifier) {}

void HLWelfareCheckActivityListCell::configList(const HLWelfareCheckActivityItem &item) {
    titleLabel->setText(item.title);
    statusView->setHidden(!item.selected);
}
