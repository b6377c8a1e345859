/*
 * Checks the visit form views one at a time, each placed on a fresh white screen through place():
 * the three-way answer toggle, a single option row, the SMS note box, the attend form and the
 * not-sure form. The tests check frames against a 375-point-wide window, and the notifications
 * each view sends on a tap or a set. They also check what a reset clears or restores. Small clock
 * steps show when the toggle's animated highlight catches up with its index.
 */
#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "support/AppFixture.h"
#include "uikit/PlaceholderTextView.h"
#include "visits/OVVisitAttendView.h"
#include "visits/OVVisitNotSureView.h"
#include "visits/OVVisitNoteView.h"
#include "visits/OVVisitOptionView.h"
#include "visits/OVVisitResultToggleView.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One form view on a plain screen, full width from the top of the safe area.
class FormViews : public orvotest::AppFixture {
protected:
    // Pins the form to the safe-area top and to both edges of the root; a negative height adds no
    // height constraint and leaves the height to the view itself, as the note and form views need.
    // The settle makes frames readable as soon as this returns.
    template <typename FormView>
    FormView *place(FormView *form, double height = -1) {
        auto *screen = show(new platform::ViewController);
        platform::View *root = screen->view();
        root->setBackgroundColor(Qt::white);
        root->addSubview(form);
        platform::ConstraintMaker maker = platform::ConstraintMaker::make(form);
        maker.top(root->safeArea().top).left(root->anchors().left).right(root->anchors().right);
        if (height >= 0) maker.height(height);
        settle(0.5);
        return form;
    }

    // Reads each answer button's selected state in order, which is the visible highlight and can
    // differ from currentIndex.
    QList<bool> highlights(const OVVisitResultToggleView *toggle) const {
        QList<bool> selected;
        for (const platform::Button *button : toggle->typeButtons) selected.append(button->isSelected());
        return selected;
    }
};

TEST_F(FormViews, TheToggleMovesItsIndexAtOnceAndItsHighlightWhenTheSlideEnds) {
    auto *toggle = place(new OVVisitResultToggleView, 50);
    QList<qint64> handled;
    toggle->toggleHandle = [&](OVVisitResultToggleView *sender, qint64 index) {
        EXPECT_EQ(sender, toggle);
        handled.append(index);
    };
    ASSERT_EQ(toggle->typeButtons.size(), 3);
    EXPECT_EQ(toggle->typeButtons[0]->title(), u"参加"_s);
    EXPECT_EQ(toggle->typeButtons[1]->title(), u"不参加"_s);
    EXPECT_EQ(toggle->typeButtons[2]->title(), u"不确定"_s);
    EXPECT_EQ(highlights(toggle), (QList<bool>{true, false, false}));
    // The 375-point width less 10 points of outer margin and 40 points of gaps is split three
    // ways, (375 - 50) / 3 ≈ 108.33; the middle button then starts after the 5-point margin, one
    // third and a 20-point gap.
    const double third = (375 - 10 - 40) / 3.0;
    EXPECT_DOUBLE_EQ(toggle->typeButtons[1]->frame().left(), 5 + third + 20);
    EXPECT_DOUBLE_EQ(toggle->typeButtons[1]->frame().width(), third);
    EXPECT_DOUBLE_EQ(toggle->indicatorLine->center().x(), toggle->typeButtons[0]->center().x());

    // The selected answer: nothing at all.
    ui.tap(toggle->typeButtons[0]);
    // Tapping the answer already selected neither calls the handler nor moves anything.
    settle(1);
    EXPECT_TRUE(handled.isEmpty());
    EXPECT_EQ(toggle->currentIndex, 0);

    // The index and the handler change at the tap itself, before any clock step, while the
    // highlight waits for the slide.
    ui.tap(toggle->typeButtons[2]);
    EXPECT_EQ(toggle->currentIndex, 2);
    EXPECT_EQ(handled, QList<qint64>{2});
    EXPECT_EQ(highlights(toggle), (QList<bool>{true, false, false})) << "the slide is still on its way";
    // At 0.39 s after the tap the highlight has not moved, and at 0.41 s it has, so the slide ends
    // between the two.
    clock.advance(0.39);
    ui.flush();
    EXPECT_EQ(highlights(toggle), (QList<bool>{true, false, false}));
    clock.advance(0.02);
    ui.flush();
    EXPECT_EQ(highlights(toggle), (QList<bool>{false, false, true}));
    EXPECT_DOUBLE_EQ(toggle->indicatorLine->center().x(), toggle->typeButtons[2]->center().x());

    // Setting the index from outside moves nothing.
    toggle->currentIndex = 1;
    settle(1);
    EXPECT_EQ(highlights(toggle), (QList<bool>{false, false, true}));
    EXPECT_DOUBLE_EQ(toggle->indicatorLine->center().x(), toggle->typeButtons[2]->center().x());
    EXPECT_EQ(handled, QList<qint64>{2});
}

TEST_F(FormViews, AnOptionRowReportsEverySetWithNewAndOldAndTakesTapsOnlyOnItsBox) {
    auto *row = place(new OVVisitOptionView, 50);
    row->setTitle(u"交通方式"_s);
    QList<std::pair<QString, QString>> changes;
    QObject::connect(row, &OVVisitOptionView::optionTitleChanged,
                     [&](const QString &now, const QString &old) {
                         changes.append({now, old});
                     });
    // Three sets, one a repeat and one a null string, must give three notifications in order, each
    // with the new and the old text.
    row->setOptionTitle(u"自己去"_s);
    row->setOptionTitle(u"自己去"_s);
    row->setOptionTitle(QString());
    ASSERT_EQ(changes.size(), 3);
    EXPECT_EQ(changes[0], std::make_pair(u"自己去"_s, QString()));
    EXPECT_EQ(changes[1], std::make_pair(u"自己去"_s, u"自己去"_s)) << "the same text notifies too";
    // A null string stays null when stored, and does not become empty.
    EXPECT_TRUE(changes[2].first.isNull());
    EXPECT_EQ(changes[2].second, u"自己去"_s);
    EXPECT_TRUE(row->optionTitle().isNull());

    int taps = 0;
    row->optionTapHandle = [&](OVVisitOptionView *tapped) {
        EXPECT_EQ(tapped, row);
        ++taps;
    };
    // A tap on the title label is not forwarded; only the option box calls optionTapHandle.
    ui.tap(row->titleLabel);
    ui.flush();
    EXPECT_EQ(taps, 0) << "beside the box nothing happens";
    ui.tap(row->optionBox);
    ui.flush();
    EXPECT_EQ(taps, 1);
    EXPECT_DOUBLE_EQ(row->optionBox->frame().height(), 35);
    // The box starts 15 points right of the title label and ends 15 points inside the 375-point
    // window.
    EXPECT_DOUBLE_EQ(row->optionBox->frame().left(), row->titleLabel->frame().right() + 15);
    EXPECT_DOUBLE_EQ(row->optionBox->frame().right(), 375 - 15);
}

TEST_F(FormViews, TheSmsBoxStaysThirtyPointsHighWithoutTextAndGrowsWithIt) {
    auto *note = place(new OVVisitNoteView);
    // A null and an empty text must behave alike: the box stays shown at its 30-point minimum.
    for (const QString &empty : {QString(), u""_s}) {
        note->setExtendInfo(empty);
        EXPECT_FALSE(note->smsBox->isHidden());
        EXPECT_DOUBLE_EQ(note->smsBox->frame().height(), 30);
        // The note view is 115 points taller than its SMS box, so 145 points with the minimum box.
        EXPECT_DOUBLE_EQ(note->frame().height(), 100 + 15 + 30);
    }
    note->setExtendInfo(
        u"【家博会】尊敬的业主，2024上海秋季家博会10月12日在世博展览馆开幕，凭票免费入场，欢迎光临。"_s);
    // The settle lets the long text wrap before the grown frames are read.
    settle(0.1);
    // More than 70 points means the text wrapped over more than one line.
    EXPECT_GT(note->smsBox->frame().height(), 30 + 40) << "two lines at least";
    EXPECT_DOUBLE_EQ(note->frame().height(), 100 + 15 + note->smsBox->frame().height());
    EXPECT_EQ(note->remarkView->placeholder(), u"回访备注"_s);
    EXPECT_TRUE(note->remark().isEmpty());
    // An untouched remark is an empty string, not a null one.
    EXPECT_FALSE(note->remark().isNull());
}

TEST_F(FormViews, TheAttendResetClearsEveryRowAndLeavesTheBusRowToItsObserver) {
    auto *form = place(new OVVisitAttendView);
    EXPECT_EQ(form->busLineView->title(), u"大把路线"_s);
    EXPECT_TRUE(form->busLineView->isHidden());
    EXPECT_DOUBLE_EQ(form->busLineView->frame().height(), 0);
    const double hiddenNoteTop = form->noteView->frame().top();
    // 8 points at the top, three 50-point rows and 15 points of gap give 173, while the hidden bus
    // row takes no height.
    EXPECT_DOUBLE_EQ(hiddenNoteTop, 8 + 3 * 50 + 15);

    form->updateBusLineDisplay(true);
    settle(0.1);
    EXPECT_DOUBLE_EQ(form->busLineView->frame().height(), 50);
    // Showing the bus row moves the note down by exactly that row's 50 points.
    EXPECT_DOUBLE_EQ(form->noteView->frame().top(), hiddenNoteTop + 50);
    for (OVVisitOptionView *row : {form->attendTimeView.data(), form->attendCountView.data(),
                                   form->trafficView.data(), form->busLineView.data()})
        row->setOptionTitle(u"x"_s);
    form->noteView->setExtendInfo(u"短信"_s);
    ui.type(form->noteView->remarkView, u"note"_s);

    QStringList order;
    // The observers are connected only after the setup sets, so only the reset's notifications are
    // recorded.
    for (OVVisitOptionView *row : {form->attendTimeView.data(), form->attendCountView.data(),
                                   form->trafficView.data(), form->busLineView.data()})
        QObject::connect(row, &OVVisitOptionView::optionTitleChanged,
                         [&order, row](const QString &, const QString &) { order.append(row->title()); });
    form->resetDataDisplay();
    // The reset clears the rows top to bottom: time, count, transport, then bus line.
    EXPECT_EQ(order, (QStringList{u"参加时间"_s, u"参加人数"_s, u"交通方式"_s, u"大把路线"_s}));
    for (OVVisitOptionView *row : {form->attendTimeView.data(), form->attendCountView.data(),
                                   form->trafficView.data(), form->busLineView.data()})
        EXPECT_TRUE(row->optionTitle().isNull());
    // The reset empties the bus row but leaves it shown.
    EXPECT_FALSE(form->busLineView->isHidden()) << "only the transport's observer hides it";
    EXPECT_TRUE(form->noteView->remark().isEmpty());
    EXPECT_TRUE(form->noteView->smsLabel->text().isEmpty());
}

TEST_F(FormViews, TheNotSureResetGoesBackToNoAnswerNotToNothing) {
    auto *form = place(new OVVisitNotSureView);
    EXPECT_EQ(form->reasonOptionView->title(), u"回访结果"_s);
    // A fresh not-sure form already shows the default reason, at 8 points from the top.
    EXPECT_EQ(form->reasonOptionView->optionTitle(), u"未接听"_s);
    EXPECT_DOUBLE_EQ(form->reasonOptionView->frame().top(), 8);
    form->reasonOptionView->setOptionTitle(u"关机"_s);
    form->noteView->setExtendInfo(u"短信"_s);
    form->resetDataDisplay();
    // The reset restores that default reason rather than clearing it, and empties the SMS text as
    // well.
    EXPECT_EQ(form->reasonOptionView->optionTitle(), u"未接听"_s);
    EXPECT_TRUE(form->noteView->smsLabel->text().isEmpty());
}

}  // namespace
