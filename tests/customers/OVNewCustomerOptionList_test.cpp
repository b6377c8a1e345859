#include "NewCustomerFixture.h"

#include "customers/OVNewCustomerOptionList.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "uikit/HLTurningButton.h"

#include <gtest/gtest.h>
#include <numbers>

using namespace Qt::StringLiterals;

namespace {

class NewCustomerOptionList : public customertest::NewCustomerFixture {
protected:
    double arrowTurn(const OVNewCustomerVC::Row &row) { return inputCell(row)->actBtn->rotation(); }
};

TEST_F(NewCustomerOptionList, ListRowsOpenTheirListsAndTurnTheirArrows) {
    open();
    // A tap into the field opens the list, not a keyboard.
    ui.tap(inputCell(form->ovAgeItem)->inputTextField);
    settle(0.1);
    ASSERT_TRUE(settleWhile([&] { return !listShowing(); }));
    ASSERT_TRUE(listShowing());
    settle(0.5);
    EXPECT_FALSE(inputCell(form->ovAgeItem)->inputTextField->isEditing());
    EXPECT_EQ(form->selectViewType(), OVNewCustomerVC::AgeGroups);
    EXPECT_EQ(form->optionSelectView()->rowTitles(), (QStringList{u"21-30"_s, u"31-40"_s}));
    EXPECT_DOUBLE_EQ(arrowTurn(form->ovAgeItem), std::numbers::pi);
    ui.snapshot(u"new_customer_list_open"_s);
    form->optionSelectView()->dismiss();
    settle(0.5);
    EXPECT_DOUBLE_EQ(arrowTurn(form->ovAgeItem), 0) << "back without a choice";
    ASSERT_NO_FATAL_FAILURE(choose(form->ovAgeItem, u"21-30"_s));
    EXPECT_DOUBLE_EQ(arrowTurn(form->ovAgeItem), 0) << "back after a choice";
    EXPECT_EQ(form->ovAgeItem->valueItem->key, u"1"_s);

    // The pay states, and the ticket types, are lists as well.
    ui.tap(inputCell(form->ovPayTypeItem)->actBtn);
    ASSERT_TRUE(settleWhile([&] { return !listShowing(); }));
    EXPECT_EQ(form->optionSelectView()->rowTitles(),
              (QStringList{u"未支付"_s, u"官网在线支付"_s, u"线下红包转帐支付"_s, u"换票"_s}));
    form->optionSelectView()->dismiss();
    settle(0.5);
}

// Leaving the number field for another field starts the number's look-up, whose answer reloads the form
// under the field now being typed in. The tap focuses the field it landed on and nothing else: what is
// typed next arrives there, no list opens and every arrow stays at rest on its own row.
TEST_F(NewCustomerOptionList, AFieldTappedAfterTheNumberKeepsWhatIsTypedWhenTheLookUpAnswers) {
    const struct {
        const char *name;
        OVNewCustomerVC::Row OVNewCustomerVC::*row;
        QString typed;
    } cases[] = {
        {"姓名", &OVNewCustomerVC::ovNameItem, u"王芳"_s},
        {"手机号", &OVNewCustomerVC::ovPhoneItem, u"13900000000"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        open();
        server.reply(customertest::kFairInfo,
                     orvotest::FakeReply::json(orvotest::ok(QJsonObject{{"fairtype_name", u"购物票"_s}}),
                                               orvotest::FakeReply::Mode::Hold));
        const OVNewCustomerVC::Row row = form->*c.row;
        // Both rows in sight at the top, as the form opens: nothing scrolls between the two fields.
        const auto fieldOf = [&](const OVNewCustomerVC::Row &shown) {
            auto *cell = qobject_cast<OVCustomerInputCell *>(
                form->mTableView->cellForRow(form->indexPathOf(shown)));
            return cell ? cell->inputTextField : nullptr;
        };
        ASSERT_NE(fieldOf(row), nullptr);
        const int lookUps = server.count(customertest::kFairInfo);
        ui.type(fieldOf(form->ovTicketItem), u"20001"_s);
        ui.tap(fieldOf(row));
        ASSERT_TRUE(waitFor([&] { return server.count(customertest::kFairInfo) == lookUps + 1; }));
        server.release();
        ASSERT_TRUE(waitFor([&] { return form->ticket_name == u"购物票"_s; }));
        settle(0.5);

        ui.typeIntoFocus(c.typed);
        settle(0.5);
        EXPECT_FALSE(listShowing()) << "a list opened";
        platform::TextField *typedInto = fieldOf(row);
        ASSERT_NE(typedInto, nullptr);
        EXPECT_TRUE(typedInto->isEditing()) << "the tapped field lost the focus";
        EXPECT_EQ(typedInto->text(), c.typed);
        form->view()->endEditing(true);
        settle(0.5);
        EXPECT_EQ(row->text, c.typed);
        for (const OVNewCustomerVC::Row &listRow : {form->ovTicketListItem, form->ovTicketTypeItem, form->ovAgeItem,
                                                    form->ovStarItem, form->ovProcessItem})
            EXPECT_DOUBLE_EQ(arrowTurn(listRow), 0) << listRow->placeholderS.toStdString();
        navigation().popToRootViewController(false);
        settle(1);
    }
}

// The list lies in the window and goes only when its deletion comes round: a row picked in between
// reaches nothing of the form that is gone.
TEST_F(NewCustomerOptionList, AListLeftOpenByAGoneFormReachesNothing) {
    auto *cell = new platform::TableViewCell(platform::TableViewCell::Style::Default, u"anchor"_s);
    opener->view()->addSubview(cell);
    cell->setFrame(QRectF(15, 100, 345, 60));
    const auto row = std::make_shared<OVCustomerInputModel>();
    int reloads = 0;
    QPointer<platform::PopoverList> popover;
    {
        OVNewCustomerOptionList list({.operatedRow = [&] { return row; },
                                      .operatedCell = [&] { return cell; },
                                      .reload = [&] { ++reloads; }});
        list.open(OVNewCustomerOptionList::PayStates, OVPayTypeModel::payTypes());
        popover = list.popover();
        ASSERT_TRUE(popover && popover->isShowing());
    }
    ASSERT_FALSE(popover.isNull());
    platform::TableView *rows = popover->tableView();
    rows->delegate.didSelectRow(rows, {0, 3});
    EXPECT_EQ(reloads, 0);
    EXPECT_FALSE(row->payTypeItem.has_value());
    settle(0.1);
    EXPECT_TRUE(popover.isNull()) << "the list ends with its owner";
}

}  // namespace
