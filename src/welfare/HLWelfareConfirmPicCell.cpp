/*
 * Shows a titled picture row of the form: a non-scrolling, three-column grid of square tiles sized
 * from the screen width. configList resizes the grid from the picture count, and rowHeightFor
 * gives the matching row height by the same formula. Taps and deletions on tiles go to the form's
 * blocks with the row and the picture.
 */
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
using Kind = HLWelfareCheckConfirmCellItem::Kind;

namespace {
constexpr double kLineSpacing = 15;
constexpr double kGridInset = 22;  // above and below the grid
}  // namespace

HLWelfareConfirmPicCell::HLWelfareConfirmPicCell(Style style, const QString &reuseIdentifier)
    : platform::TableViewCell(style, reuseIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    commonInit();
}

int HLWelfareConfirmPicCell::itemWidthForScreenWidth(double screenWidth) {
    // The 107 and one 15 are the grid's left and right insets from placeGrid; on a 375-point
    // screen, (375 - 137) / 3 - 1 = 78.33, truncated to 78.
    return int((screenWidth - 107 - 15 - 15) / 3 - 1);
}

void HLWelfareConfirmPicCell::commonInit() {
    // Worked out once at construction; an existing cell keeps this tile size.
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
    // With scrolling off, every tile must fit within the height that placeGrid sets.
    mCollectionView->setScrollEnabled(false);
    mCollectionView->registerClass<HLWelfareConfirmPicItemCell>(
        HLWelfareConfirmPicItemCell::kReuseIdentifier);
    mCollectionView->dataSource.numberOfItems = [this](platform::CollectionView *, int) {
        // Without an item the grid reads an empty list, so it shows no tiles.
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
            // The row pointer and picture are passed as copies, so they outlive a reload that
            // replaces cellItem or its list.
            if (block) block(Row(cellItem), Pic(deleted));
        };
        return tile;
    };
    mCollectionView->delegate.didSelectItem = [this](platform::CollectionView *grid,
                                                     platform::IndexPath path) {
        grid->deselectItem(path, true);
        // Out-of-range taps, including any while no item is set, reach no block.
        if (path.row < 0 || size_t(path.row) >= imageList().size()) return;
        const auto block = didClickImageItemCellBlock;
        if (block) block(Row(cellItem), Pic(imageList().at(size_t(path.row))));
    };
    // Starts one line tall until configList sizes the grid to its pictures.
    placeGrid(itemWidth);
}

const std::vector<HLWelfareConfirmPicCell::Pic> &HLWelfareConfirmPicCell::imageList() const {
    static const std::vector<Pic> none;
    return cellItem ? cellItem->picList : none;
}

void HLWelfareConfirmPicCell::placeGrid(double height) {
    View *content = contentView();
    // remake replaces the earlier height rule instead of adding a conflicting one.
    ConstraintMaker::remake(mCollectionView)
        .top(content->anchors().top, kGridInset)
        .left(content->anchors().left, 107)
        .right(content->anchors().right, -15)
        .bottom(content->anchors().bottom, -kGridInset)
        .height(height);
}

void HLWelfareConfirmPicCell::configList(const Row &item) {
    cellItem = item;
    if (!item) return;
    if (item->kind() == Kind::OrderPic) titleLabel->setText(u"订单快照"_s);
    if (item->kind() == Kind::PayPic) titleLabel->setText(u"付款凭证"_s);
    placeGrid(gridHeightFor(int(item->picList.size()), itemWidth));
    contentView()->setNeedsLayout();
    mCollectionView->reloadData();
}

int HLWelfareConfirmPicCell::gridHeightFor(int tiles, int itemWidth) {
    // Rounds up to whole lines: 4 tiles make 2 lines, so at width 78 the grid is 2 × 93 - 15 =
    // 171; zero tiles give -15.
    const int lines = tiles / 3 + (tiles % 3 ? 1 : 0);
    return int(lines * (itemWidth + kLineSpacing) - kLineSpacing);
}

double HLWelfareConfirmPicCell::rowHeightFor(const Row &item) {
    const int side = itemWidthForScreenWidth(platform::DeviceInfo::screenSize().width());
    // On that screen, 4 pictures make a row of 22 + 171 + 22 = 215 points.
    return kGridInset + gridHeightFor(item ? int(item->picList.size()) : 0, side) + kGridInset;
}

// Replaces the title configList chose from the kind; a later configList sets it back for OrderPic
// and PayPic rows.
void HLWelfareConfirmPicCell::configTitleText(const QString &text) {
    titleLabel->setText(text);
}

double HLWelfareConfirmPicCell::gridHeight() const {
    // Reads the laid-out frame, so it reflects a new picture count only after layout runs.
    return mCollectionView->frame().height();
}
