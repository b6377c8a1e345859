/*
 * Tests the chain behind the confirm button. The order pictures are uploaded in one job, then the
 * payment pictures in a second job, and the returned addresses are stored in each picture's
 * fileUrl. Only then is the "harlo.erp.vrk.verification" request posted with the form's fields.
 * The fixture's fake file server and request server record every upload and verification and can
 * refuse, hold or drop, which lets the tests cover short or failed uploads, failed, unreadable and
 * dropped verification replies, repeated taps, and a form that leaves while a call or upload is
 * still out. A failed step leaves the form filled and keeps the addresses already stored, so a
 * later press picks up with whatever is still missing. The last test checks how uploadUid reads an
 * account string.
 */
#include "WelfareFormFixture.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/PXNetWorking.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationItem.h"
#include "support/SubmitTaps.h"
#include "support/UnreadableReplies.h"
#include "uikit/UIView+HLProgressHUD.h"
#include "upload/HLUdpFileTaskManager.h"
#include "welfare/HLWelfareConfirmPayTypeCell.h"
#include "welfare/HLWelfareConfirmSubmission.h"

#include <gtest/gtest.h>
#include <QPointer>

using namespace Qt::StringLiterals;
using orvotest::FakeFileServer;
using orvotest::FakeReply;

namespace {

class WelfareSubmit : public welfaretest::WelfareFormFixture {
protected:
    void SetUp() override {
        WelfareFormFixture::SetUp();
        // Every test starts with a successful verification; tests that need a failure replace this
        // reply.
        server.reply(u"harlo.erp.vrk.verification"_s, orvotest::ok());
    }

    void confirm() {
        // A form missing a required field has confirm disabled, and tapping it would do nothing;
        // flush only processes the tap's events.
        ASSERT_TRUE(form->applyBtn->isEnabled());
        ui.tap(form->applyBtn);
        ui.flush();
    }

    QString hud() const { return ui.hudText(form->view()); }

    // Addresses of the row's real pictures in row order, with an empty string for any picture not
    // uploaded; two unuploaded pictures give {"", ""}.
    QStringList addresses(Kind kind) const {
        QStringList urls;
        for (const auto &pic : form->rowOfType(kind)->picList)
            if (!pic->isDefalut) urls.append(pic->fileUrl);
        return urls;
    }
};

TEST_F(WelfareSubmit, UploadsOrderPicturesThenPaymentPicturesThenVerifies) {
    pushForm();
    fillForm(2, 1);
    // Scrolls to the top so the snapshot always frames the same part of the form.
    form->listTableView->setContentOffset({0, 0});
    ui.flush();
    ui.snapshot(u"welfare_form_filled"_s);
    {
        auto *payout = cellOf<HLWelfareConfirmPayTypeCell>(Kind::PayType);
        ASSERT_NE(payout, nullptr);
        // Picks the payout that sends back_type "3"; without this tap the form sends "1".
        ui.tap(payout->miniBalanceCashBtn);
    }
    ASSERT_NO_FATAL_FAILURE(confirm());
    ASSERT_TRUE(waitFor([&] { return !verifications().isEmpty(); }));

    const QStringList jobs = uploadJobs();
    // Two rows give two jobs: the order row's two pictures, then the payment row's one.
    ASSERT_EQ(jobs.size(), 2);
    EXPECT_EQ(filesInJob(jobs[0]), 2) << "the order pictures go first, in one job";
    EXPECT_EQ(filesInJob(jobs[1]), 1);
    for (const auto &upload : fileServer.uploads()) EXPECT_EQ(upload.uid, u"10001"_s);
    const QStringList order = addresses(Kind::OrderPic), pay = addresses(Kind::PayPic);
    ASSERT_EQ(order.size(), 2);
    EXPECT_FALSE(order[0].isEmpty());

    // order_data and pay_data are each row's addresses joined by commas in row order; remark is
    // sent even when empty.
    const QMap<QString, QString> expected{
        {u"method"_s, u"harlo.erp.vrk.verification"_s},
        {u"u_welfare_id"_s, u"8801"_s},
        {u"order_type"_s, u"2"_s},
        {u"fair_id"_s, u"91"_s},
        {u"fair_name"_s, u"2026冬季家博会"_s},
        {u"name"_s, u"张三"_s},
        {u"order_no"_s, u"20261214"_s},
        {u"amount"_s, u"1000"_s},
        {u"order_data"_s, order.join(u',')},
        {u"pay_data"_s, pay.join(u',')},
        {u"remark"_s, u""_s},
        {u"back_type"_s, u"3"_s},
    };
    ASSERT_EQ(verifications().size(), 1);
    EXPECT_EQ(verifications().first().params, expected)
        << "an open exhibitor row left empty sends no seller_id";

    ASSERT_TRUE(waitFor([&] { return hud() == u"核销成功"_s; }));
    settle(0.5);
    // Half a second after the toast appears, the form is still on top; the pop to root comes after
    // the toast ends.
    EXPECT_EQ(top<HLWelfareCheckConfirmController>(), form) << "the form waits for the toast";
    settle(2);
    EXPECT_EQ(navigation().topViewController(), root);
}

TEST_F(WelfareSubmit, ANonFairOrderSendsNoFairKeysAndAnUntouchedOrderNumberNotAtAll) {
    HLWelfareItem voucher = cashBackVoucher();
    // Giving the voucher a seller locks the exhibitor row to it.
    voucher.seller_id = u"12"_s;
    voucher.seller_name = u"林氏木业"_s;
    pushForm(voucher);
    // false picks the non-fair order type, which sends order_type "1" and leaves out both fair
    // keys.
    ASSERT_NO_FATAL_FAILURE(chooseOrderType(false));
    ASSERT_NO_FATAL_FAILURE(typeInto(Kind::UserName, u"李四"_s));
    ASSERT_NO_FATAL_FAILURE(typeInto(Kind::Amount, u"12.5"_s));
    ASSERT_NO_FATAL_FAILURE(takeCameraPhoto(Kind::OrderPic));
    ASSERT_NO_FATAL_FAILURE(takeCameraPhoto(Kind::PayPic));
    ASSERT_NO_FATAL_FAILURE(confirm());
    ASSERT_TRUE(waitFor([&] { return !verifications().isEmpty(); }));
    const QMap<QString, QString> sent = verifications().first().params;
    EXPECT_EQ(sent.value(u"order_type"_s), u"1"_s);
    EXPECT_FALSE(sent.contains(u"order_no"_s));
    EXPECT_FALSE(sent.contains(u"fair_id"_s));
    EXPECT_FALSE(sent.contains(u"fair_name"_s));
    EXPECT_EQ(sent.value(u"seller_id"_s), u"12"_s) << "a locked exhibitor row sends the voucher's";
    EXPECT_EQ(sent.value(u"back_type"_s), u"1"_s) << "the default payout is cash";
    EXPECT_EQ(sent.value(u"amount"_s), u"12.5"_s);
}

TEST_F(WelfareSubmit, ARefusedUploadStoresNothingAndStopsTheChain) {
    pushForm();
    fillForm(1, 1);
    // The order row's upload is refused, so the chain ends before the payment row is tried.
    fileServer.setMode(FakeFileServer::Mode::Refuse);
    ASSERT_NO_FATAL_FAILURE(confirm());
    ASSERT_TRUE(waitFor([&] { return hud() == u"上传失败，请稍后重试"_s; }));
    settle(4);
    EXPECT_EQ(uploadJobs().size(), 1) << "the payment row is not tried after the order row failed";
    // The single order picture has no address stored.
    EXPECT_EQ(addresses(Kind::OrderPic), QStringList{u""_s});
    EXPECT_TRUE(verifications().isEmpty());

    // A second press starts over with the first row that lacks addresses.
    fileServer.setMode(FakeFileServer::Mode::Store);
    ASSERT_NO_FATAL_FAILURE(confirm());
    ASSERT_TRUE(waitFor([&] { return verifications().size() == 1; }));
    // The failed job plus a fresh order job and a payment job make three.
    EXPECT_EQ(uploadJobs().size(), 3);
}

TEST_F(WelfareSubmit, AStoredUploadWithTooFewAddressesIsAFailure) {
    pushForm();
    fillForm(2, 1);
    // Uploads are held, so the job can be finished by hand below.
    fileServer.setMode(FakeFileServer::Mode::Hold);
    ASSERT_NO_FATAL_FAILURE(confirm());
    ASSERT_TRUE(waitFor([&] { return fileServer.holding() > 0; }));
    const QString guid = fileServer.uploads().first().guid;
    // Reports the held job finished with one address for its two pictures; a short list counts as
    // a failure.
    HLUdpFileTaskManager::shared().udpFileUploadFinishWithResult(100, guid,
                                                                 {u"https://files.example/one.JPG"_s});
    ASSERT_TRUE(waitFor([&] { return hud() == u"上传失败，请稍后重试"_s; }));
    // Releasing the held job afterwards must not start another upload or store anything.
    fileServer.release();
    settle(4);
    EXPECT_EQ(uploadJobs().size(), 1) << "one upload per row per press";
    EXPECT_EQ(addresses(Kind::OrderPic), (QStringList{u""_s, u""_s})) << "no address is stored";
    EXPECT_TRUE(verifications().isEmpty());
}

TEST_F(WelfareSubmit, AFailedVerificationKeepsEverythingAndPostsAgainWithoutUploading) {
    pushForm();
    fillForm(1, 1);
    // The server's own message is what the HUD shows.
    server.reply(u"harlo.erp.vrk.verification"_s, orvotest::failure(3001, u"福利已核销"_s));
    ASSERT_NO_FATAL_FAILURE(confirm());
    ASSERT_TRUE(waitFor([&] { return hud() == u"福利已核销"_s; }));
    settle(4);
    EXPECT_EQ(top<HLWelfareCheckConfirmController>(), form);
    EXPECT_EQ(form->rowOfType(Kind::UserName)->content, u"张三"_s);
    const QStringList stored = addresses(Kind::OrderPic);
    // The uploads succeeded before the refusal, so their addresses stay stored.
    EXPECT_FALSE(stored.first().isEmpty());

    server.reply(u"harlo.erp.vrk.verification"_s, orvotest::ok());
    ASSERT_NO_FATAL_FAILURE(confirm());
    ASSERT_TRUE(waitFor([&] { return verifications().size() == 2; }));
    // The second press reuses the stored addresses: no new job, and order_data is the same
    // address.
    EXPECT_EQ(uploadJobs().size(), 2) << "no upload the second time";
    EXPECT_EQ(verifications().last().params.value(u"order_data"_s), stored.first());
    ASSERT_TRUE(waitFor([&] { return hud() == u"核销成功"_s; }));
}

// The parser hands such replies on with code 0: they are failures all the same, and the form stays filled.
TEST_F(WelfareSubmit, AnUnreadableVerificationReplyIsAFailure) {
    pushForm();
    fillForm(1, 1);
    for (const orvotest::UnreadableReply &unreadable : orvotest::unreadableReplies()) {
        SCOPED_TRACE(unreadable.name);
        server.reply(u"harlo.erp.vrk.verification"_s, unreadable.reply);
        // The count before this pass, so the wait looks for exactly one new verification.
        const qsizetype before = verifications().size();
        ASSERT_NO_FATAL_FAILURE(confirm());
        ASSERT_TRUE(waitFor(
            [&] { return verifications().size() == before + 1 && hud() == u"请求失败，请稍后重试"_s; }));
        settle(4);
        EXPECT_EQ(top<HLWelfareCheckConfirmController>(), form);
        EXPECT_EQ(form->rowOfType(Kind::UserName)->content, u"张三"_s);
        EXPECT_EQ(realPictureCount(Kind::OrderPic), 1);
    }
}

TEST_F(WelfareSubmit, ATransportFailureSaysTheRequestTimedOut) {
    pushForm();
    fillForm(1, 1);
    // The connection is dropped without any reply, which gives the timeout text rather than the
    // general failure text.
    server.reply(u"harlo.erp.vrk.verification"_s, FakeReply::dropped());
    ASSERT_NO_FATAL_FAILURE(confirm());
    ASSERT_TRUE(waitFor([&] { return hud() == u"请求超时，请稍后重试"_s; }));
    EXPECT_EQ(top<HLWelfareCheckConfirmController>(), form);
}

// After a refused verification the pictures are stored: "确认" posts again, once per answer.
TEST_F(WelfareSubmit, OneVerificationPerAnswerAfterARefusal) {
    // The setup lambda rebuilds and fills a fresh form for each round, after a pause that lets a
    // verified form leave; the tap lambda presses confirm, and the view lambda gives where the HUD
    // appears.
    const orvotest::SubmitAction verification{"福利信息 确认", u"harlo.erp.vrk.verification"_s,
                                              [&] {
                                                  settle(2);  // a verified form leaves first
                                                  pushForm();
                                                  fillForm(1, 1);
                                              },
                                              [&] { ui.tap(form->applyBtn); }, [&] { return form->view(); }};
    orvotest::SubmitTaps taps(server, [&](double seconds) { settle(seconds); });
    // One round against a server refusal message and one against the general failure text.
    taps.check(verification, u"福利已核销"_s);
    taps.check(verification, u"请求失败，请稍后重试"_s);
}

TEST_F(WelfareSubmit, QuickSecondTapsMakeOneSubmission) {
    pushForm();
    fillForm(1, 1);
    ASSERT_NO_FATAL_FAILURE(confirm());
    // Taps during the upload, during the verification and after success must not start a second
    // chain: still two jobs and one verification.
    form->clickApplyBtn();
    ASSERT_TRUE(waitFor([&] { return verifications().size() == 1; }));
    form->clickApplyBtn();
    ASSERT_TRUE(waitFor([&] { return hud() == u"核销成功"_s; }));
    form->clickApplyBtn();
    settle(0.5);
    EXPECT_EQ(uploadJobs().size(), 2);
    EXPECT_EQ(verifications().size(), 1);
    settle(2);
}

TEST_F(WelfareSubmit, AFormClosedWhileItsVerificationIsOutEndsTheCall) {
    const QString verification = u"harlo.erp.vrk.verification"_s;
    // The verification reply is held, so the call stays out while the form closes.
    server.reply(verification, FakeReply::json(orvotest::ok(), FakeReply::Mode::Hold));
    pushForm();
    fillForm();
    ASSERT_NO_FATAL_FAILURE(confirm());
    ASSERT_TRUE(waitFor([&] { return server.count(verification) == 1; }));

    // The QPointer turns null when the form is destroyed; clearing the fixture's form keeps later
    // steps from touching a deleted object.
    QPointer<HLWelfareCheckConfirmController> closed = form;
    form = nullptr;
    navigation().popToRootViewController(false);
    // The form is destroyed and no request task is left, and the server sees the held call closed
    // once.
    ASSERT_TRUE(waitFor([&] { return !closed && PXNetWorking::allTasks().isEmpty(); }));
    ASSERT_TRUE(waitFor([&] { return server.closedWhileHeld(verification) == 1; }));

    server.release();
    settle(2);
    EXPECT_EQ(navigation().topViewController(), root);
    // Releasing the reply afterwards shows no success toast, since no one is left to receive it.
    EXPECT_FALSE(ui.showsText(u"核销成功"_s));
}

// "确认", and the back arrow while "核销成功" fades: the toast ends inside the slide-away, and the form,
// already left, pops nothing more.
TEST_F(WelfareSubmit, BackWhileTheSuccessFadesLeavesTheFormOnce) {
    pushForm();
    fillForm(1, 1);
    ASSERT_NO_FATAL_FAILURE(confirm());
    ASSERT_TRUE(waitFor([&] { return hud() == u"核销成功"_s; }));
    // Just past the toast's length, so it is fading when back is tapped.
    settle(kToastSeconds + 0.1);
    ASSERT_EQ(top<HLWelfareCheckConfirmController>(), form) << "the toast fades over the form";
    QPointer<HLWelfareCheckConfirmController> left = std::exchange(form, nullptr);
    ui.tap(left->navigationItem()->leftBarButtonItem()->customView());
    settle(platform::ViewController::transitionDuration);
    settle(1);
    // The form is gone, and only root is left, so nothing past the form was popped.
    EXPECT_FALSE(left);
    EXPECT_EQ(navigation().viewControllers(), QList<platform::ViewController *>{root});
}

// Back while the payment pictures upload: the upload is given up with the form, and its late report
// verifies nothing.
TEST_F(WelfareSubmit, BackWhileTheLastPictureUploadsVerifiesNothing) {
    pushForm();
    fillForm(1, 1);
    fileServer.setMode(FakeFileServer::Mode::Hold);
    ASSERT_NO_FATAL_FAILURE(confirm());
    // The order job is held first; after it is released, the payment job is held and its id is the
    // last one recorded.
    ASSERT_TRUE(waitFor([&] { return fileServer.holding() == 1; }));
    fileServer.release();
    ASSERT_TRUE(waitFor([&] { return uploadJobs().size() == 2 && fileServer.holding() == 1; }));
    const QString last = uploadJobs().last();

    QPointer<HLWelfareCheckConfirmController> left = std::exchange(form, nullptr);
    ui.tap(left->navigationItem()->leftBarButtonItem()->customView());
    // The framework reports the job stored while the form slides away.
    HLUdpFileTaskManager::shared().udpFileUploadFinishWithResult(HLUdpFileTaskManager::kResultStored, last,
                                                                 {u"https://files.example/pay.JPG"_s});
    ui.flush();
    ASSERT_TRUE(left) << "the report must land while the form still lives";
    // No request task means no verification was started from the report.
    EXPECT_TRUE(PXNetWorking::allTasks().isEmpty()) << "a left form posted its verification";

    fileServer.release();
    settle(2);
    EXPECT_FALSE(left);
    EXPECT_TRUE(verifications().isEmpty());
}

// uploadUid reads the leading digits and clamps to the qint32 range: "12ab" gives 12, "abc" and ""
// give 0, eleven nines give 2147483647, and the negative gives the minimum.
TEST(WelfareUploadUid, IsTheAccountsLeadingNumberHeldAtTheLimits) {
    const struct {
        QString account;
        qint32 uid;
    } cases[] = {
        {u"10001"_s, 10001},
        {u"12ab"_s, 12},
        {u"abc"_s, 0},
        {u""_s, 0},
        {u"99999999999"_s, 2147483647},
        {u"-99999999999"_s, -2147483647 - 1},
    };
    // The minimum is written as -2147483647 - 1 because the literal 2147483648 does not fit in int
    // before the minus applies.
    for (const auto &c : cases) EXPECT_EQ(HLWelfareConfirmSubmission::uploadUid(c.account), c.uid);
}

}  // namespace
