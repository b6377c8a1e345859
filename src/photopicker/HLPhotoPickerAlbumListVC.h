#pragma once

#include "photopicker/HLAlbumItem.h"
#include "photopicker/HLPhotoPickerAlbumListDelegate.h"
#include "platform/foundation/WeakDelegate.h"
#include "platform/ui/ViewController.h"

#include <QPointer>
#include <memory>

class HLPhotoPickerManager;

namespace platform {
class TableView;
}

// The albums of the library, to switch the album the grid shows. Its rows are the albums the
// manager knew when the list opened.
class HLPhotoPickerAlbumListVC : public platform::ViewController {
    Q_OBJECT
public:
    static constexpr double kRowHeight = 80;

    explicit HLPhotoPickerAlbumListVC(QObject *parent = nullptr) : ViewController(parent) {}

    void setManager(const std::shared_ptr<HLPhotoPickerManager> &manager) { manager_ = manager; }
    void setDelegate(HLPhotoPickerAlbumListDelegate *delegate);
    void setIsPush(bool isPush) { isPush_ = isPush; }
    // The grid this list was opened from: "取消" in a pushed picker returns to the screen below it.
    void setPickerScreen(platform::ViewController *grid) { pickerScreen_ = grid; }

    void navRightClick();

    platform::TableView *tableView() const { return tableView_; }
    const QList<HLAlbumItemPtr> &albumItemArray() const { return albumItemArray_; }

protected:
    void viewDidLoad() override;

private:
    HLPhotoPickerAlbumListDelegate *delegate() const;
    void didSelectRow(int row);

    platform::TableView *tableView_ = nullptr;
    QList<HLAlbumItemPtr> albumItemArray_;
    std::shared_ptr<HLPhotoPickerManager> manager_;
    bool isPush_ = false;
    platform::WeakDelegate<HLPhotoPickerAlbumListDelegate> delegate_;
    QPointer<platform::ViewController> pickerScreen_;
};
