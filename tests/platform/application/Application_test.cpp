/*
 * Tests the shared application object. State moves must reach a recording delegate and the
 * notification centre in order, and termination must be both told and posted. Only URLs of the
 * app's own scheme may reach the delegate, and every badge number is kept in a history. Death
 * tests check that an uncaught exception reaches an installed handler before the process ends.
 */
#include "platform/application/Application.h"
#include "platform/application/UncaughtException.h"
#include "platform/foundation/AppNotifications.h"
#include "platform/foundation/NotificationCenter.h"

#include <gtest/gtest.h>
#include <QObject>
#include <cstdio>
#include <stdexcept>

using platform::Application;

namespace {

// Records each lifecycle callback by name and every URL it is asked to open, and accepts all of
// them. This lets the URL test tell filtering by the application apart from a refusal by the
// delegate.
struct RecordingDelegate : platform::ApplicationDelegate {
    QStringList heard;
    QList<QUrl> urls;
    bool applicationOpenURLOptions(const QUrl &url, const QVariantMap &) override {
        urls.append(url);
        return true;
    }
    void applicationWillResignActive() override { heard << "willResignActive"; }
    void applicationDidEnterBackground() override { heard << "didEnterBackground"; }
    void applicationWillEnterForeground() override { heard << "willEnterForeground"; }
    void applicationDidBecomeActive() override { heard << "didBecomeActive"; }
    void applicationWillTerminate() override { heard << "willTerminate"; }
};

class ApplicationLifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        Application::shared().setDelegate(&delegate);
        // Every test starts from the inactive state, whatever earlier tests left the shared object
        // in.
        Application::shared().moveToState(Qt::ApplicationInactive);
        for (const QString &name : {platform::kApplicationDidEnterBackgroundNotification,
                                    platform::kApplicationWillEnterForegroundNotification,
                                    platform::kApplicationDidBecomeActiveNotification,
                                    platform::kApplicationWillTerminateNotification}) {
            // Names are recorded in posting order. willResignActive is not observed, so it shows
            // up only in the delegate's list.
            platform::NotificationCenter::defaultCenter().addObserver(
                &observer, name, [this, name](const QVariant &) { posted << name; });
        }
        // The delegate's log is cleared after the move to inactive, because that move may itself
        // call the delegate.
        delegate.heard.clear();
    }
    // The delegate is a fixture member, so it is detached before it is destroyed and the shared
    // application keeps no pointer to it.
    void TearDown() override { Application::shared().setDelegate(nullptr); }

    RecordingDelegate delegate;
    QObject observer;
    QStringList posted;
};

TEST_F(ApplicationLifecycle, BackgroundAndBackTellTheDelegateAndPostTheNotifications) {
    Application &application = Application::shared();
    application.moveToState(Qt::ApplicationActive);
    application.moveToState(Qt::ApplicationHidden);
    application.moveToState(Qt::ApplicationSuspended);  // still in the background: nothing new
    application.moveToState(Qt::ApplicationActive);
    // Hidden counts as background. Active to hidden gives resign then enter background; back to
    // active gives enter foreground then become active.
    EXPECT_EQ(delegate.heard, QStringList({"didBecomeActive", "willResignActive", "didEnterBackground",
                                           "willEnterForeground", "didBecomeActive"}));
    EXPECT_EQ(posted, QStringList({platform::kApplicationDidBecomeActiveNotification,
                                   platform::kApplicationDidEnterBackgroundNotification,
                                   platform::kApplicationWillEnterForegroundNotification,
                                   platform::kApplicationDidBecomeActiveNotification}));
}

TEST_F(ApplicationLifecycle, TerminationIsToldAndPosted) {
    Application::shared().terminate();
    EXPECT_EQ(delegate.heard, QStringList({"willTerminate"}));
    EXPECT_EQ(posted, QStringList({platform::kApplicationWillTerminateNotification}));
}

TEST_F(ApplicationLifecycle, OnlyUrlsOfTheOwnSchemeReachTheDelegate) {
    // Only the first URL uses the app's own scheme. The https address and the bare path are
    // refused without reaching the delegate, as the single recorded URL confirms.
    EXPECT_TRUE(Application::shared().openURL(QUrl("com.harlo.orvoApp://safepay/?resultStatus=9000")));
    EXPECT_FALSE(Application::shared().openURL(QUrl("https://erp.harlo.example/")));
    EXPECT_FALSE(Application::shared().openURL(QUrl("/tmp/some-file")));
    ASSERT_EQ(delegate.urls.size(), 1);
    EXPECT_EQ(delegate.urls[0].host(), "safepay");
}

TEST(ApplicationBadge, EveryValueIsRecordedAndTheLastOneShows) {
    Application &application = Application::shared();
    // The history is shared across tests, so only the entries added after this point are compared.
    const qsizetype before = application.iconBadgeNumberHistory().size();
    application.setApplicationIconBadgeNumber(1);
    application.setApplicationIconBadgeNumber(0);
    EXPECT_EQ(application.iconBadgeNumberHistory().mid(before), QList<int>({1, 0}));
    EXPECT_EQ(application.applicationIconBadgeNumber(), 0);
}

// Writes the fields to stderr, where the death test matches them against its pattern.
void printException(const platform::UncaughtException &exception) {
    std::fprintf(stderr, "name=%s reason=%s frames=%d\n", qPrintable(exception.name),
                 qPrintable(exception.reason), int(exception.callStackSymbols.size()));
}

void runOutOfStock() {
    throw std::runtime_error("stock ran out");
}
// Nothing can catch past a noexcept frame, so the exception goes straight to std::terminate.
void throwOutOfNoexcept() noexcept {
    runOutOfStock();
}

TEST(UncaughtException, AnExceptionNobodyCatchesReachesTheHandlerBeforeTheEnd) {
    // The handler is installed inside the death statement, so only the child process has it; the
    // pattern frames=[1-9] requires at least one captured frame.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            platform::setUncaughtExceptionHandler(printException);
            throwOutOfNoexcept();
        },
        "name=std::runtime_error reason=stock ran out frames=[1-9]");
}

TEST(UncaughtException, AnExceptionTheEventLoopCaughtIsReportedToo) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            platform::setUncaughtExceptionHandler(printException);
            try {
                throw 42;
            } catch (...) {
                // Called from a catch-all, the handler still gets a type name. An int carries no
                // reason, and the pattern accepts any frame count.
                platform::endWithUncaughtException();
            }
        },
        "name=int reason= frames=");
}

}  // namespace
