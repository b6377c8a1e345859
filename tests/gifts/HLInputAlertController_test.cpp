// The traffic-source note card against the fake organiser server: choosing a note, posting it, and a
// failed post that keeps the choice and offers a way out.
#include "gifts/HLInputAlertController.h"
#include "gifts/HLInputAlertCell.h"
#include "platform/device/DeviceInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "support/AppFixture.h"
#include "support/FakeOrganiserServer.h"
#include "support/SentRequests.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The method name the note post is answered and recorded under.
const QString kMethod = u"harlo.erp.apporderprize.set_tickets_duijiang_note"_s;

class NoteCard : public orvotest::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // A bare root controller is shown for the card to be presented over, and posts succeed
        // unless a test replaces the reply.
        root = show(new platform::ViewController);
        server.reply(kMethod, orvotest::ok());
    }
    HLInputAlertController *open(const QStringList &notes) {
        auto *card = new HLInputAlertController();
        card->duijiangNoteList = notes;
        card->fairIds = u"12,15"_s;
        card->ticketNum = u"T20240501"_s;
        root->presentViewController(card, false);
        // Settling for 0.5 s lets the presentation finish before the test reads the card.
        settle(0.5);
        return card;
    }
    HLInputAlertCell *row(HLInputAlertController *card, int index) {
        // Returns null for a row that is not an HLInputAlertCell, for example one that has not
        // been loaded.
        return qobject_cast<HLInputAlertCell *>(card->listTableView->cellForRow({0, index}));
    }
    // Gives one flag per row, true where the row's check mark (statusView) is visible.
    QList<bool> checks(HLInputAlertController *card) {
        QList<bool> shown;
        for (int i = 0; i < card->listTableView->numberOfRows(0); ++i)
            shown.append(!row(card, i)->statusView->isHidden());
        return shown;
    }

    orvotest::FakeOrganiserServer server;
    platform::ViewController *root = nullptr;
};

TEST_F(NoteCard, TheLastNoteTappedIsPostedAndTheCardCloses) {
    // Row 2 repeats row 0's text, and row 1 holds markup that must show as plain text.
    HLInputAlertController *card = open({u"朋友介绍"_s, u"<b>x</b>"_s, u"朋友介绍"_s, u"户外广告"_s});
    EXPECT_EQ(card->modalPresentationStyle(), platform::ModalPresentationStyle::OverFullScreen);
    EXPECT_TRUE(ui.showsText(u"自然流量来源："_s));
    EXPECT_TRUE(ui.showsText(u"<b>x</b>"_s)) << "a note shows as typed";
    EXPECT_FALSE(card->doneBtn->isEnabled());
    EXPECT_TRUE(card->cancelBtn->isHidden());
    ui.snapshot(u"redeem_note_card_none"_s);
    // With nothing chosen, done is disabled and tapping it posts nothing.
    ui.tap(card->doneBtn);
    EXPECT_TRUE(orvotest::nothingSent(server, kMethod));

    ui.tap(row(card, 3));
    EXPECT_EQ(checks(card), (QList<bool>{false, false, false, true}));
    // Choosing row 0 checks rows 0 and 2 and clears row 3, so the choice follows the text rather
    // than the row.
    ui.tap(row(card, 0));
    EXPECT_EQ(checks(card), (QList<bool>{true, false, true, false})) << "both rows of the same text";
    EXPECT_TRUE(card->doneBtn->isEnabled());
    ui.snapshot(u"redeem_note_card_chosen"_s);

    // The wait is guarded with a QPointer so it notices if the card is deleted rather than only
    // dismissed.
    QPointer<HLInputAlertController> watched = card;
    ui.tap(card->doneBtn);
    ASSERT_TRUE(waitFor([&] { return !watched || !root->presentedViewController(); }));
    settle();
    const orvotest::RecordedRequest sent = server.last(kMethod);
    EXPECT_EQ(sent.params.value(u"fair_id"_s), u"12,15"_s);
    EXPECT_EQ(sent.params.value(u"ticket_num"_s), u"T20240501"_s);
    EXPECT_EQ(sent.params.value(u"note"_s), u"朋友介绍"_s);
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(NoteCard, AFailedPostKeepsTheChoiceAndOffersCancel) {
    const struct {
        const char *name;
        orvotest::FakeReply reply;
        QString shown;
    } cases[] = {
        {"refused", orvotest::FakeReply::json(orvotest::failure(2, u"票号不存在"_s)), u"票号不存在"_s},
        {"no answer", orvotest::FakeReply::dropped(), u"请求超时，请稍后重试"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server.reply(kMethod, c.reply);
        // Requests are cleared for each case, so nothingMoreSent can expect exactly the one post
        // from that case.
        server.clearRequests();
        HLInputAlertController *card = open({u"朋友介绍"_s, u"户外广告"_s});
        ui.tap(row(card, 1));
        ui.tap(card->doneBtn);
        ASSERT_TRUE(waitFor([&] { return ui.hudText(card->view()) == c.shown; }));
        EXPECT_EQ(checks(card), (QList<bool>{false, true}));
        EXPECT_TRUE(card->doneBtn->isEnabled());
        EXPECT_FALSE(card->cancelBtn->isHidden());
        // After a failure, cancel appears and done sits directly to its right.
        EXPECT_DOUBLE_EQ(card->doneBtn->frame().left(), card->cancelBtn->frame().right()) << "side by side";
        EXPECT_GT(card->doneBtn->frame().width(), 100);
        // Only the refused case takes the snapshot.
        if (c.shown.startsWith(u"票"_s)) ui.snapshot(u"redeem_note_card_failed"_s);
        settle(1.5);
        EXPECT_EQ(ui.hudText(card->view()), QString()) << "the message goes after 1.2 s";

        QPointer<HLInputAlertController> watched = card;
        ui.tap(card->cancelBtn);
        settle();
        // Cancelling destroys the card.
        EXPECT_FALSE(watched);
        EXPECT_TRUE(orvotest::nothingMoreSent(server, kMethod, 1)) << "cancel posts nothing";
    }
}

// However many notes the server offers, the card stays inside the safe area and its list scrolls, so
// "确定" and, after a failure, "取消" stay in reach.
TEST_F(NoteCard, ALongListScrollsInsideACardThatFitsTheScreen) {
    QStringList notes;
    // Forty notes, named 来源1 to 来源40.
    for (int i = 1; i <= 40; ++i) notes.append(u"来源%1"_s.arg(i));
    // The post fails, so cancel appears and its position can be checked as well.
    server.reply(kMethod, orvotest::failure(2, u"票号不存在"_s));
    HLInputAlertController *card = open(notes);
    // The safe area is the card view's rect with the device's safe-area insets removed.
    const QRectF safe = QRectF(card->view()->rect()).marginsRemoved(platform::DeviceInfo::safeAreaInsets());
    auto onScreen = [&](QWidget *widget) {
        // Maps the widget's origin into the card view's coordinates and requires its whole rect to
        // lie inside the safe area.
        return safe.contains(QRectF(widget->mapTo(card->view(), QPoint(0, 0)), QSizeF(widget->size())));
    };
    EXPECT_TRUE(onScreen(card->cardView));
    EXPECT_TRUE(onScreen(card->doneBtn));
    EXPECT_GT(card->listTableView->contentSize().height(), card->listTableView->height())
        << "the list scrolls";

    // Row 39 is scrolled into view so that cellForRow can return it.
    card->listTableView->scrollToRow({0, 39}, platform::TableView::ScrollPosition::Bottom);
    ui.flush();
    ASSERT_NE(row(card, 39), nullptr);
    ui.tap(row(card, 39));
    ASSERT_TRUE(card->doneBtn->isEnabled());
    ui.tap(card->doneBtn);
    // Cancel appearing shows the failed post has been handled.
    ASSERT_TRUE(waitFor([&] { return !card->cancelBtn->isHidden(); }));
    EXPECT_EQ(server.last(kMethod).params.value(u"note"_s), u"来源40"_s);
    EXPECT_TRUE(onScreen(card->cancelBtn));
    EXPECT_TRUE(onScreen(card->doneBtn));
}

}  // namespace
