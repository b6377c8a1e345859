/*
 * Builds the album table in viewDidLoad and uses a snapshot of the manager's albums as its rows.
 * Rows show through HLPhotoPickerAlbumListCell and cancel their cover requests when they leave the
 * screen. Picking a row tells the delegate and pops back. The cancel button pops to the screen
 * below the grid when the picker was pushed and found, and otherwise dismisses the list.
 */
#include "photopicker/HLPhotoPickerAlbumListVC.h"

#include "photopicker/HLPhotoPickerAlbumListCell.h"
#include "photopicker/HLPhotoPickerManager.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TableView.h"
#include "uikit/UIBarButtonItem+HLCreate.h"
#include "uikit/UIColor+HLHexString.h"

void HLPhotoPickerAlbumListVC::setDelegate(HLPhotoPickerAlbumListDelegate *delegate) {
    delegate_.set(delegate);
}

HLPhotoPickerAlbumListDelegate *HLPhotoPickerAlbumListVC::delegate() const {
    return delegate_.get();
}

void HLPhotoPickerAlbumListVC::viewDidLoad() {
    setTitle(QStringLiteral("相册"));
    // The configuration supplies the cancel button's normal and highlighted colours.
    const std::shared_ptr<HLPhotoPickerConfig> config = manager_->configuration();
    navigationItem()->setRightBarButtonItem(
        itemWithTarget(this, [this] { navRightClick(); }, QStringLiteral("取消"), platform::Font::system(17),
                       config->btnNormalColor, config->btnHighColor, {0, -4, 0, 0}));

    tableView_ = new platform::TableView(platform::TableView::Style::Plain, view());
    tableView_->setFrame(view()->bounds());
    tableView_->setBackgroundColor(QColor(248, 248, 248));
    tableView_->setSeparatorColor(colorWithHexString(QStringLiteral("#EAEAEA")));
    // The separators start at 100, where each cell's title begins (16 + 64 + 20).
    tableView_->setSeparatorInset({0, 100, 0, 0});
    // An empty transparent footer ends the table after the last album.
    auto *footer = new platform::View;
    footer->setBackgroundColor(Qt::transparent);
    tableView_->setTableFooterView(footer);
    tableView_->setRowHeight(kRowHeight);
    tableView_->registerCell(HLPhotoPickerAlbumListCell::kReuseIdentifier,
                             [] { return new HLPhotoPickerAlbumListCell; });
    tableView_->dataSource.numberOfRows = [this](platform::TableView *, int) {
        return int(albumItemArray_.size());
    };
    tableView_->dataSource.cellForRow = [this](platform::TableView *table, platform::IndexPath path) {
        auto *cell = static_cast<HLPhotoPickerAlbumListCell *>(
            table->dequeueReusableCell(HLPhotoPickerAlbumListCell::kReuseIdentifier, path));
        cell->configAlbumListCell(albumItemArray_.at(path.row));
        return cell;
    };
    // Gives the same height as setRowHeight, so every row is kRowHeight.
    tableView_->delegate.heightForRow = [](platform::TableView *, platform::IndexPath) { return kRowHeight; };
    tableView_->delegate.didSelectRow = [this](platform::TableView *table, platform::IndexPath path) {
        table->deselectRow(path, true);
        didSelectRow(path.row);
    };
    tableView_->delegate.didEndDisplayingCell = [](platform::TableView *, platform::TableViewCell *cell,
                                                   platform::IndexPath) {
        // A row that scrolls away stops loading its cover.
        static_cast<HLPhotoPickerAlbumListCell *>(cell)->cancelRequest();
    };
    // The table is sized to the view's bounds at load time and again after every layout of the
    // view.
    connect(view(), &platform::View::didLayoutSubviews, tableView_,
            [this] { tableView_->setFrame(view()->bounds()); });

    // The full album load may still be adding on a background queue: take what is there now.
    albumItemArray_ = manager_->albumsCopy();
    tableView_->reloadData();
}

void HLPhotoPickerAlbumListVC::didSelectRow(int row) {
    // A row outside the snapshot is ignored.
    if (row < 0 || row >= albumItemArray_.size()) return;
    // The delegate hears the choice before the list pops itself.
    if (HLPhotoPickerAlbumListDelegate *d = delegate()) d->didAlbumListSelectAlbum(albumItemArray_.at(row));
    if (platform::NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

void HLPhotoPickerAlbumListVC::navRightClick() {
    platform::NavigationController *navigation = navigationController();
    if (isPush_ && navigation && pickerScreen_) {
        // The screen below the grid, found by identity; a grid at the root of its stack has none.
        const QList<platform::ViewController *> stack = navigation->viewControllers();
        const qsizetype at = stack.indexOf(pickerScreen_.data());
        if (at > 0) {
            navigation->popToViewController(stack.at(at - 1), true);
            return;
        }
    }
    // Reached when the picker is not pushed, there is no navigation, the grid is gone, or the grid
    // is at the root or not in the stack.
    dismissViewController(true);
}
