/*
 * Tests the "来源" row that the new-customer form can carry under its customer-source row: a
 * channel-type selector beside a data field that is typed or chosen. host() adds the row to the
 * form once, reloads the table and returns its cell, so tests call it again after every change
 * that reloads. The checks cover when the field may be typed and its digit rules, the type and
 * channel option lists with their arrow rotations, the toasts for missing or empty data, and
 * loading channel types on demand, including a late silent load that must not clear another
 * request's waiting message.
 */
#include "NewCustomerFixture.h"

#include "customers/OVSourceSelectCell.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "uikit/HLTurningButton.h"

#include <gtest/gtest.h>
#include <numbers>

using namespace Qt::StringLiterals;
using orvotest::failure;
using orvotest::ok;

namespace {

using customertest::kChannel;
using customertest::kFairs;

// Builds a channel type carrying only an id and a name.
OVChannelTypeModel channelType(const QString &id, const QString &name) {
    OVChannelTypeModel type;
    type.mId = id;
    type.name = name;
    return type;
}

// The form with a "来源" row under its customer-source row, as a form that carries one shows it.
class SourceSelectRow : public customertest::NewCustomerFixture {
protected:
    OVSourceSelectCell *host() {
        // The row goes into section 4 once. Later calls only reload, so the cell shows the model's
        // current state.
        if (!form->ovSourceItem) {
            form->ovSourceItem = OVCustomerInputModel::factoryCustomerInputModel(
                OVNewCustomerVC::kSourceSelectTitle, {}, false, {}, {}, {});
            form->dataSource[4].append(form->ovSourceItem);
        }
        form->mTableView->reloadData();
        // Returns null if the row's cell is not an OVSourceSelectCell.
        return qobject_cast<OVSourceSelectCell *>(cellOf(form->ovSourceItem));
    }
    // The HUD text on the form's view, which is where the toasts appear.
    QString toast() const { return ui.hudText(form->view()); }
};

TEST_F(SourceSelectRow, TheEntryCanBeTypedOnlyWithoutAChosenType) {
    open();
    QList<platform::IndexPath> reported;
    // The field can be typed when no type is chosen, or when the chosen type's id is "0" or empty.
    // With id "5" it is locked, and tapping its button reports the row's index path to the block
    // instead.
    const struct {
        const char *what;
        std::optional<OVChannelTypeModel> type;
        bool typeable;
    } cases[] = {
        {"no type", std::nullopt, true},
        {"type id 0", channelType(u"0"_s, u"其他"_s), true},
        {"type without id", channelType({}, u"其他"_s), true},
        {"type id 5", channelType(u"5"_s, u"线上"_s), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The first call makes sure the row exists before its type is set. The second reloads so
        // the cell shows that type.
        host();
        form->ovSourceItem->channelTypeItem = c.type;
        OVSourceSelectCell *cell = host();
        ASSERT_NE(cell, nullptr);
        cell->didClickSourceDataBtnBlock = [&](const platform::IndexPath &path) { reported.append(path); };
        EXPECT_EQ(cell->titleLabel->text(), u"来源"_s);
        EXPECT_EQ(cell->typeTextView->text(), c.type ? c.type->name : QString());
        EXPECT_EQ(cell->dataTextView->isEnabled(), c.typeable);
        EXPECT_EQ(cell->dataTextView->placeholder(), u"无"_s);
        EXPECT_FALSE(cell->typeTextView->isEnabled());
        reported.clear();
        ui.tap(cell->dataBtn);
        settle(0.5);
        if (c.typeable) {
            EXPECT_TRUE(reported.isEmpty());
        } else {
            EXPECT_EQ(reported, QList{form->indexPathOf(form->ovSourceItem)});
        }
        // Ending editing between cases keeps a focused field from carrying into the next one.
        form->view()->endEditing(true);
        settle(0.5);
    }
}

TEST_F(SourceSelectRow, OnlyDigitsAndAtMostElevenOfThem) {
    open();
    OVSourceSelectCell *cell = host();
    // The letter in "12a3" is refused and the digits are kept. The field holds at most eleven
    // digits, and a full field can still be shortened.
    ui.type(cell->dataTextView, u"12a3"_s);
    EXPECT_EQ(cell->dataTextView->text(), u"123"_s) << "a letter is refused";
    ui.type(cell->dataTextView, u"45678901"_s);
    EXPECT_EQ(cell->dataTextView->text(), u"12345678901"_s) << "the eleventh digit is taken";
    ui.type(cell->dataTextView, u"2"_s);
    EXPECT_EQ(cell->dataTextView->text(), u"12345678901"_s) << "the twelfth is not";
    ui.backspace();
    EXPECT_EQ(cell->dataTextView->text().size(), 10) << "a full field can still be shortened";
    form->view()->endEditing(true);
    // Ending editing copies the field's text into the row's model.
    EXPECT_EQ(form->ovSourceItem->text, cell->dataTextView->text());
}

TEST_F(SourceSelectRow, TheSelectorsOpenTheChannelTypesAndTheirChannels) {
    open();
    OVSourceSelectCell *cell = host();
    ui.tap(cell->typeBtn);
    ASSERT_TRUE(settleWhile([&] { return !listShowing(); }));
    settle(0.5);
    EXPECT_EQ(form->selectViewType(), OVNewCustomerVC::ChannelTypes);
    EXPECT_EQ(form->optionSelectView()->rowTitles(), (QStringList{u"线上"_s, u"转介绍"_s}));
    EXPECT_EQ(form->optionSelectView()->direction(), platform::PopoverList::Direction::Above);
    // The arrow turns by pi while its list is open and turns back to 0 when the list closes.
    EXPECT_DOUBLE_EQ(cell->typeActView->rotation(), std::numbers::pi);
    EXPECT_DOUBLE_EQ(cell->dataActView->rotation(), 0);
    ui.snapshot(u"source_select_types"_s);
    ui.tap(u"线上"_s);
    settle(0.5);
    // Choosing a type reloads the table, so the cell is fetched again.
    cell = host();
    EXPECT_DOUBLE_EQ(cell->typeActView->rotation(), 0);
    EXPECT_EQ(form->ovSourceItem->channelTypeItem->mId, u"5"_s);
    // Choosing "线上" (id 5) preselects its first channel and locks the field against typing.
    EXPECT_EQ(form->ovSourceItem->channelDataItem->name, u"公众号"_s) << "the first channel is preselected";
    EXPECT_EQ(cell->typeTextView->text(), u"线上"_s);
    EXPECT_EQ(cell->dataTextView->text(), u"公众号"_s);
    EXPECT_FALSE(cell->dataTextView->isEnabled());

    ui.tap(cell->dataBtn);
    ASSERT_TRUE(settleWhile([&] { return !listShowing(); }));
    settle(0.5);
    EXPECT_EQ(form->selectViewType(), OVNewCustomerVC::Channels);
    EXPECT_EQ(form->optionSelectView()->rowTitles(), QStringList{u"公众号"_s});
    EXPECT_DOUBLE_EQ(cell->dataActView->rotation(), std::numbers::pi);
    form->optionSelectView()->dismiss();
    settle(0.5);
    EXPECT_DOUBLE_EQ(cell->dataActView->rotation(), 0);

    // A type without channels.
    ui.tap(cell->typeBtn);
    ASSERT_TRUE(settleWhile([&] { return !listShowing(); }));
    settle(0.5);
    // "转介绍" has no channels, so no channel is chosen, and the channel button shows a toast instead
    // of a list.
    ui.tap(u"转介绍"_s);
    settle(0.5);
    EXPECT_FALSE(form->ovSourceItem->channelDataItem.has_value());
    ui.tap(host()->dataBtn);
    settle(0.3);
    EXPECT_EQ(toast(), u"无渠道类型选择"_s);
    EXPECT_FALSE(listShowing());

    // Two seconds let the earlier toast clear before the next one is read.
    settle(2);
    // With no type chosen at all, the channel button asks for a type first.
    form->ovSourceItem->channelTypeItem.reset();
    form->didClickSourceDataBtn(form->indexPathOf(form->ovSourceItem));
    settle(0.3);
    EXPECT_EQ(toast(), u"请先选择渠道类型"_s);
}

TEST_F(SourceSelectRow, ChannelTypesAreLoadedWhenAbsentAndMayBeNone) {
    // A failed start-up load leaves the channel types absent.
    server.reply(kChannel, failure(500, u"渠道未配置"_s));
    form = push(new OVNewCustomerVC);
    ASSERT_TRUE(waitFor([&] { return server.count(kChannel) == 1 && form->valueConfig; }));
    settle(1);
    EXPECT_FALSE(form->channelList.has_value());

    server.reply(kChannel,
                 orvotest::FakeReply::json(ok(customertest::channelData(customertest::giftActivities())),
                                           orvotest::FakeReply::Mode::Hold));
    // With no types loaded, the type button loads them and shows the waiting message until the
    // held answer is released.
    ui.tap(host()->typeBtn);
    ASSERT_TRUE(waitFor([&] { return server.count(kChannel) == 2; }));
    EXPECT_EQ(toast(), u"正在请求，请稍后"_s);
    server.release();
    ASSERT_TRUE(waitFor([&] { return listShowing(); }));
    EXPECT_EQ(form->selectViewType(), OVNewCustomerVC::ChannelTypes);
    form->optionSelectView()->dismiss();
    settle(1);

    // An empty but present list is not loaded again and gives "暂无数据".
    form->channelList = QList<OVChannelTypeModel>();
    ui.tap(host()->typeBtn);
    settle(0.3);
    EXPECT_EQ(toast(), u"暂无数据"_s);
    EXPECT_FALSE(listShowing());
}

// The form's silent start-up loads may answer late: one that comes while a tap's request is out leaves
// that request's waiting message up.
TEST_F(SourceSelectRow, ALateSilentLoadLeavesAnotherRequestsWaitingMessageUp) {
    server.reply(kChannel, failure(500, u"渠道未配置"_s));
    form = push(new OVNewCustomerVC);
    ASSERT_TRUE(waitFor(
        [&] { return server.count(kFairs) == 1 && server.count(kChannel) == 1 && form->valueConfig; }));
    settle(1);

    // The tap's channel request is held so it is still out while another load completes.
    server.reply(kChannel,
                 orvotest::FakeReply::json(ok(customertest::channelData(customertest::giftActivities())),
                                           orvotest::FakeReply::Mode::Hold));
    ui.tap(host()->typeBtn);
    ASSERT_TRUE(waitFor([&] { return server.count(kChannel) == 2; }));
    ASSERT_EQ(toast(), u"正在请求，请稍后"_s);
    // A silent fair load is answered while the tap's request is held, and the waiting message must
    // stay up.
    form->requestForActivityListWithShowHud(false);  // a silent load, answered while the tap's is held
    ASSERT_TRUE(waitFor([&] { return server.count(kFairs) == 2; }));
    settle(0.5);
    EXPECT_EQ(toast(), u"正在请求，请稍后"_s) << "the tap's request is still out";
    server.release();
    ASSERT_TRUE(waitFor([&] { return listShowing(); }));
}

}  // namespace
