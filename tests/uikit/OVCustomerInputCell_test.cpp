/*
 * Tests OVCustomerInputCell inside a real table. The InputRows fixture binds each model in rows to
 * a dequeued cell, records in ran the row of each "chooseFair" action and in ended each text given
 * when editing ends. showRow replaces the rows with one model, reloads and returns its cell, so
 * each test works on a single freshly bound cell. The tests cover the model factories, which taps
 * run the action, a numeric row, length limits during composition and with surrogate pairs, and
 * the button's turn animation.
 */
#include "uikit/OVCustomerInputCell.h"

#include "platform/ui/TableView.h"
#include "platform/ui/TextInputMode.h"
#include "support/AppFixture.h"
#include "uikit/HLTurningButton.h"

#include <gtest/gtest.h>
#include <numbers>

using namespace Qt::StringLiterals;

namespace {

// Form rows in a table of their own, as a screen holds them.
class InputRows : public orvotest::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        screen = show(new platform::ViewController);
        table = new platform::TableView(platform::TableView::Style::Plain, screen->view());
        table->setFrame(QRectF(0, 0, 375, 400));
        table->setRowHeight(60);
        table->registerCell(OVCustomerInputCell::kReuseIdentifier, [] { return new OVCustomerInputCell; });
        // The row count is read from rows at each reload, so a change to rows only shows after
        // reloadData.
        table->dataSource.numberOfRows = [this](platform::TableView *, int) { return int(rows.size()); };
        table->dataSource.cellForRow = [this](platform::TableView *t, platform::IndexPath path) {
            auto *cell = static_cast<OVCustomerInputCell *>(
                t->dequeueReusableCell(OVCustomerInputCell::kReuseIdentifier, path));
            cell->configCustomerInputCell(rows.at(path.row), path);
            cell->didClickActBtnBlock = [this](const QString &methodS, const platform::IndexPath &at) {
                // The screen runs only the actions it has.
                if (methodS == u"chooseFair"_s) ran.append(at.row);
            };
            // Both blocks are set again each time a cell is bound, so a dequeued cell always
            // reports to this fixture.
            cell->didInputEndEditingBlock = [this](const std::shared_ptr<OVCustomerInputModel> &,
                                                   const QString &text) { ended.append(text); };
            return static_cast<platform::TableViewCell *>(cell);
        };
    }
    void TearDown() override {
        // Tests switch the input language; restoring it here keeps one test's language from
        // reaching the next.
        platform::TextInputMode::setPrimaryLanguage(QString());
        AppFixture::TearDown();
    }
    OVCustomerInputCell *showRow(const std::shared_ptr<OVCustomerInputModel> &model) {
        rows = {model};
        table->reloadData();
        ui.flush();
        // Section 0, row 0 is the only row after the reload above; qobject_cast gives null if that
        // cell is not an OVCustomerInputCell.
        return qobject_cast<OVCustomerInputCell *>(table->cellForRow({0, 0}));
    }

    platform::ViewController *screen = nullptr;
    platform::TableView *table = nullptr;
    QList<std::shared_ptr<OVCustomerInputModel>> rows;
    QList<int> ran;
    QStringList ended;
};

std::shared_ptr<OVCustomerInputModel> optionRow(const QString &methodS) {
    return OVCustomerInputModel::factoryCustomerInputModel(
        u"活动"_s, {}, true, u"OV_MyCustomer_Arrow_Normal"_s, u"OV_MyCustomer_Arrow_High"_s, methodS);
}

// Both factories leave the fair item empty, keyboardType 0 and the four optional items unset; only
// the longer call sets the right button, the text and the image names.
TEST_F(InputRows, BothFactoriesStartWithAnEmptyFair) {
    const auto plain = optionRow(u"chooseFair"_s);
    const auto search = OVCustomerInputModel::factoryCustomerInputModel(u"搜索"_s, u"李"_s, false, {}, {}, {},
                                                                        true, u"n"_s, u"h"_s);
    for (const auto &model : {plain, search}) {
        EXPECT_EQ(model->activityItem.mId.size(), 0);
        EXPECT_EQ(model->keyboardType, 0);
        EXPECT_FALSE(model->ck_blackItem || model->ck_countItem || model->payTypeItem || model->giftItem);
    }
    EXPECT_TRUE(search->isExistRightBtn);
    EXPECT_EQ(search->text, u"李"_s);
    EXPECT_EQ(search->rightBtnHighImageS, u"h"_s);
}

// The action runs from a tap on either the button or the field, but only when the row names an
// action the screen handles; an empty name or "deleteLater" leaves ran empty. In every case the
// field stays out of editing.
TEST_F(InputRows, WhatRunsTheRowsAction) {
    const struct {
        const char *name;
        QString methodS;
        bool tapButton;
        bool runs;
    } cases[] = {
        {"button", u"chooseFair"_s, true, true},
        {"field", u"chooseFair"_s, false, true},
        {"button without an action", u""_s, true, false},
        {"field without an action", u""_s, false, false},
        {"an action the screen lacks", u"deleteLater"_s, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ran.clear();
        OVCustomerInputCell *cell = showRow(optionRow(c.methodS));
        EXPECT_FALSE(cell->actBtn->isHidden());
        ui.tap(c.tapButton ? static_cast<QWidget *>(cell->actBtn) : cell->inputTextField);
        settle(0.1);
        // Sizes first: Qt compares two empty lists of ints through a null pointer.
        ASSERT_EQ(ran.size(), c.runs ? 1 : 0);
        if (c.runs) {
            EXPECT_EQ(ran.first(), 0);
        }
        EXPECT_FALSE(cell->inputTextField->isEditing()) << "a row showing a chosen option is not typed into";
    }
}

TEST_F(InputRows, TheTicketNumberRowTypesAndItsButtonScans) {
    auto model = optionRow(u"chooseFair"_s);
    model->placeholderS = u"输入票号"_s;
    // keyboardType 4 gives a number pad. The button still runs the action without opening the
    // keyboard, typing does not run it again, and ending editing writes "12345" to the model and
    // reports it once.
    model->keyboardType = 4;
    OVCustomerInputCell *cell = showRow(model);
    ui.tap(cell->actBtn);
    settle(0.1);
    EXPECT_EQ(ran, QList<int>{0});
    EXPECT_FALSE(cell->inputTextField->isEditing()) << "the scan button opens no keyboard";
    ui.type(cell->inputTextField, u"12345"_s);
    EXPECT_EQ(cell->inputTextField->keyboardType(), platform::KeyboardType::NumberPad);
    EXPECT_EQ(ran, QList<int>{0});
    cell->inputTextField->resignFirstResponder();
    EXPECT_EQ(model->text, u"12345"_s);
    EXPECT_EQ(ended, QStringList{u"12345"_s});
}

// With maxLimit 5, "王" plus the committed "小明明明明" would make 6 characters, so the commit is cut to
// "小明明明", while the twelve-letter composition before it was left whole. In English, "abcd" plus
// the two-unit emoji would make 6, so the whole emoji is dropped; "abc" plus the emoji and "e"
// also makes 6, so only "e" goes, leaving five units.
TEST_F(InputRows, LimitsCutCommittedTextOnlyAndNeverSplitAPair) {
    auto model = OVCustomerInputModel::factoryCustomerInputModel(u"姓名"_s, {}, false, {}, {}, {});
    model->maxLimit = 5;
    OVCustomerInputCell *cell = showRow(model);
    EXPECT_TRUE(cell->actBtn->isHidden());

    platform::TextInputMode::setPrimaryLanguage(u"zh-Hans"_s);
    ui.tap(cell->inputTextField);
    ui.commit(u"王"_s);
    ui.compose(u"xiaomingming"_s);
    EXPECT_EQ(cell->inputTextField->text(), u"王"_s);
    EXPECT_EQ(cell->inputTextField->markedText(), u"xiaomingming"_s) << "a composition is never cut";
    ui.commit(u"小明明明明"_s);
    EXPECT_EQ(cell->inputTextField->text(), u"王小明明明"_s);

    platform::TextInputMode::setPrimaryLanguage(u"en-US"_s);
    cell->inputTextField->setText(u"abcd"_s);
    ui.commit(u"😀"_s);
    EXPECT_EQ(cell->inputTextField->text(), u"abcd"_s) << "the pair does not fit: the whole emoji goes";
    cell->inputTextField->setText(u"abc"_s);
    ui.commit(u"😀e"_s);
    EXPECT_EQ(cell->inputTextField->text(), u"abc😀"_s);

    cell->inputTextField->resignFirstResponder();
    EXPECT_EQ(model->text, u"abc😀"_s);
    ui.tap(cell->inputTextField);
    // Five backspaces remove all of "abc😀"; ending editing then stores an empty text and reports
    // it.
    ui.backspace(5);
    cell->inputTextField->resignFirstResponder();
    EXPECT_EQ(model->text, QString()) << "a cleared field stores an empty text";
    EXPECT_EQ(ended.last(), QString());
}

TEST_F(InputRows, TheButtonTurnsHalfWayAndBack) {
    OVCustomerInputCell *cell = showRow(optionRow(u"chooseFair"_s));
    // Passing false turns the button toward pi: 0.15 in, it lies strictly between 0 and pi, and by
    // 0.35 it rests at pi. Passing true brings it back to 0 within 0.4.
    cell->animateActBtnWithNormal(false);
    settle(0.15);
    EXPECT_GT(cell->actBtn->rotation(), 0);
    EXPECT_LT(cell->actBtn->rotation(), std::numbers::pi);
    settle(0.2);
    EXPECT_DOUBLE_EQ(cell->actBtn->rotation(), std::numbers::pi);
    // Binding again leaves the turn to the screen.
    table->reloadData();
    ui.flush();
    EXPECT_DOUBLE_EQ(cell->actBtn->rotation(), std::numbers::pi);
    cell->animateActBtnWithNormal(true);
    settle(0.4);
    EXPECT_DOUBLE_EQ(cell->actBtn->rotation(), 0);
}

}  // namespace
