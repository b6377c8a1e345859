/*
 * Drives HLPhotoPickerManager against ScriptedPhotoLibrary to check selection limits and their
 * texts, the selection-status codes the grid masks by, renumbering on deselect, how album assets
 * become typed items, and how album lists are gathered and ordered. Most tests build a fresh
 * manager, set its configuration, select items made by itemOfKind, then ask maximumOfJudgment or
 * configPhotoSelectedStatus. The list tests go through getPhotoListWithAlbum and
 * getAllPhotoAlbums, whose callbacks the helpers here expect to have run by the time the call
 * returns. Selection lives both in the manager's lists and on the items, so listing an album again
 * must carry it over to the new item objects.
 */
#include "photopicker/HLPhotoPickerManager.h"

#include "support/ScriptedPhotoLibrary.h"

#include <gtest/gtest.h>

using namespace platform::photos;
using orvotest::ScriptedPhotoLibrary;

namespace {

// Only type 3 gets an asset, a scripted video with id "v" plus its duration, so only such items
// are checked for length; types 3 and 5 get subType 1, the rest 0, and every kind but 3 has a null
// asset.
HLPhotoItemPtr itemOfKind(quint64 type, double duration = 10) {
    auto item = std::make_shared<HLPhotoItem>();
    item->type = type;
    item->subType = (type == 3 || type == 5) ? 1 : 0;
    if (type == 3) item->asset = ScriptedPhotoLibrary::video(QStringLiteral("v%1").arg(duration), duration);
    return item;
}

// Fills a printf-style %ld in the expected text the way the manager's message is filled, so
// expectations can be written with the format itself.
QString fill(const char16_t *format, long long n) {
    return QString::fromUtf16(format).replace(QStringLiteral("%ld"), QString::number(n));
}

struct Lists {
    HLPhotoPickerManager::ItemList all, previewable, photos, videos;
    HLPhotoItemPtr first;
};

// Copies the five outputs of getPhotoListWithAlbum; the lambda captures by reference, so this only
// works when the callback runs before the call returns, which every list test here relies on.
Lists listOf(HLPhotoPickerManager &manager, const HLAlbumItemPtr &album) {
    Lists lists;
    manager.getPhotoListWithAlbum(album, [&](const auto &all, const auto &previewable, const auto &photos,
                                             const auto &videos, const HLPhotoItemPtr &first) {
        lists = {all.toList(), previewable.toList(), photos.toList(), videos.toList(), first};
    });
    return lists;
}

// index becomes each item's currentAlbumIndex, as the item-kind test checks with 3.
HLAlbumItemPtr albumOf(const QList<PhotoAsset> &assets, qint64 index = 0) {
    auto album = std::make_shared<HLAlbumItem>();
    album->result = assets;
    album->count = assets.size();
    album->index = index;
    return album;
}

// Items without an asset, here the camera items, are written as "camera" so orders can be compared
// as strings.
QStringList ids(const HLPhotoPickerManager::ItemList &items) {
    QStringList out;
    for (const auto &item : items)
        out << (item->asset.isNull() ? QStringLiteral("camera") : item->asset.localIdentifier());
    return out;
}

}  // namespace

// With the defaults under type 2, nine photos fill the photo limit and the tenth is refused with
// the photo text for 9, yet a video is still allowed; once it is added, photos and videos alike
// get the combined text for 10.
TEST(HLPhotoPickerManager, DefaultLimitsForPhotosAndVideos) {
    HLPhotoPickerManager manager;
    manager.configuration()->type = 2;
    for (int i = 0; i < 9; ++i) {
        const auto photo = itemOfKind(0);
        EXPECT_FALSE(manager.maximumOfJudgment(photo)) << i;
        manager.selectedListAddPhotoModel(photo);
    }
    EXPECT_EQ(manager.maximumOfJudgment(itemOfKind(0)), fill(u"最多只能选择%ld张图片", 9));
    const auto video = itemOfKind(3);
    EXPECT_FALSE(manager.maximumOfJudgment(video));
    manager.selectedListAddPhotoModel(video);
    EXPECT_EQ(manager.maximumOfJudgment(itemOfKind(0)), fill(u"最多只能选择%ld张照片", 10));
    EXPECT_EQ(manager.maximumOfJudgment(itemOfKind(3)), fill(u"最多只能选择%ld张照片", 10));
}

// Each case starts a new manager so limits and selections do not leak between cases; a too-short
// video gets no refusal here, one over 7200 seconds does, and 7200.5 still passes.
TEST(HLPhotoPickerManager, LimitTextsByRule) {
    struct Case {
        const char *rule;
        quint64 type;
        bool together;
        qint64 videoMax;
        QList<quint64> selected;
        HLPhotoItemPtr candidate;
        std::optional<QString> text;
    };
    const Case cases[] = {
        {"photos only full",
         0,
         true,
         1,
         {0, 0, 0, 0, 0, 0, 0, 0, 0},
         itemOfKind(0),
         fill(u"最多只能选择%ld张图片", 9)},
        {"videos only full", 1, true, 1, {3}, itemOfKind(3), fill(u"最多只能选择%ld个视频", 1)},
        {"video beside photo", 2, false, 1, {0}, itemOfKind(3), QStringLiteral("视频不能和图片同时选择")},
        {"photo beside video", 2, false, 1, {3}, itemOfKind(0), QStringLiteral("图片不能和视频同时选择")},
        {"too short", 2, true, 1, {}, itemOfKind(3, 1.5), std::nullopt},
        {"too long", 2, true, 1, {}, itemOfKind(3, 7201), QStringLiteral("不能分享超过7200秒的视频")},
        {"just under", 2, true, 1, {}, itemOfKind(3, 7200.5), std::nullopt},
        {"negative limit never reached", 0, true, 20, {0}, itemOfKind(0), std::nullopt},
    };
    for (const Case &c : cases) {
        HLPhotoPickerManager manager;
        manager.configuration()->type = c.type;
        manager.configuration()->selectTogether = c.together;
        manager.configuration()->setVideoMaxNum(c.videoMax);
        for (quint64 kind : c.selected) manager.selectedListAddPhotoModel(itemOfKind(kind));
        EXPECT_EQ(manager.maximumOfJudgment(c.candidate), c.text) << c.rule;
    }
    // A minimum of 3.9 seconds shows as 3 in the text, and a 2-second video falls under it.
    HLPhotoPickerManager shortest;
    shortest.configuration()->videoMinDuration = 3.9;
    EXPECT_EQ(shortest.maximumOfJudgment(itemOfKind(3, 2)), QStringLiteral("不能分享低于3秒的视频"));
}

// The status tells the grid what is blocked, as the WhiteMask cell test shows: 0 nothing, 1 every
// unselected item, 2 unselected videos, 3 unselected photos. For example, kinds kept apart with
// one video selected and room for two videos gives 3, since photos may no longer join but another
// video may.
TEST(HLPhotoPickerManager, SelectedStatusByKindAndTogetherness) {
    struct Case {
        quint64 type;
        bool together;
        qint64 videoMax;
        QList<quint64> selected;
        quint64 status;
    };
    const Case cases[] = {
        {2, true, 1, {}, 0},   {2, true, 1, {3}, 2},
        {2, true, 2, {3}, 0},  {2, false, 1, {0}, 2},
        {2, false, 1, {3}, 1}, {2, false, 2, {3}, 3},
        {2, false, 1, {}, 0},  {0, true, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0}, 1},
        {0, true, 1, {0}, 0},  {1, true, 1, {3}, 1},
    };
    for (const Case &c : cases) {
        HLPhotoPickerManager manager;
        manager.configuration()->type = c.type;
        manager.configuration()->selectTogether = c.together;
        manager.configuration()->setVideoMaxNum(c.videoMax);
        for (quint64 kind : c.selected) manager.selectedListAddPhotoModel(itemOfKind(kind));
        // The status is recomputed only by this call, so it runs after all the selects.
        manager.configPhotoSelectedStatus();
        EXPECT_EQ(manager.selectedStatus, c.status) << c.type << " together " << c.together << " videoMax "
                                                    << c.videoMax << " n " << c.selected.size();
    }
}

// Deselecting the middle of three moves the last from index 3 to 2, and clears the removed item's
// index text and selected flag.
TEST(HLPhotoPickerManager, DeselectRenumbersTheRest) {
    HLPhotoPickerManager manager;
    const auto a = itemOfKind(0), b = itemOfKind(0), c = itemOfKind(0);
    for (const auto &item : {a, b, c}) manager.selectedListAddPhotoModel(item);
    manager.selectedListdeletePhotoModel(b);
    EXPECT_EQ(a->selectIndexStr, "1");
    EXPECT_EQ(c->selectIndexStr, "2");
    EXPECT_EQ(b->selectIndexStr, "");
    EXPECT_FALSE(b->selected);
    EXPECT_EQ(manager.selectedPhotoCount(), 2);
}

// A plain still becomes 0, a live photo 1 only because lookLivePhoto is on, a subtype with another
// bit beside the live one stays 0, a GIF by file name 2, and videos 3. The 1.5-second video gets
// videoState 1, the 7201-second one 2, and the last item's dateItem is 6, its position.
TEST(HLPhotoPickerManager, ItemListKindsCloudAndVideoStates) {
    ScriptedPhotoLibrary library;
    HLPhotoPickerManager manager;
    manager.configuration()->type = 2;
    manager.configuration()->lookLivePhoto = true;
    const QList<PhotoAsset> assets = {
        ScriptedPhotoLibrary::image("plain"),
        ScriptedPhotoLibrary::image("live", kSubtypePhotoLive),
        ScriptedPhotoLibrary::image("live+hdr", kSubtypePhotoLive | 2),
        ScriptedPhotoLibrary::image("anim", 0, false, "anim.GIF"),
        ScriptedPhotoLibrary::image("cloud", 0, true),
        ScriptedPhotoLibrary::video("short", 1.5),
        ScriptedPhotoLibrary::video("long", 7201),
    };
    const Lists lists = listOf(manager, albumOf(assets, 3));
    ASSERT_EQ(lists.all.size(), 7);
    QList<quint64> types;
    for (const auto &item : lists.all) types << item->type;
    EXPECT_EQ(types, QList<quint64>({0, 1, 0, 2, 0, 3, 3}));
    EXPECT_TRUE(lists.all[4]->isICloud);
    EXPECT_EQ(lists.all[5]->videoState, 1u);
    EXPECT_EQ(lists.all[6]->videoState, 2u);
    EXPECT_EQ(lists.photos.size(), 5);
    EXPECT_EQ(lists.videos.size(), 2);
    EXPECT_EQ(lists.all[6]->dateItem, 6);
    EXPECT_EQ(lists.all[0]->currentAlbumIndex, 3);

    // Turning off cloud downloads keeps the cloud item listed but out of the previewable list;
    // filtering then removes it from the list altogether.
    manager.configuration()->downloadICloudAsset = false;
    EXPECT_EQ(listOf(manager, albumOf(assets)).previewable.size(), 6) << "the cloud item is not previewable";
    manager.configuration()->filtrationICloudAsset = true;
    EXPECT_EQ(listOf(manager, albumOf(assets)).all.size(), 6) << "cloud items left out";

    // Adding the same cloud item twice keeps one entry, and once added, the next list no longer
    // marks that asset as in the cloud.
    manager.addICloudModel(lists.all[4]);
    manager.addICloudModel(lists.all[4]);
    EXPECT_EQ(manager.iCloudUploadCopy().size(), 1);
    EXPECT_FALSE(listOf(manager, albumOf(assets)).all[4]->isICloud) << "downloaded while the picker is open";
}

// Camera items from addLocalImagePhotoWithList follow the album's assets, or lead when reverseDate
// is on, which also reverses the assets; they keep their add order and come selected with indices,
// the second reading "2".
TEST(HLPhotoPickerManager, CameraItemsFirstOrLastByReverseDate) {
    const QList<PhotoAsset> assets = {ScriptedPhotoLibrary::image("a"), ScriptedPhotoLibrary::image("b")};
    for (bool reverse : {false, true}) {
        HLPhotoPickerManager manager;
        manager.configuration()->reverseDate = reverse;
        const auto camera1 = itemOfKind(4), camera2 = itemOfKind(4);
        manager.addLocalImagePhotoWithList({camera1, camera2});
        const Lists lists = listOf(manager, albumOf(assets));
        const QList<HLPhotoItemPtr> expected =
            reverse ? QList<HLPhotoItemPtr>{camera1, camera2} : QList<HLPhotoItemPtr>{camera1, camera2};
        if (reverse) {
            EXPECT_EQ(ids(lists.all), QStringList({"camera", "camera", "b", "a"}));
            EXPECT_EQ(lists.all.mid(0, 2), expected);
            EXPECT_EQ(lists.photos.mid(0, 2), expected);
        } else {
            EXPECT_EQ(ids(lists.all), QStringList({"a", "b", "camera", "camera"}));
            EXPECT_EQ(lists.all.mid(2), expected);
        }
        EXPECT_EQ(camera2->selectIndexStr, "2");
    }
}

// Listing an album again builds new item objects; a fresh item whose asset was selected takes the
// old object's place and index in selectedList, the selected item absent from this album stays,
// and the fifth output points to the fresh selected item.
TEST(HLPhotoPickerManager, SelectionCarriesOverToTheFreshItemsOfAnAlbum) {
    const QList<PhotoAsset> first = {ScriptedPhotoLibrary::image("a"), ScriptedPhotoLibrary::image("b")};
    const QList<PhotoAsset> second = {ScriptedPhotoLibrary::image("c"), ScriptedPhotoLibrary::image("b")};
    HLPhotoPickerManager manager;
    const Lists one = listOf(manager, albumOf(first));
    manager.selectedListAddPhotoModel(one.all[0]);
    manager.selectedListAddPhotoModel(one.all[1]);
    const Lists two = listOf(manager, albumOf(second));
    EXPECT_EQ(two.first, two.all[1]);
    EXPECT_TRUE(two.all[1]->selected);
    EXPECT_EQ(two.all[1]->selectIndexStr, "2");
    EXPECT_EQ(manager.selectedList, HLPhotoPickerManager::ItemList({one.all[0], two.all[1]}))
        << "the other album's item stays, the fresh one takes the old place";
    EXPECT_EQ(manager.selectedPhotos, manager.selectedList);
    EXPECT_NE(two.all[1], one.all[1]) << "items are new objects";
}

// Camera items are selected when added; after a deselect, the next list must not select them
// again, and selectedCameraList is emptied.
TEST(HLPhotoPickerManager, ADeselectedCameraItemStaysUnselectedInTheNextList) {
    HLPhotoPickerManager manager;
    const auto camera = itemOfKind(4);
    manager.addLocalImagePhotoWithList({camera});
    listOf(manager, albumOf({}));
    EXPECT_TRUE(camera->selected);
    manager.selectedListdeletePhotoModel(camera);
    listOf(manager, albumOf({}));
    EXPECT_FALSE(camera->selected);
    EXPECT_EQ(camera->selectIndexStr, "");
    EXPECT_TRUE(manager.selectedCameraList.isEmpty());
}

// visitEndOrder sets the order in which the scripted collection visits finish. The first call
// passes true and reports only the camera roll, with its count of 2, to the first block, leaving
// the list block uncalled and the album cache empty.
TEST(HLPhotoPickerManager, AlbumListsFirstAndFullLoads) {
    ScriptedPhotoLibrary library;
    library.addCollection({"smart/videos", "Videos", kCollectionTypeSmartAlbum, 202},
                          {ScriptedPhotoLibrary::video("v", 5)});
    library.addCollection({"smart/deleted", "Recently Deleted", kCollectionTypeSmartAlbum, 1000000201},
                          {ScriptedPhotoLibrary::image("gone")});
    library.addCollection({"smart/empty", "Favorites", kCollectionTypeSmartAlbum, 203}, {});
    library.addCollection(
        {"smart/roll", "Camera Roll", kCollectionTypeSmartAlbum, kSubtypeSmartAlbumUserLibrary},
        {ScriptedPhotoLibrary::image("a"), ScriptedPhotoLibrary::video("v", 5)});
    library.addCollection({"album/trip", "Screenshots", kCollectionTypeAlbum, kSubtypeAlbumRegular},
                          {ScriptedPhotoLibrary::image("a")});
    library.addCollection({"album/none", "空", kCollectionTypeAlbum, kSubtypeAlbumRegular}, {});
    library.visitEndOrder = {"smart/videos", "smart/deleted", "smart/empty", "smart/roll"};

    HLPhotoPickerManager manager;
    manager.configuration()->type = 2;
    HLAlbumItemPtr roll;
    bool listed = false;
    manager.getAllPhotoAlbums([&](const HLAlbumItemPtr &album) { roll = album; },
                              [&](const QList<HLAlbumItemPtr> &) { listed = true; }, true);
    ASSERT_TRUE(roll);
    EXPECT_EQ(roll->albumName, "Camera Roll");
    EXPECT_EQ(roll->count, 2);
    EXPECT_FALSE(listed);
    EXPECT_TRUE(manager.albumsCopy().isEmpty());

    QList<HLAlbumItemPtr> albums;
    // A full load puts the camera roll first, drops the recently deleted album and every empty
    // album, smart or user, lists Screenshots under its Chinese title, and numbers indices in list
    // order.
    manager.getAllPhotoAlbums(
        {}, [&](const QList<HLAlbumItemPtr> &list) { albums = list; }, false);
    QStringList names;
    for (const auto &album : albums) names << album->albumName + QString::number(album->index);
    EXPECT_EQ(names, QStringList({"Camera Roll0", "Videos1", QStringLiteral("屏幕快照2")}));

    // Under type 0 the videos album has no matching asset, so it counts as empty and is dropped.
    manager.configuration()->type = 0;
    manager.getAllPhotoAlbums(
        {}, [&](const QList<HLAlbumItemPtr> &list) { albums = list; }, false);
    EXPECT_EQ(albums.size(), 2) << "the videos album is empty under the photo filter";
}

TEST(HLPhotoPickerManager, CameraRollFirstWhateverOrderTheVisitsEnd) {
    // Empty: the library's own pool, with visits that really overlap (the run under ThreadSanitizer).
    const QList<QStringList> orders = {
        {"smart/roll", "smart/videos", "smart/favorites"},
        {"smart/videos", "smart/roll", "smart/favorites"},
        {"smart/favorites", "smart/videos", "smart/roll"},
        {},
    };
    // Whatever order the visits end in, the camera roll comes first, the user album last, and
    // indices run 0 to 3; the empty order repeats twenty times because real overlaps vary from run
    // to run.
    for (const QStringList &order : orders) {
        SCOPED_TRACE(order.join(u',').toStdString());
        ScriptedPhotoLibrary library;
        library.addCollection({"smart/videos", "Videos", kCollectionTypeSmartAlbum, 202},
                              {ScriptedPhotoLibrary::video("v", 5)});
        library.addCollection(
            {"smart/roll", "Camera Roll", kCollectionTypeSmartAlbum, kSubtypeSmartAlbumUserLibrary},
            {ScriptedPhotoLibrary::image("a"), ScriptedPhotoLibrary::video("v", 5)});
        library.addCollection({"smart/favorites", "Favorites", kCollectionTypeSmartAlbum, 203},
                              {ScriptedPhotoLibrary::image("a")});
        library.addCollection({"album/trip", "Trip", kCollectionTypeAlbum, kSubtypeAlbumRegular},
                              {ScriptedPhotoLibrary::image("a")});
        library.visitEndOrder = order;
        HLPhotoPickerManager manager;
        manager.configuration()->type = 2;
        for (int round = 0; round < (order.isEmpty() ? 20 : 1); ++round) {
            QList<HLAlbumItemPtr> albums;
            manager.getAllPhotoAlbums(
                {}, [&](const QList<HLAlbumItemPtr> &list) { albums = list; }, false);
            ASSERT_EQ(albums.size(), 4);
            EXPECT_EQ(albums[0]->albumName, "Camera Roll");
            EXPECT_EQ(albums[3]->albumName, "Trip") << "user albums after the smart ones";
            for (qsizetype i = 0; i < albums.size(); ++i) EXPECT_EQ(albums[i]->index, i);
        }
    }
}

// Without a camera roll collection the first block is never called.
TEST(HLPhotoPickerManager, NoCameraRollNoFirstBlock) {
    ScriptedPhotoLibrary library;
    library.addCollection({"smart/videos", "Videos", kCollectionTypeSmartAlbum, 202}, {});
    HLPhotoPickerManager manager;
    bool called = false;
    manager.getAllPhotoAlbums([&](const HLAlbumItemPtr &) { called = true; }, {}, true);
    EXPECT_FALSE(called);
}
