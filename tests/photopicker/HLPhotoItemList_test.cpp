/*
 * Tests HLPhotoItemList, a list whose rows come from numbered entries of a shared items store. An
 * item is built by the store's function on its first read, and from then on every list built on
 * that store, and every copy, holds the same object. The second test builds a thousand-asset album
 * through the manager. It checks order, kinds and the typed lists, and that each item keeps what
 * was true when its build ran.
 */
#include "photopicker/HLPhotoItemList.h"

#include "photopicker/HLPhotoPickerManager.h"
#include "support/ScriptedPhotoLibrary.h"

#include <gtest/gtest.h>

using orvotest::ScriptedPhotoLibrary;
using platform::photos::PhotoAsset;

namespace {

// Five entries whose maker logs each entry it builds and stamps it into dateItem, so the test sees
// what was made and in which order.
struct Counted {
    QList<qsizetype> made;
    std::shared_ptr<HLPhotoItemList::Items> items = HLPhotoItemList::items(5, [this](qsizetype entry) {
        made << entry;
        auto item = std::make_shared<HLPhotoItem>();
        item->dateItem = entry;
        return item;
    });
};

}  // namespace

TEST(HLPhotoItemList, MakesEachItemOnItsFirstReadAndSharesIt) {
    Counted counted;
    HLPhotoItemList all(counted.items), odd(counted.items);
    for (qsizetype entry = 0; entry < 5; ++entry) {
        all.appendEntry(entry);
        if (entry % 2) odd.appendEntry(entry);
    }
    const auto camera = std::make_shared<HLPhotoItem>();
    // The camera item at row 0 moves every entry down by one, so entry 3 is read at row 4.
    all.insert(0, camera);
    EXPECT_EQ(all.size(), 6);
    EXPECT_TRUE(counted.made.isEmpty()) << "nothing is made before a row is read";

    const HLPhotoItemPtr third = all.at(4);
    EXPECT_EQ(third->dateItem, 3);
    EXPECT_EQ(all.at(4), third) << "read again, the same object";
    // odd holds entries 1 and 3, so entry 3 is its row 1.
    EXPECT_EQ(odd.at(1), third) << "the other list of the build holds the same object";
    const HLPhotoItemList copy = all;
    EXPECT_EQ(copy.at(4), third);
    EXPECT_EQ(counted.made, QList<qsizetype>({3}));

    EXPECT_EQ(all.indexOf(third), 4);
    EXPECT_EQ(odd.indexOf(third), 1);
    EXPECT_EQ(all.indexOf(camera), 0);
    // The camera item was inserted into all only.
    EXPECT_EQ(odd.indexOf(camera), -1);
    EXPECT_EQ(all.indexOf(std::make_shared<HLPhotoItem>()), -1);
    EXPECT_EQ(all.indexOf(nullptr), -1);

    const QList<HLPhotoItemPtr> every = all.toList();
    ASSERT_EQ(every.size(), 6);
    EXPECT_EQ(every[0], camera);
    for (qsizetype row = 1; row < 6; ++row) EXPECT_EQ(every[row]->dateItem, row - 1);
    // toList reads every row, and entry 3 was already made, so the log gains 0, 1, 2 and 4, once
    // each.
    EXPECT_EQ(counted.made, QList<qsizetype>({3, 0, 1, 2, 4})) << "each entry made once";
}

TEST(HLPhotoItemList, ALongAlbumListsInOrderAndKeepsWhatWasTrueWhenItWasBuilt) {
    ScriptedPhotoLibrary library;
    QList<PhotoAsset> assets;
    // Every asset whose index ends in 3 is a video, 100 in all; images whose index ends in 07 get
    // the flag that shows up as isICloud.
    for (int i = 0; i < 1000; ++i)
        assets << (i % 10 == 3 ? ScriptedPhotoLibrary::video(QString::number(i), 1)
                               : ScriptedPhotoLibrary::image(QString::number(i), 0, i % 100 == 7));
    auto album = std::make_shared<HLAlbumItem>();
    album->result = assets;
    album->index = 2;
    HLPhotoPickerManager manager;
    manager.configuration()->type = 2;
    manager.configuration()->reverseDate = true;
    HLPhotoItemList all, photos, videos;
    const auto build = [&] {
        manager.getPhotoListWithAlbum(
            album, [&](const HLPhotoItemList &a, const HLPhotoItemList &, const HLPhotoItemList &p,
                       const HLPhotoItemList &v, const HLPhotoItemPtr &) {
                all = a;
                photos = p;
                videos = v;
            });
    };
    build();
    ASSERT_EQ(all.size(), 1000);
    EXPECT_EQ(photos.size(), 900);
    EXPECT_EQ(videos.size(), 100);

    // A download that ends after a build changes nothing in it, as if every item had been made then.
    const HLPhotoItemPtr cloud = all.at(992);
    ASSERT_TRUE(cloud->isICloud);
    build();
    // The download is reported after the second build, so that build's items keep isICloud.
    manager.addICloudModel(cloud);
    EXPECT_TRUE(all.at(992)->isICloud);

    const QList<HLPhotoItemPtr> every = all.toList();
    for (int row = 0; row < 1000; ++row) {
        SCOPED_TRACE(row);
        const int i = 999 - row;  // newest first
        EXPECT_EQ(every[row]->asset.localIdentifier(), QString::number(i));
        EXPECT_EQ(every[row]->subType, i % 10 == 3 ? 1u : 0u);
        EXPECT_EQ(every[row]->videoState, i % 10 == 3 ? 1u : 0u);
        EXPECT_EQ(every[row]->dateItem, row);
        EXPECT_EQ(every[row]->currentAlbumIndex, 2);
    }
    // Rows 0 to 5 are indexes 999 to 994, so row 6 is index 993, the newest video, and it opens
    // the video list.
    EXPECT_EQ(videos.at(0), every[6]) << "the typed lists hold the same objects";
    // Row 0 is index 999, an image, so it opens the photo list.
    EXPECT_EQ(photos.indexOf(every[0]), 0);

    build();
    EXPECT_FALSE(all.at(992)->isICloud) << "the next build sees the download";
    // The third build still flags row 892: index 999 − 892 = 107, which ends in 07.
    EXPECT_TRUE(all.at(892)->isICloud);
}
