#include "welfare/HLWelfareConfirmPicCell.h"

#include "platform/device/DeviceInfo.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "uikit/UIColor+Theme.h"
#include "welfare/HLWelfareConfirmPicItemCell.h"

using namespace Qt::StringLiterals;
using platform::ConstraintMaker;

namespace {
constexpr double kLineSpacing = 15;
}

HLWelfareConfirmPicCell::HLWelfareConfirmPicCell(Style style, const QString &reuseIdentifier)
    : platform::TableViewCell(style, reuseIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    commonInit();
}

int HLWelfareConfirmPicCell::itemWidthForScreenWidth(double screenWidth) {
    return int((screenWidth - 107 - 15 - 15) / 3 - 1);
}

void HLWelfareConfirmPicCell::commonInit() {
    itemWidth = itemWidthForScreenWidth(platform::DeviceInfo::screenSize().width());
    View *content = contentView();
    titleLabel = new platform::Label(content);
    titleLabel->setFont(platform::Font::system(16));
    titleLabel->setTextColor(textBlackColor());
    titleLabel->setNumberOfLines(1);
    ConstraintMaker::make(titleLabel)
        .left(content->anchors().left, 15)
        .centerY(content->anchors().centerY)
        .size({66, 20});

    auto layout = std::make_unique<platform::CollectionViewLayout>();
    layout->itemSize = QSizeF(itemWidth, itemWidth);
    layout->minimumInteritemSpacing = 5;
    layout->minimumLineSpacing = kLineSpacing;
    mCollectionView = new platform::CollectionView(std::move(layout), content);
    mCollectionView->setBackgroundColor(Qt::white);
    mCollectionView->setScrollEnabled(false);
    mCollectionView->registerClass<HLWelfareConfirmPicItemCell>(
        HLWelfareConfirmPicItemCell::kReuseIdentifier);
    mCollectionView->dataSource.numberOfItems = [this](platform::CollectionView *, int) {
        return int(imageList().size());
    };
    mCollectionView->dataSource.cellForItem = [this](platform::CollectionView *grid,
                                                     platform::IndexPath path) {
        auto *tile = static_cast<HLWelfareConfirmPicItemCell *>(
            grid->dequeueReusableCell(HLWelfareConfirmPicItemCell::kReuseIdentifier, path));
        const Pic picture = imageList().at(size_t(path.row));
        tile->configImageItem(picture, false);
        tile->clickDeleteBlock = [this](const Pic &deleted) {
            // Copies: the form reloads the table from the block, which configures this row anew.
            const auto block = didDeleteImageItemCellBlock;
            if (block) block(Row(cellItem), Pic(deleted));
        };
        return tile;
    };
    mCollectionView->delegate.didSelectItem = [this](platform::CollectionView *grid,
                                                     platform::IndexPath path) {
        grid->deselectItem(path, true);
        if (path.row < 0 || size_t(path.row) >= imageList().size()) return;
        const auto block = didClickImageItemCellBlock;
        if (block) block(Row(cellItem), Pic(imageList().at(size_t(path.row))));
    };
    placeGrid(itemWidth);
}

const std::vector<HLWelfareConfirmPicCell::Pic> &HLWelfareConfirmPicCell::imageList() const {
    static const std::vector<Pic> none;
    return cellItem ? cellItem->picList : none;
}

void HLWelfareConfirmPicCell::placeGrid(double height) {
    View *content = contentView();
    ConstraintMaker::remake(mCollectionView)
        .top(content->anchors().top, 22)
        .left(content->anchors().left, 107)
        .right(content->anchors().right, -15)
        .bottom(content->anchors().bottom, -22)
        .height(height);
}

void HLWelfareConfirmPicCell::configList(const Row &item) {
    cellItem = item;
    if (!item) return;
    if (item->cellType == 10) titleLabel->setText(u"订单快照"_s);
    if (item->cellType == 11) titleLabel->setText(u"付款凭证"_s);
    const int tiles = int(item->picList.size());
    const int lines = tiles / 3 + (tiles % 3 ? 1 : 0);
    placeGrid(int(lines * (itemWidth + kLineSpacing) - kLineSpacing));
    contentView()->setNeedsLayout();
    mCollectionView->reloadData();
}

void HLWelfareConfirmPicCell::configTitleText(const QString &text) {
    titleLabel->setText(text);
}

double HLWelfareConfirmPicCell::gridHeight() const {
    return mCollectionView->frame().height();
}
