/*
 * Checks that three screens which refresh the fair list in the background still save the answer
 * after they are popped. Each screen is paired with its reader and writer of the kept list. The
 * fixture deletes the test account's archive folder and sets that account on the user before each
 * test, and clears both after. The server's answer is held until the screen is gone, then
 * released.
 */
#include "CustomerScreenFixture.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVReqMethods.h"
#include "account/GeneralProperty.h"
#include "customers/OVMyCustomerVC.h"
#include "customers/OVNewCustomerVC.h"
#include "platform/net/Session.h"
#include "tickets/OVTurnCashRecordController.h"
#include "uikit/OVActivityListArchive.h"
#include "uikit/OVLocalPathHelper.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QPointer>
#include <functional>

using namespace Qt::StringLiterals;
using orvotest::FakeReply;

namespace {

// The same fair-list method serves all three screens, so `server.count(kFairs)` tells when a
// screen has asked.
const QString kFairs = QString::fromLatin1(OVReqMethod::kGetFair);
const QString kAccount = u"30030"_s;

// A screen that refreshes a kept fair list quietly, and the list it keeps.
struct FairListScreen {
    const char *name;
    std::function<platform::ViewController *()> make;
    std::function<std::optional<QList<OVActivityListModel>>()> kept;
    std::function<bool(const QList<OVActivityListModel> &)> keep;
};

// The new-customer form reads and writes the full activity list. The homeowner list and the
// cash-record screen share the limited list.
const FairListScreen kScreens[] = {
    {"new-customer form", [] { return new OVNewCustomerVC; }, &OVActivityListArchive::activityList,
     &OVActivityListArchive::saveActivityList},
    {"my homeowners", [] { return new OVMyCustomerVC; }, &OVActivityListArchive::limitActivityList,
     &OVActivityListArchive::saveLimitActivityList},
    {"balance-to-cash records", [] { return new OVTurnCashRecordController; },
     &OVActivityListArchive::limitActivityList, &OVActivityListArchive::saveLimitActivityList},
};

class FairListArchive : public customertest::CustomerScreenFixture {
protected:
    void SetUp() override {
        CustomerScreenFixture::SetUp();
        forgetArchive();
        orvoUser()->account = kAccount;
    }
    void TearDown() override {
        forgetArchive();
        orvoUser()->account.clear();
        CustomerScreenFixture::TearDown();
    }
    // Removes the account's folder under the documents path, so a list kept by an earlier run
    // cannot pass the checks on `kept()`.
    static void forgetArchive() {
        QDir(
            QDir(OVLocalPathHelper::documentsPath()).filePath(OVLocalPathHelper::accountFolderName(kAccount)))
            .removeRecursively();
    }
};

// The kept list serves every screen that offers fairs, so a person who leaves a screen before its quiet
// refresh has answered still leaves the list refreshed for the next one.
TEST_F(FairListArchive, AQuietRefreshStillKeepsTheListWhenItsScreenIsLeftFirst) {
    for (const FairListScreen &s : kScreens) {
        SCOPED_TRACE(s.name);
        OVActivityListModel old;
        old.mId = u"1"_s;
        old.fair_name = u"往届家博会"_s;
        // An old list with id 1 is seeded, so finding id 88 afterwards proves the late answer
        // replaced it.
        ASSERT_TRUE(s.keep({old}));
        server.clearRequests();
        // `Hold` keeps the reply back until `server.release()`, which lets the screen be popped
        // while its request is still open.
        server.reply(
            kFairs, FakeReply::json(
                        orvotest::ok(QJsonArray{QJsonObject{{"id", 88}, {"fair_name", u"上海秋季家博会"_s}}}),
                        FakeReply::Mode::Hold));
        QPointer<platform::ViewController> screen = push(s.make());
        ASSERT_TRUE(waitFor([&] { return server.count(kFairs) == 1; }));

        navigation().popToViewController(opener, false);
        // The `QPointer` becomes null once the screen object is destroyed, so the reply is
        // released only after the screen is really gone.
        ASSERT_TRUE(waitFor([&] { return !screen; }));
        server.release();
        // The archive is read only after no network session is running, so the held reply has been
        // delivered and handled.
        ASSERT_TRUE(waitFor([] { return platform::net::Session::runningCount() == 0; }));

        const std::optional<QList<OVActivityListModel>> kept = s.kept();
        ASSERT_TRUE(kept && kept->size() == 1);
        EXPECT_EQ(kept->first().mId, u"88"_s);
        EXPECT_EQ(navigation().topViewController(), opener);
    }
}

}  // namespace
