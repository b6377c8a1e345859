/*
 * Checks the row and record models without any screen: the verification form's row factories and
 * picture list, the creation form's row factories, and how fair, brand and verification records
 * map from JSON. Picture rows hold one add tile that stays last. insertPic and insertPics put new
 * pictures before it, while deletePic removes by pointer identity and never removes the add tile.
 * The record tests show that mapped fields come out as the strings or numbers the models hold,
 * whatever JSON type the reply used.
 */
#include "platform/foundation/Records.h"
#include "welfare/HLWelfareCheckActivityItem.h"
#include "welfare/HLWelfareCheckConfirmCellItem.h"
#include "welfare/HLWelfareCheckRecordItem.h"
#include "welfare/HLWelfareCheckSellerItem.h"
#include "welfare/HLWelfareCreateCellItem.h"

#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

using Row = std::shared_ptr<HLWelfareCheckConfirmCellItem>;
using Pic = HLWelfareCheckConfirmCellItem::Pic;
using Kind = HLWelfareCheckConfirmCellItem::Kind;

// A picture item with only its file name set; two calls with the same name give two distinct
// objects.
Pic picture(const QString &name) {
    auto pic = std::make_shared<HLWelfareCheckConfirmPicItem>();
    pic->filename = name;
    return pic;
}

TEST(WelfareFormRows, EachFactorySetsItsKindAndOnlyPictureRowsHoldTheAddTile) {
    const struct {
        Row (*factory)();
        Kind kind;
    } cases[] = {
        {&HLWelfareCheckConfirmCellItem::factoryNameItem, Kind::Name},
        {&HLWelfareCheckConfirmCellItem::factorySellerItem, Kind::Seller},
        {&HLWelfareCheckConfirmCellItem::factoryOrderTypeItem, Kind::OrderType},
        {&HLWelfareCheckConfirmCellItem::factoryActivityItem, Kind::Activity},
        {&HLWelfareCheckConfirmCellItem::factoryUserNameItem, Kind::UserName},
        {&HLWelfareCheckConfirmCellItem::factoryPhoneItem, Kind::Phone},
        {&HLWelfareCheckConfirmCellItem::factoryOrderItem, Kind::Order},
        {&HLWelfareCheckConfirmCellItem::factoryAmountItem, Kind::Amount},
        {&HLWelfareCheckConfirmCellItem::factoryCashbackItem, Kind::Cashback},
        {&HLWelfareCheckConfirmCellItem::factoryCashbackMoneyItem, Kind::CashbackMoney},
        {&HLWelfareCheckConfirmCellItem::factoryOrderPicItem, Kind::OrderPic},
        {&HLWelfareCheckConfirmCellItem::factoryPayPicItem, Kind::PayPic},
        {&HLWelfareCheckConfirmCellItem::factoryRemarkItem, Kind::Remark},
        {&HLWelfareCheckConfirmCellItem::factoryPayTypeItem, Kind::PayType},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(quint64(c.kind));
        // Called twice to check that each call returns a new shared object.
        const Row row = c.factory();
        const Row again = c.factory();
        EXPECT_NE(row, again) << "every call makes a new row";
        EXPECT_EQ(row->kind(), c.kind);
        EXPECT_EQ(row->index, 0);
        // Content starts null rather than empty, unlike a remark row once its cell has been shown.
        EXPECT_TRUE(row->content.isNull());
        EXPECT_FALSE(row->selectActivity || row->selectSeller || row->disableEdit);
        // Only the two picture kinds start with a list, and it holds just the add tile, flagged
        // isDefalut.
        if (c.kind == Kind::OrderPic || c.kind == Kind::PayPic) {
            ASSERT_EQ(row->picList.size(), 1u);
            EXPECT_EQ(row->picList[0], row->defaultItem());
            EXPECT_TRUE(row->picList[0]->isDefalut);
        } else {
            EXPECT_TRUE(row->picList.empty());
        }
    }
}

TEST(WelfareFormRows, PicturesComeInOrderWithTheAddTileLast) {
    const Row row = HLWelfareCheckConfirmCellItem::factoryOrderPicItem();
    const Pic add = row->defaultItem();
    // defaultItem returns the same object every time, so comparing list entries against it works.
    EXPECT_EQ(row->defaultItem(), add) << "the add tile is made once";

    const Pic first = picture(u"a.png"_s), second = picture(u"b.png"_s);
    // Each insert goes before the add tile and keeps the order of insertion: [a, b, add].
    row->insertPic(first);
    row->insertPic(second);
    EXPECT_EQ(row->picList, (std::vector<Pic>{first, second, add}));

    // Deleting the add tile leaves the list unchanged.
    row->deletePic(add);
    EXPECT_EQ(row->picList, (std::vector<Pic>{first, second, add})) << "the add tile cannot be deleted";

    // An equal-looking picture is another tile: removal goes by identity.
    row->deletePic(picture(u"a.png"_s));
    EXPECT_EQ(row->picList.size(), 3u);

    row->deletePic(first);
    EXPECT_EQ(row->picList, (std::vector<Pic>{second, add}));
    row->deletePic(second);
    EXPECT_EQ(row->picList, (std::vector<Pic>{add}));
}

TEST(WelfareFormRows, PickedPhotosBecomeNewPicturesBeforeTheAddTile) {
    const Row row = HLWelfareCheckConfirmCellItem::factoryPayPicItem();
    const Pic add = row->defaultItem();
    const Pic earlier = picture(u"camera.JPG"_s);
    row->insertPic(earlier);

    QList<HLPhotoItemPtr> picked;
    for (int i = 0; i < 2; ++i) {
        auto item = std::make_shared<HLPhotoItem>();
        item->filename = u"p%1.JPG"_s.arg(i);
        item->filepath = u"/pictures/p%1.JPG"_s.arg(i);
        // The items get different widths, 300 and 301, so each copied size can be told apart.
        item->setImageSize({300.0 + i, 400});
        picked.append(item);
    }
    // A new picture item is made per photo, copying name, path and size, with no URL and not
    // flagged as the add tile, and placed after the earlier picture.
    row->insertPics(picked);
    ASSERT_EQ(row->picList.size(), 4u);
    EXPECT_EQ(row->picList[0], earlier);
    for (int i = 0; i < 2; ++i) {
        const Pic &pic = row->picList[size_t(i) + 1];
        EXPECT_EQ(pic->filename, u"p%1.JPG"_s.arg(i));
        EXPECT_EQ(pic->filepath, u"/pictures/p%1.JPG"_s.arg(i));
        EXPECT_EQ(pic->imageSize, QSizeF(300.0 + i, 400));
        EXPECT_TRUE(pic->fileUrl.isEmpty());
        EXPECT_FALSE(pic->isDefalut);
    }
    EXPECT_EQ(row->picList.back(), add);

    // Nothing picked only puts the add tile back at the end.
    const Pic stray = picture(u"stray.png"_s);
    // The stray is pushed after the add tile, which breaks the usual order: [earlier, p0, p1, add,
    // stray].
    row->picList.push_back(stray);
    // An empty pick only moves the add tile to the end: [earlier, p0, p1, stray, add], still five
    // entries with the stray at index 3.
    row->insertPics({});
    EXPECT_EQ(row->picList.size(), 5u);
    EXPECT_EQ(row->picList[3], stray);
    EXPECT_EQ(row->picList.back(), add);
}

TEST(WelfareCreationRows, EachFactoryGivesAFreshRowWithOnlyItsKind) {
    // The order matters: each factory's cellType must equal its place in this list, 0 to 17.
    const std::vector<HLWelfareCreateCellItem (*)()> factories = {
        &HLWelfareCreateCellItem::factoryNameItem,
        &HLWelfareCreateCellItem::factoryCategoryItem,
        &HLWelfareCreateCellItem::factoryCouponAmountItem,
        &HLWelfareCreateCellItem::factoryCouponConditionItem,
        &HLWelfareCreateCellItem::factoryBeginDateItem,
        &HLWelfareCreateCellItem::factoryEndDateItem,
        &HLWelfareCreateCellItem::factoryInstructionsItem,
        &HLWelfareCreateCellItem::factoryTotalCountItem,
        &HLWelfareCreateCellItem::factoryPersonCountItem,
        &HLWelfareCreateCellItem::factoryRepeatGetItem,
        &HLWelfareCreateCellItem::factoryEnableItem,
        &HLWelfareCreateCellItem::factoryCashbackItem,
        &HLWelfareCreateCellItem::factoryGiftPicItem,
        &HLWelfareCreateCellItem::factoryWelfareInfoItem,
        &HLWelfareCreateCellItem::factoryTotalInfoItem,
        &HLWelfareCreateCellItem::factoryPersonInfoItem,
        &HLWelfareCreateCellItem::factoryRepeatInfoItem,
        &HLWelfareCreateCellItem::factoryMoreInfoItem,
    };
    for (size_t type = 0; type < factories.size(); ++type) {
        SCOPED_TRACE(type);
        const HLWelfareCreateCellItem row = factories[type]();
        EXPECT_EQ(row.cellType, type);
        // Every text field starts null, the numbers start at zero and both flags start false.
        EXPECT_TRUE(row.content.isNull() && row.filePath.isNull() && row.fileUrl.isNull());
        EXPECT_EQ(row.categoryType, 0u);
        EXPECT_EQ(row.limitedCount, 0);
        EXPECT_FALSE(row.limited || row.enable);
    }
}

TEST(WelfareChoiceRecords, FairsBrandsAndVerificationsReadTheirReplyKeys) {
    // 9007199254740993 is 2^53 + 1, which a double cannot hold exactly; the expected string keeps
    // its final digit 3.
    const auto fairs = platform::mapArray<HLWelfareCheckActivityItem>(QJsonArray{
        QJsonObject{{"id", 9007199254740993LL}, {"fair_name", u"第58届家博会"_s}, {"title", "ignored"}},
        QJsonObject{{"id", "12"}}});
    // The second fair has only a string id, so its title maps to an empty string; the first fair's
    // extra "title" key is not read.
    ASSERT_EQ(fairs.size(), 2);
    EXPECT_EQ(fairs[0].activityId, u"9007199254740993"_s) << "a long id keeps every digit";
    EXPECT_EQ(fairs[0].title, u"第58届家博会"_s);
    EXPECT_FALSE(fairs[0].selected);
    EXPECT_EQ(fairs[1].activityId, u"12"_s);
    EXPECT_TRUE(fairs[1].title.isEmpty());

    // The numeric seller_id 31 and the string brand_id "7" both end up as strings.
    const auto brand = platform::map<HLWelfareCheckSellerItem>(QJsonObject{{"seller_id", 31},
                                                                           {"seller_name", u"林氏"_s},
                                                                           {"brand_id", "7"},
                                                                           {"brand_name", u"红木"_s},
                                                                           {"str", u"林氏-红木"_s}});
    EXPECT_EQ(brand.seller_id, u"31"_s);
    EXPECT_EQ(brand.seller_name, u"林氏"_s);
    EXPECT_EQ(brand.brand_id, u"7"_s);
    EXPECT_EQ(brand.brand_name, u"红木"_s);
    EXPECT_EQ(brand.str, u"林氏-红木"_s);

    // The string "2" maps to the numeric type 2, while the numbers 100 and 1765584000 map to the
    // strings in full_money and add_time.
    const auto record = platform::map<HLWelfareCheckRecordItem>(QJsonObject{{"type", "2"},
                                                                            {"type_name", u"返现"_s},
                                                                            {"mobile", "138****0000"},
                                                                            {"back_money", "12.50"},
                                                                            {"full_money", 100},
                                                                            {"add_time", 1765584000}});
    EXPECT_EQ(record.type, 2u);
    EXPECT_EQ(record.type_name, u"返现"_s);
    EXPECT_EQ(record.back_money, u"12.50"_s);
    EXPECT_EQ(record.full_money, u"100"_s);
    EXPECT_EQ(record.add_time, u"1765584000"_s);
}

}  // namespace
