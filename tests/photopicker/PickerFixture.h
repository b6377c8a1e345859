#pragma once

#include "photopicker/HLPhotoPickerManager.h"
#include "photopicker/HLPhotoPickerPicListCell.h"
#include "photopicker/HLPhotoPickerPicListVC.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layer.h"
#include "platform/ui/WindowFixture.h"
#include "support/EventLoop.h"
#include "support/ScopedPreference.h"
#include "support/ScriptedPhotoLibrary.h"
#include "uikit/HLNavigationController.h"

#include <QThreadPool>

// The caller of a picker: keeps what it was handed.
class PickerCaller : public QObject, public HLPhotoPickerPicListVCDelegate {
public:
    int implementedMethods() const override { return FinishSelectPhotos | FinishEditPhoto; }
    void photoPickerFinishSelectPhotos(const QList<HLPhotoItemPtr> &items) override {
        finished.append(items);
    }
    void photoPickerFinishEditPhoto(const HLEditPhotoItem &item) override { edited.append(item); }
    QList<QList<HLPhotoItemPtr>> finished;
    QList<HLEditPhotoItem> edited;
};

// A grid presented in a new navigation stack over a scripted library, on the virtual clock.
class PickerFixture : public orvotest::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        platform::UserDefaults::resetStandard();
        root = new platform::ViewController;
        caller = new PickerCaller;
        rootStack = new HLNavigationController(root);
        window->setRootViewController(rootStack);
        settle();
    }
    void TearDown() override {
        // Background album loads end before the library goes.
        QThreadPool::globalInstance()->waitForDone();
        ui.flush();
        delete caller;
        WindowFixture::TearDown();
    }

    static platform::photos::AssetCollection cameraRoll() {
        return {QStringLiteral("roll"), QStringLiteral("最近项目"),
                platform::photos::kCollectionTypeSmartAlbum, platform::photos::kSubtypeSmartAlbumUserLibrary};
    }
    static platform::photos::AssetCollection album(const QString &id, const QString &title) {
        return {id, title, platform::photos::kCollectionTypeAlbum, platform::photos::kSubtypeAlbumRegular};
    }
    static QList<platform::photos::PhotoAsset> photos(const QString &prefix, int count) {
        QList<platform::photos::PhotoAsset> assets;
        for (int i = 0; i < count; ++i)
            assets.append(orvotest::ScriptedPhotoLibrary::image(QStringLiteral("%1%2").arg(prefix).arg(i)));
        return assets;
    }

    // Presents (or pushes onto the root's stack) the grid and waits until its first list is shown.
    void open(bool pushed = false, bool waitForList = true) {
        grid = new HLPhotoPickerPicListVC;
        grid->setConfig(config);
        grid->setDelegate(caller);
        grid->setIsPush(pushed);
        if (!lastSelected.isEmpty()) grid->setLastSelectedList(lastSelected);
        if (pushed) {
            rootStack->pushViewController(grid, false);
        } else {
            stack = new HLNavigationController(grid);
            root->presentViewController(stack, false);
        }
        settle();
        if (waitForList) {
            ASSERT_TRUE(orvotest::waitUntil([&] { return grid->albumItem() != nullptr && !hudShown(); }));
            ASSERT_TRUE(orvotest::waitUntil([&] { return !grid->manager()->albumsCopy().isEmpty(); }));
            settle();
        }
    }
    bool hudShown() const;

    HLPhotoPickerPicListCell *cellAt(int index) const {
        return static_cast<HLPhotoPickerPicListCell *>(grid->photoListView()->cellForItem({0, index}));
    }
    void tapCell(int index) {
        ASSERT_NE(cellAt(index), nullptr) << index;
        ui.tap(cellAt(index));
        settle();
    }
    // One finger down at the first stop, through the others in steps per leg, lifted at the last.
    void swipeThrough(const std::vector<QPointF> &stops, int steps);
    // Every thumbnail asked for so far arrives, each in a colour of its own.
    void deliverThumbnails();
    QPointF cellCenter(int index) const {
        return platform::rectInAncestor(cellAt(index), window.get()).center();
    }

    // Each grid starts with "original" off, whatever a test before chose; a tap on it is undone at the end.
    orvotest::ScopedPreference original{HLPhotoPickerManager::kOriginalDefaultsKey, false};
    orvotest::ScriptedPhotoLibrary library;
    std::shared_ptr<HLPhotoPickerConfig> config = std::make_shared<HLPhotoPickerConfig>();
    QList<HLPhotoItemPtr> lastSelected;
    platform::ViewController *root = nullptr;
    HLNavigationController *rootStack = nullptr;
    HLNavigationController *stack = nullptr;
    HLPhotoPickerPicListVC *grid = nullptr;
    PickerCaller *caller = nullptr;
};
