#include "NewCustomerFixture.h"

#include "customers/OVNewCustomerOptionList.h"
#include "platform/ui/TableView.h"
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
    choose(form->ovAgeItem, u"21-30"_s);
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
