// The gift list: how a row shows each hand-out state, reused rows, which taps act, the list's height rule
// and the close button.
#include "GiftFixture.h"

#include "gifts/OVGiftItemCell.h"
#include "gifts/OVGiftMultiSelectView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "uikit/UIColor+HLHexString.h"
#include "uikit/UIColor+Theme.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using gifttest::gift;

namespace {

// Where a row's tip label sits: its bottom 2 points above the picture's bottom, or its top 2
// points below the operate button.
enum class TipPlace { BottomRight, BelowButton };

// The expected look of one row: the button's title, background and title colour, and the tip's
// text, colour, place and visibility.
struct RowLook {
    const char *name;
    OVGiftItem gift;
    QString title;
    QString background;
    QColor titleColor;
    QString tip;
    QColor tipColor;
    TipPlace place;
    bool tipVisible;
};

const QString kTime = u"2024-10-12 10:21"_s;

// Statuses 1 and 4 share the orange look; without a time, their tip keeps only its prefix and is
// hidden. Status 2 keeps the to-hand-out button with a red tip below it, and status 3 turns grey.
// An unknown status 7 or a missing status looks like status 0.
std::vector<RowLook> rowLooks() {
    const QColor white = Qt::white;
    const QColor blue = colorWithHexString(u"06b2fc"_s);
    return {
        {"ToHandOut", gift(0), u"发放"_s, u"06b2fc"_s, white, u""_s, Qt::black, TipPlace::BottomRight, false},
        {"HandedOut", gift(1, kTime), u"已发放"_s, u"ff7800"_s, white, u"发放时间"_s + kTime, blue,
         TipPlace::BottomRight, true},
        {"HandedOutNoTime", gift(1), u"已发放"_s, u"ff7800"_s, white, u"发放时间"_s, blue,
         TipPlace::BottomRight, false},
        {"Iou", gift(2), u"发放"_s, u"06b2fc"_s, white, u"待邮寄"_s, colorWithHexString(u"ef001d"_s),
         TipPlace::BelowButton, true},
        {"Expired", gift(3), u"已失效"_s, u"cccccc"_s, colorWithHexString(u"808080"_s),
         u"失效时间2024-10-20"_s, Qt::black, TipPlace::BottomRight, true},
        {"Mailed", gift(4, kTime), u"已邮寄"_s, u"ff7800"_s, white, u"发放时间"_s + kTime, blue,
         TipPlace::BottomRight, true},
        {"MailedNoTime", gift(4), u"已邮寄"_s, u"ff7800"_s, white, u"发放时间"_s, blue, TipPlace::BottomRight,
         false},
        {"Unknown", gift(7, kTime), u"发放"_s, u"06b2fc"_s, white, u""_s, Qt::black, TipPlace::BottomRight,
         false},
        {"Missing", gift(std::nullopt), u"发放"_s, u"06b2fc"_s, white, u""_s, Qt::black,
         TipPlace::BottomRight, false},
    };
}

class GiftRow : public ::testing::Test {
protected:
    // Lays the cell out at 315 by 90, so the frame checks have fixed numbers.
    static void show(OVGiftItemCell &cell, const OVGiftItem &item) {
        cell.setFrame(QRectF(0, 0, 315, 90));
        cell.configGift(item);
        cell.layoutIfNeeded();
        cell.contentView()->layoutIfNeeded();
    }

    static void expectLook(const OVGiftItemCell &cell, const RowLook &look) {
        SCOPED_TRACE(look.name);
        EXPECT_EQ(cell.operateBtn->currentTitle(), look.title);
        EXPECT_EQ(cell.operateBtn->backgroundColor(), colorWithHexString(look.background));
        EXPECT_EQ(cell.operateBtn->currentTitleColor(), look.titleColor);
        // The button stays enabled in every state, including those whose taps the list ignores.
        EXPECT_TRUE(cell.operateBtn->isEnabled());
        EXPECT_EQ(cell.tipLabel->text(), look.tip);
        EXPECT_EQ(cell.tipLabel->isHidden(), !look.tipVisible);
        // Colour is checked only for a visible tip.
        if (look.tipVisible) {
            EXPECT_EQ(cell.tipLabel->textColor(), look.tipColor);
        }
        const QRectF tip = cell.tipLabel->frame();
        // In every place, the tip's right edge is 15 points inside the content view.
        EXPECT_DOUBLE_EQ(tip.right(), cell.contentView()->bounds().width() - 15);
        if (look.place == TipPlace::BelowButton) {
            EXPECT_DOUBLE_EQ(tip.top(), cell.operateBtn->frame().bottom() + 2);
        } else {
            EXPECT_DOUBLE_EQ(tip.bottom(), cell.picView->frame().bottom() - 2);
        }
    }
};

TEST_F(GiftRow, EachStateHasItsButtonAndTip) {
    for (const RowLook &look : rowLooks()) {
        OVGiftItemCell cell;
        show(cell, look.gift);
        expectLook(cell, look);
    }
}

TEST_F(GiftRow, TheRowPlacesPictureButtonNameAndCount) {
    OVGiftItemCell cell;
    show(cell, gift(0, {}, u"<b>x</b>"_s));
    EXPECT_EQ(cell.picView->frame(), QRectF(15, 15, 60, 60));
    // The button is 60 by 26 with 15 points to its right: 315 − 15 − 60 = 240.
    EXPECT_EQ(cell.operateBtn->frame(), QRectF(315 - 15 - 60, 15, 60, 26));
    EXPECT_EQ(cell.titleLabel->text(), u"<b>x</b>"_s) << "names show as plain text";
    // 79 is the picture's right edge, 15 + 60 = 75, plus 4.
    EXPECT_DOUBLE_EQ(cell.titleLabel->frame().left(), 79);
    EXPECT_DOUBLE_EQ(cell.titleLabel->frame().top(), 17);
    EXPECT_EQ(cell.countLabel->text(), u"X1"_s);
    EXPECT_DOUBLE_EQ(cell.countLabel->frame().bottom(), 73);
}

TEST_F(GiftRow, AReusedRowTakesTheLookOfItsNewGiftOnly) {
    const std::vector<RowLook> looks = rowLooks();
    auto byName = [&](const char *name) {
        return *std::find_if(looks.begin(), looks.end(),
                             [&](const RowLook &l) { return qstrcmp(l.name, name) == 0; });
    };
    OVGiftItemCell cell;
    // Each next look is shown over an IOU row, and the IOU row's red tip below the button must not
    // stay.
    for (const char *next : {"HandedOut", "Unknown", "ToHandOut", "Expired"}) {
        show(cell, byName("Iou").gift);
        show(cell, byName(next).gift);
        expectLook(cell, byName(next));
    }
}

class GiftList : public gifttest::GiftFixture {
protected:
    void SetUp() override {
        GiftFixture::SetUp();
        showHost();
        list = host->multiSelectView;
        // Records each report; the close button reports too.
        list->setOpreateHandle(
            [this](bool operate, const std::shared_ptr<OVGiftItem> &gift, const QString &code) {
                calls.append({operate, gift, code});
            });
        // The code that every act report carries.
        list->setCurrentCode(u"GC20241012"_s);
        list->setHidden(false);
        // Brought to the front so taps reach the list rather than the host's other views.
        host->view()->bringSubviewToFront(list);
    }

    void showGifts(const QList<OVGiftItem> &gifts) {
        list->setGiftItems(OVGiftMultiSelectView::makeGiftItems(gifts));
        ui.flush();
    }
    // The visible cell in section 0, cast to the list's row type.
    OVGiftItemCell *row(int index) const {
        return static_cast<OVGiftItemCell *>(list->tableView->cellForRow({0, index}));
    }

    struct Call {
        bool operate;
        std::shared_ptr<OVGiftItem> gift;
        QString code;
    };
    OVGiftMultiSelectView *list = nullptr;
    QList<Call> calls;
};

TEST_F(GiftList, OnlyGiftsToHandOutAndIousAnswerATap) {
    const struct {
        std::optional<int> status;
        bool acts;
    } cases[] = {{0, true}, {1, false}, {2, true}, {3, false}, {4, false}, {7, false}, {std::nullopt, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status ? c.status.value() : -1);
        calls.clear();
        showGifts({gift(c.status, kTime)});
        ui.tap(row(0)->operateBtn);
        ASSERT_EQ(calls.size(), c.acts ? 1 : 0);
        if (!c.acts) continue;
        EXPECT_TRUE(calls[0].operate);
        // The report hands over the list's own shared record, so whatever the receiver changes
        // shows in the list.
        EXPECT_EQ(calls[0].gift.get(), list->giftItems()->at(0).get()) << "the very record the list holds";
        EXPECT_EQ(calls[0].code, u"GC20241012"_s);
    }
}

TEST_F(GiftList, TappingTheRowItselfDoesNothing) {
    showGifts({gift(0)});
    ui.tap(row(0)->titleLabel);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_FALSE(list->tableView->indexPathForSelectedRow().has_value());
}

TEST_F(GiftList, TheListGrowsByRowsUpToThreeThenScrolls) {
    // 200 is the height before any list is set. listHeightFor gives 130 for one row, 390 for three
    // and 550 for four.
    EXPECT_DOUBLE_EQ(list->tableView->frame().height(), 200) << "before the first list";
    EXPECT_DOUBLE_EQ(OVGiftMultiSelectView::listHeightFor(1), 130);
    EXPECT_DOUBLE_EQ(OVGiftMultiSelectView::listHeightFor(3), 390);
    EXPECT_DOUBLE_EQ(OVGiftMultiSelectView::listHeightFor(4), 550);
    // On the hub's screen (724 points under the bar, 85 of them its tool bar) three gifts fit only
    // lifted, four have less than 550 points.
    const double room = 453;
    // One gift is centred at 130, and three are lifted at 390. Four want 550 but are held to the
    // 453 points of room, and six in that room scroll.
    const struct {
        int gifts;
        double height;
        bool centred;
        bool scrolls;  // the rows and the header are taller than the list
    } cases[] = {{1, 130, true, false}, {3, 390, false, false}, {4, room, false, false}, {6, room, false, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.gifts);
        showGifts(QList<OVGiftItem>(c.gifts, gift(0)));
        EXPECT_DOUBLE_EQ(list->tableView->frame().height(), c.height);
        EXPECT_EQ(list->tableView->numberOfRows(0), c.gifts);
        EXPECT_EQ(list->tableView->contentSize().height() > c.height, c.scrolls);
        // The card's height, bottom minus top, equals the table frame's bottom.
        EXPECT_DOUBLE_EQ(list->cardView->frame().bottom(),
                         list->tableView->frame().bottom() + list->cardView->frame().top());
        EXPECT_DOUBLE_EQ(list->closeBtn->frame().top(), list->cardView->frame().bottom() + 29);
        // The close button sits 29 below the card and at least 85 above the safe-area bottom,
        // where the hub's tool bar is.
        EXPECT_LE(list->closeBtn->frame().bottom(), list->safeAreaRect().bottom() - 85);
        EXPECT_DOUBLE_EQ(list->cardView->frame().left(), 30);
        EXPECT_EQ(list->cardView->center().y() == list->bounds().center().y(), c.centred);
    }
}

// Five gifts on the scan hub: the list scrolls in the room there is, and the close button stays above the
// hub's tool bar ("输入手机号").
TEST_F(GiftList, ALongListKeepsTheCloseButtonAboveTheOwnersBar) {
    showGifts(QList<OVGiftItem>(5, gift(0)));
    const QRectF area = list->safeAreaRect();
    EXPECT_LE(list->closeBtn->frame().bottom(), area.bottom() - 85);
    EXPECT_GE(list->cardView->frame().top(), area.top());
    EXPECT_DOUBLE_EQ(list->closeBtn->frame().top(), list->cardView->frame().bottom() + 29);
    EXPECT_GT(list->tableView->contentSize().height(), list->tableView->frame().height()) << "it scrolls";
    ui.snapshot(u"gift_list_five"_s);
}

TEST_F(GiftList, TheVerySameListObjectAgainNeitherResizesNorReloads) {
    // One shared list object is set, then grown in place and set again. The second set sees the
    // same object and does nothing.
    const OVGiftMultiSelectView::GiftItems items = OVGiftMultiSelectView::makeGiftItems({gift(0)});
    list->setGiftItems(items);
    ui.flush();
    items->append(std::make_shared<OVGiftItem>(gift(1)));
    list->setGiftItems(items);
    ui.flush();
    EXPECT_DOUBLE_EQ(list->tableView->frame().height(), 130);
    EXPECT_EQ(list->tableView->numberOfRows(0), 1);

    // reloadData reads the grown list but keeps the height it had for one row.
    list->reloadData();
    ui.flush();
    EXPECT_EQ(list->tableView->numberOfRows(0), 2) << "a reload reads the list again";
    EXPECT_DOUBLE_EQ(list->tableView->frame().height(), 130) << "only a new list resizes";
}

TEST_F(GiftList, CloseSendsNoWithoutGiftOrCodeAndTheListNeverHidesItself) {
    showGifts({gift(0)});
    ui.tap(list->closeBtn);
    ASSERT_EQ(calls.size(), 1);
    EXPECT_FALSE(calls[0].operate);
    EXPECT_EQ(calls[0].gift, nullptr);
    // The code is a null QString, not just an empty one.
    EXPECT_TRUE(calls[0].code.isNull());
    EXPECT_FALSE(list->isHidden());
}

TEST_F(GiftList, PicturesLoadOnlyFromWebAddressesIntoTheGreyBox) {
    // A red 6×6 PNG, built in memory, is served by the fake server at the web address.
    QImage red(6, 6, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    server.route(u"/gift.png"_s, [png](const orvotest::RecordedRequest &) {
        orvotest::FakeReply reply;
        reply.body = png;
        reply.contentType = "image/png";
        return reply;
    });
    OVGiftItem fromWeb = gift(0);
    fromWeb.giftImg = server.url(u"/gift.png"_s);
    OVGiftItem local = gift(0);
    // A file address, which the row must not load.
    local.giftImg = u"file:///etc/hosts"_s;
    showGifts({fromWeb, local});
    ASSERT_TRUE(waitFor([&] { return !row(0)->picView->image().isNull(); }));
    EXPECT_EQ(row(0)->picView->image().bitmap().pixelColor(0, 0), QColor(Qt::red));
    // Gives the file row a second in which it could load; the server still saw only the web
    // request.
    settle(1);
    EXPECT_TRUE(row(1)->picView->image().isNull());
    EXPECT_EQ(row(1)->picView->backgroundColor(), commonBackgroundColor()) << "the light grey box stays";
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(GiftList, Snapshots) {
    showGifts({gift(0, {}, u"空气炸锅"_s)});
    ui.snapshot(u"gift_list_one"_s);
    // Four gifts in statuses 0, 2, 1 and 3 for the snapshot.
    showGifts({gift(0, {}, u"空气炸锅"_s), gift(2, {}, u"乳胶枕一对"_s), gift(1, kTime, u"定制购物袋"_s),
               gift(3, {}, u"不锈钢保温杯"_s)});
    EXPECT_TRUE(ui.showsText(u"待发放礼品："_s));
    EXPECT_TRUE(ui.showsText(u"礼品发放"_s));
    ui.snapshot(u"gift_list_four"_s);
}

}  // namespace
