/*
 * Builds a bar with a sideways-scrolling row of chips, one per entry of dataList, and a commit
 * button at the right. The collection's data-source and delegate lambdas read dataList and
 * listType when they run. listType should therefore be set before reloadView, which replaces
 * dataList and reloads the row. Taps on a chip or on the button reach clickItemBlock or
 * clickCommitBtnBlock, each only when it is set.
 */
#include "gifts/HLRedeemCommitView.h"

#include "gifts/GiftResources.h"
#include "gifts/HLRedeemCommitViewCell.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ConstraintMaker.h"
#include "uikit/UIColor+Theme.h"

using namespace Qt::StringLiterals;

namespace {
const QString kChip = u"HLRedeemCommitViewCell"_s;
}

HLRedeemCommitView::HLRedeemCommitView(QWidget *parent) : platform::View(parent) {
    createUI();
}

HLRedeemCommitView::HLRedeemCommitView(const QRectF &frame, QWidget *parent) : platform::View(frame, parent) {
    createUI();
}

void HLRedeemCommitView::createUI() {
    // Loads the gift resources before the first named image is asked for.
    loadGiftResources();

    commitBtn = new platform::Button(platform::Button::Type::System);
    commitBtn->setImage(platform::Image::named(u"icon_redeem_commit_normal"_s));
    addSubview(commitBtn);
    // The button sits 16 points from the right edge and is centred on the chip row's height, not
    // on the whole view.
    platform::ConstraintMaker::make(commitBtn)
        .right(anchors().right, -16)
        .centerY(anchors().top, kChipHeight / 2)
        .size({103, 40});
    connect(commitBtn, &platform::Button::touchUpInside, this, &HLRedeemCommitView::didClickCommitBtn);

    auto layout = std::make_unique<platform::CollectionViewLayout>();
    layout->scrollDirection = platform::CollectionViewLayout::ScrollDirection::Horizontal;
    // Chips are 88 wide and as tall as the row, with no spacing, so the dividers of neighbouring
    // chips mark the borders.
    layout->itemSize = {88, kChipHeight};
    layout->minimumLineSpacing = 0;
    layout->minimumInteritemSpacing = 0;
    dateCollectionView = new platform::CollectionView(std::move(layout));
    dateCollectionView->setBackgroundColor(Qt::white);
    dateCollectionView->registerClass<HLRedeemCommitViewCell>(kChip);
    addSubview(dateCollectionView);
    // The row ends 16 points before the button, so its width follows the button's place.
    platform::ConstraintMaker::make(dateCollectionView)
        .top(anchors().top)
        .left(anchors().left)
        .right(commitBtn->anchors().left, -16)
        .height(kChipHeight);
    dateCollectionView->dataSource.numberOfItems = [this](platform::CollectionView *, int) {
        return int(dataList.size());
    };
    dateCollectionView->dataSource.cellForItem =
        [this](platform::CollectionView *collection,
               platform::IndexPath path) -> platform::CollectionViewCell * {
        auto *chip = static_cast<HLRedeemCommitViewCell *>(collection->dequeueReusableCell(kChip, path));
        // Only the last row gets isLast, which hides its divider. With three groups, only row 2
        // does.
        chip->configGroupItem(dataList.at(path.row), listType, path.row == dataList.size() - 1);
        return chip;
    };
    dateCollectionView->delegate.didSelectItem = [this](platform::CollectionView *collection,
                                                        platform::IndexPath path) {
        collection->deselectItem(path);
        // A tap outside dataList, or with no handler set, does nothing. The chip is deselected
        // first in every case, so none stays highlighted.
        if (path.row < 0 || path.row >= dataList.size() || !clickItemBlock) return;
        clickItemBlock(dataList.at(path.row));
    };

    // A half-point separator runs along the top edge, across both the row and the button.
    auto *topLine = new platform::View();
    topLine->setBackgroundColor(tableViewSeparatorColor());
    addSubview(topLine);
    platform::ConstraintMaker::make(topLine)
        .top(anchors().top)
        .left(anchors().left)
        .right(anchors().right)
        .height(0.5);
}

void HLRedeemCommitView::reloadView(const QList<HLRedeemGroupRef> &groups) {
    dataList = groups;
    dateCollectionView->reloadData();
}

void HLRedeemCommitView::didClickCommitBtn() {
    if (clickCommitBtnBlock) clickCommitBtnBlock();
}
