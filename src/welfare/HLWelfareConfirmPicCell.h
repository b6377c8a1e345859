#pragma once

#include "platform/ui/TableViewCell.h"
#include "welfare/HLWelfareCheckConfirmCellItem.h"

#include <functional>

namespace platform {
class CollectionView;
class Label;
}  // namespace platform

// A picture row of the verification form: its title and a grid of tiles, three to a line, the last
// one the "add" tile. Taps and deletes go to the form, which changes the row.
class HLWelfareConfirmPicCell : public platform::TableViewCell {
    Q_OBJECT
public:
    using Row = std::shared_ptr<HLWelfareCheckConfirmCellItem>;
    using Pic = HLWelfareCheckConfirmCellItem::Pic;
    static inline const QString kReuseIdentifier = QStringLiteral("HLWelfareConfirmPicCell");

    explicit HLWelfareConfirmPicCell(Style style = Style::Default,
                                     const QString &reuseIdentifier = kReuseIdentifier);

    // The side of a tile on a screen of this width: three tiles and their gaps fill the grid.
    static int itemWidthForScreenWidth(double screenWidth);
    // The height of the grid of this many tiles (the add tile counted), and of the row around it: known
    // from the count, so the table never configures a row's tiles only to measure it.
    static int gridHeightFor(int tiles, int itemWidth);
    static double rowHeightFor(const Row &item);

    void configList(const Row &item);
    void configTitleText(const QString &text);
    double gridHeight() const;

    platform::Label *titleLabel = nullptr;
    platform::CollectionView *mCollectionView = nullptr;
    Row cellItem;
    std::function<void(const Row &, const Pic &)> didClickImageItemCellBlock;
    std::function<void(const Row &, const Pic &)> didDeleteImageItemCellBlock;
    int itemWidth = 0;

private:
    void commonInit();
    void placeGrid(double height);
    const std::vector<Pic> &imageList() const;
};
