/*
 * Tests the shared push-message parser. While its state is 0, or held at 2, it queues messages;
 * once the state becomes 1 it releases them one per spacing, checks each by code and push_type,
 * and sends it to a main-thread notification or to the payment block. The parser is a process-wide
 * singleton, so SetUp resets it, lets one message's spacing pass so no earlier test's spacing
 * carries over, and replaces the account and payment block; TearDown puts them back. settle()
 * waits for the parser's serial queue and then runs main-thread events, so every assertion comes
 * after settle() or step() on the virtual clock. The last tests read messageList and waitingBytes
 * under the parser's lock to check the caps on the waiting queue.
 */
#include "support/ClockFixture.h"
#include "support/ConsoleLog.h"

#include "account/GeneralProperty.h"
#include "platform/foundation/NotificationCenter.h"
#include "push/HLMessageParserManager.h"
#include "tickets/OVPayHelper.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QThread>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// The marker also serves as order_id, so a payment's order id shows which message produced it.
// code defaults to 1, a value the parser accepts.
QString message(int pushType, const QString &marker, const QJsonValue &code = 1) {
    // push_type picks the route, as the tests show: 5 becomes a TicketSale notification, 4 a
    // Deposit one, and 3 a call to the payment block. pay_state and party go to that block, so
    // marker c gives "Paid:c/1/wallet".
    const QJsonObject content{{u"push_type"_s, pushType},
                              {u"marker"_s, marker},
                              {u"order_id"_s, marker},
                              {u"pay_state"_s, 1},
                              {u"party"_s, u"wallet"_s}};
    // The text is indented toJson output, and the same arguments give the same text, so tests can
    // compare queued entries with message(...) directly.
    return QString::fromUtf8(QJsonDocument(QJsonObject{{u"code"_s, code}, {u"content"_s, content}}).toJson());
}

class HLMessageParserManagerTest : public orvotest::ClockFixture {
protected:
    void SetUp() override {
        ClockFixture::SetUp();
        // A clean parser: nothing queued, not ready.
        parser.updateParserState(0);
        // State 0 alone keeps a hold from state 2 (see the held-parser test). Passing through 1
        // lifts any hold an earlier test left behind.
        parser.updateParserState(1);
        // The parser outlives each test's clock: one message handled a spacing ago leaves no earlier test's
        // spacing owed.
        parser.receivedOnlineMessage(message(5, u"setup"_s));
        settle();
        // Moving the clock one spacing past the "setup" message means the first message of the
        // next test is not held back.
        clock.advance(HLMessageParserManager::kSpacing);
        settle();
        // Each test starts in state 0, the queuing state, which the first test checks.
        parser.updateParserState(0);
        settle();
        auto &center = platform::NotificationCenter::defaultCenter();
        for (const QString &name :
             {OVNotificationKeyForDepositBackNotification, OVNotificationKeyForTicketSaleFreshNotification}) {
            // Records "label:marker" for each notification. onMain can only go from true to false,
            // so a single delivery off the main thread fails the check.
            center.addObserver(&observer, name, [this, name](const QVariant &object) {
                const QJsonObject content = object.toJsonObject();
                const QString label =
                    name == OVNotificationKeyForDepositBackNotification ? u"Deposit"_s : u"TicketSale"_s;
                handled << label + u':' + content.value(u"marker"_s).toString();
                onMain = onMain && QThread::currentThread() == qApp->thread();
            });
        }
        // The default payment block records order id, pay state and party. Some tests replace it
        // or clear it.
        OVPayHelper::sharedInstance().codePayHelperBlock =
            [this](const QJsonValue &orderId, const QJsonValue &payState, const QJsonValue &party) {
                handled << u"Paid:"_s + orderId.toString() + u'/' + QString::number(payState.toInt()) + u'/' +
                               party.toString();
            };
        // Payments reach the block only when there is an account, so the fixture sets one and
        // restores the saved one in TearDown.
        savedAccount = orvoUser()->account;
        orvoUser()->account = u"10001"_s;
    }
    void TearDown() override {
        parser.updateParserState(0);
        settle();
        OVPayHelper::sharedInstance().codePayHelperBlock = nullptr;
        orvoUser()->account = savedAccount;
        ClockFixture::TearDown();
    }

    // Lets the serial queue finish what it has, then delivers the main thread's effects.
    void settle() {
        parser.waitForQueue();
        QCoreApplication::processEvents();
    }
    // One spacing later.
    void step() {
        clock.advance(HLMessageParserManager::kSpacing);
        settle();
    }

    // This is a reference to the singleton, so the parser's state and queue carry over from one
    // test to the next unless SetUp and TearDown reset them.
    HLMessageParserManager &parser = HLMessageParserManager::shared();
    QObject observer;
    QStringList handled;
    bool onMain = true;
    QString savedAccount;
};

TEST_F(HLMessageParserManagerTest, MessagesThatCameEarlyAreHandledInOrderOnceTheChannelIsUp) {
    parser.receivedOnlineMessage(message(5, u"a"_s));
    parser.receivedOnlineMessage(message(4, u"b"_s));
    parser.receivedOnlineMessage(message(3, u"c"_s));
    settle();
    EXPECT_TRUE(handled.isEmpty()) << "state 0 only queues";
    EXPECT_EQ(parser.parserState(), u"0"_s);

    // Becoming ready releases the oldest waiting message at once. Each later one waits a full
    // spacing.
    parser.updateParserState(1);
    EXPECT_EQ(parser.parserState(), u"1"_s);
    settle();
    EXPECT_EQ(handled, QStringList({u"TicketSale:a"_s}));
    clock.advance(0.02);
    settle();
    EXPECT_EQ(handled.size(), 1) << "0.03 s between two messages";
    // 0.02 + 0.01 completes one spacing, which releases b. step() releases c one spacing after
    // that.
    clock.advance(0.01);
    settle();
    step();
    EXPECT_EQ(handled, QStringList({u"TicketSale:a"_s, u"Deposit:b"_s, u"Paid:c/1/wallet"_s}));
    EXPECT_TRUE(onMain);
}

TEST_F(HLMessageParserManagerTest, SigningOutBeforeTheChannelIsUpDropsWhatWaited) {
    parser.receivedOnlineMessage(message(5, u"previous user"_s));
    // Going back to state 0 while messages wait throws them away, so the later state 1 finds
    // nothing to release.
    parser.updateParserState(0);
    parser.updateParserState(1);
    settle();
    step();
    EXPECT_TRUE(handled.isEmpty());
    // This is handled right after settle() with no clock move, because the step() before it
    // already let a spacing pass.
    parser.receivedOnlineMessage(message(5, u"next"_s));
    settle();
    EXPECT_EQ(handled, QStringList({u"TicketSale:next"_s}));
}

TEST_F(HLMessageParserManagerTest, AHeldParserQueuesAndOnlyReadinessReleasesIt) {
    parser.updateParserState(2);
    parser.receivedOnlineMessage(message(5, u"dropped"_s));
    // The reset drops "dropped" but leaves the parser held, so "kept" also waits until state 1.
    parser.updateParserState(0);
    EXPECT_EQ(parser.parserState(), u"2"_s) << "a reset empties the queue but keeps the hold";
    parser.receivedOnlineMessage(message(5, u"kept"_s));
    settle();
    EXPECT_TRUE(handled.isEmpty());
    parser.updateParserState(1);
    settle();
    step();
    EXPECT_EQ(handled, QStringList({u"TicketSale:kept"_s}));
}

TEST_F(HLMessageParserManagerTest, TwoEqualTextsWaitingTogetherAreHandledOnce) {
    parser.receivedOnlineMessage(message(5, u"same"_s));
    parser.receivedOnlineMessage(message(5, u"other"_s));
    // A duplicate text waiting in the queue is dropped and the first copy keeps its place. Three
    // steps leave enough time for a third message, so only two results show the duplicate was
    // removed.
    parser.receivedOnlineMessage(message(5, u"same"_s));
    parser.updateParserState(1);
    settle();
    for (int i = 0; i < 3; ++i) step();
    EXPECT_EQ(handled, QStringList({u"TicketSale:same"_s, u"TicketSale:other"_s}));
}

// The cases show what is accepted: code 1 or "1"; content as an object, or as a JSON text holding
// one; push_type as the number 5 or the string "5". Types 6 and 0, non-object content, a missing
// code and malformed JSON are all ignored.
TEST_F(HLMessageParserManagerTest, OnlyCodeOneWithAnObjectContentAndAKnownPushTypeCounts) {
    const QJsonObject content{{u"push_type"_s, 5}, {u"marker"_s, u"x"_s}};
    const QString contentText = QString::fromUtf8(QJsonDocument(content).toJson());
    const struct {
        QString text;
        bool handled;
    } cases[] = {
        {message(5, u"x"_s, 1), true},
        {message(5, u"x"_s, u"1"_s), true},
        {QString::fromUtf8(QJsonDocument(QJsonObject{{u"code"_s, 1}, {u"content"_s, contentText}}).toJson()),
         true},  // content sent as a JSON text
        {message(5, u"x"_s, 0), false},
        {message(5, u"x"_s, 2), false},
        {message(5, u"x"_s, u"one"_s), false},
        {u"{\"content\":{\"push_type\":5}}"_s, false},
        {message(6, u"x"_s), false},
        {message(0, u"x"_s), false},
        {u"{\"code\":1,\"content\":\"not json\"}"_s, false},
        {u"{\"code\":1,\"content\":[5]}"_s, false},
        {u"{\"code\":1,\"content\":17}"_s, false},
        {u"{\"code\":1,\"content\":null}"_s, false},
        {u"{\"code\":1,\"content\":{\"push_type\":\"5\"}}"_s, true},
        {u"{\"code\":1,\"content\":{\"push_type\":[5]}}"_s, false},
        {u"{\"code\":{\"n\":1},\"content\":{\"push_type\":5}}"_s, false},
        {u"[1,2,3]"_s, false},
        {u"plain text"_s, false},
        {u"{\"code\":1,\"content\":{\"push_type\":5}"_s, false},
    };
    // Each case gets a settle() and a step(), so its handling and its spacing are both over before
    // the next case starts.
    parser.updateParserState(1);
    for (const auto &c : cases) {
        handled.clear();
        parser.receivedOnlineMessage(c.text);
        settle();
        step();
        EXPECT_EQ(handled.size(), c.handled ? 1 : 0) << c.text.toStdString();
    }
}

TEST_F(HLMessageParserManagerTest, APaymentReachesTheDepositScreenOnlyWithAnAccountAndABlock) {
    parser.updateParserState(1);
    // With no account the payment is dropped. With no block, the next one is dropped as well, so
    // neither reaches handled.
    orvoUser()->account.clear();
    parser.receivedOnlineMessage(message(3, u"no account"_s));
    settle();
    step();
    orvoUser()->account = u"10001"_s;
    OVPayHelper::sharedInstance().codePayHelperBlock = nullptr;
    parser.receivedOnlineMessage(message(3, u"no screen"_s));
    settle();
    step();
    EXPECT_TRUE(handled.isEmpty());

    QJsonValue receivedId, receivedState;
    OVPayHelper::sharedInstance().codePayHelperBlock = [&](const QJsonValue &orderId,
                                                           const QJsonValue &payState, const QJsonValue &) {
        receivedId = orderId;
        receivedState = payState;
    };
    // The order id is larger than 2^53, which a double cannot hold exactly, so matching it with
    // toInteger shows the value reaches the block unchanged. pay_state stays the string "2".
    parser.receivedOnlineMessage(
        u"{\"code\":1,\"content\":{\"push_type\":3,\"order_id\":9007199254740993,\"pay_state\":\"2\"}}"_s);
    settle();
    EXPECT_EQ(receivedId.toInteger(), 9007199254740993LL) << "values reach the block as they came";
    EXPECT_EQ(receivedState, QJsonValue(u"2"_s));
}

TEST_F(HLMessageParserManagerTest, APaymentBlockBoundToAScreenGoesWithIt) {
    parser.updateParserState(1);
    QStringList heard;
    const auto listen = [&](const QString &who) {
        return [&heard, who](const QJsonValue &orderId, const QJsonValue &, const QJsonValue &) {
            heard << who + u':' + orderId.toString();
        };
    };
    auto deposit = std::make_unique<QObject>();
    // This ties the block to an owner QObject. Destroying the owner empties the slot, but only
    // while the slot still holds that owner's block.
    OVPayHelper::sharedInstance().setCodePayHelperBlock(deposit.get(), listen(u"deposit"_s));
    parser.receivedOnlineMessage(message(3, u"a"_s));
    settle();
    step();
    deposit.reset();
    EXPECT_FALSE(OVPayHelper::sharedInstance().codePayHelperBlock) << "the slot empties with its screen";
    // The slot is empty now, so "b" reaches nobody: it shows up neither in heard nor in handled.
    parser.receivedOnlineMessage(message(3, u"b"_s));
    settle();
    step();

    // A screen that goes after another took the slot leaves the newer block in place.
    auto older = std::make_unique<QObject>();
    QObject newer;
    OVPayHelper::sharedInstance().setCodePayHelperBlock(older.get(), listen(u"older"_s));
    OVPayHelper::sharedInstance().setCodePayHelperBlock(&newer, listen(u"newer"_s));
    // older was replaced by newer before it went away, so destroying older leaves newer's block in
    // the slot.
    older.reset();
    parser.receivedOnlineMessage(message(3, u"c"_s));
    settle();
    EXPECT_EQ(heard, QStringList({u"deposit:a"_s, u"newer:c"_s}));
    EXPECT_TRUE(handled.isEmpty());
    OVPayHelper::sharedInstance().codePayHelperBlock = nullptr;
}

TEST_F(HLMessageParserManagerTest, MessagesFromAnotherThreadBecomeMainThreadNotifications) {
    parser.updateParserState(1);
    // The messages are sent from a plain thread. The notification still arrives on the main
    // thread, and the empty text produces nothing.
    std::thread pushThread([this] {
        parser.receivedOnlineMessage(message(4, u"refund"_s));
        parser.receivedOnlineMessage(u""_s);  // ignored
    });
    pushThread.join();
    step();  // a message handled by an earlier test may still hold this one for a spacing
    EXPECT_EQ(handled, QStringList({u"Deposit:refund"_s}));
    EXPECT_TRUE(onMain);
}

}  // namespace

namespace {

TEST_F(HLMessageParserManagerTest, TheWaitingQueueKeepsTheNewestThousandAndSaysOnceForEachDrop) {
    const orvotest::QtMessages messages;
    // kMaxWaiting + 2 texts go in while the parser is not ready, so m0 and m1 are dropped and m2
    // is the oldest one left.
    for (int i = 0; i < HLMessageParserManager::kMaxWaiting + 2; ++i)
        parser.receivedOnlineMessage(message(5, u"m%1"_s.arg(i)));
    const QStringList criticalLines = messages.lines(QtCriticalMsg);
    {
        // messageList is read directly, so the lock is held the same way the parser holds it.
        std::lock_guard guard(parser.lock);
        ASSERT_EQ(parser.messageList.size(), HLMessageParserManager::kMaxWaiting);
        EXPECT_EQ(parser.messageList.first(), message(5, u"m2"_s));
        EXPECT_EQ(parser.messageList.last(),
                  message(5, u"m%1"_s.arg(HLMessageParserManager::kMaxWaiting + 1)));
    }
    // One critical line for each dropped message, and none of them contains the message text.
    EXPECT_EQ(criticalLines.size(), 2);
    for (const QString &line : criticalLines) {
        EXPECT_FALSE(line.contains(u"marker"_s)) << line.toStdString();
    }

    parser.updateParserState(1);
    settle();
    step();
    EXPECT_EQ(handled.value(0), u"TicketSale:m2"_s) << "the oldest that was kept goes first";
}

TEST_F(HLMessageParserManagerTest, TheWaitingQueueHoldsSixteenMebibytesAtMostAndSaysOnceForEachDrop) {
    const orvotest::QtMessages messages;
    // Twenty texts of 1 MiB each, as the channel lets them through, while nothing is handled.
    const auto big = [](int i) {
        // Each text is 512*1024 UTF-16 units, which is 1 MiB. The two-digit "%1:" prefix keeps the
        // texts distinct without changing their length.
        return u"%1:"_s.arg(i, 2, 10, QChar(u'0')).leftJustified(512 * 1024, u'x');
    };
    for (int i = 0; i < 20; ++i) parser.receivedOnlineMessage(big(i));
    const QStringList criticalLines = messages.lines(QtCriticalMsg);
    {
        std::lock_guard guard(parser.lock);
        // The byte cap holds 16 of these, so 4 of the 20 are dropped, big(0) to big(3), and the
        // queue ends exactly at kMaxWaitingBytes.
        ASSERT_EQ(parser.messageList.size(), 16);
        EXPECT_EQ(parser.messageList.first(), big(4)) << "the oldest went";
        EXPECT_EQ(parser.waitingBytes, HLMessageParserManager::kMaxWaitingBytes);
    }
    EXPECT_EQ(criticalLines.size(), 4);
    for (const QString &line : criticalLines)
        EXPECT_FALSE(line.contains(u"xxxx"_s)) << "no text of the message";

    // Adding even a small text would go over the cap, so the oldest large text is dropped and the
    // count stays at 16.
    parser.receivedOnlineMessage(message(5, u"small"_s));
    {
        std::lock_guard guard(parser.lock);
        EXPECT_EQ(parser.messageList.size(), 16) << "one large went for a small one";
        EXPECT_EQ(parser.messageList.last(), message(5, u"small"_s));
        qsizetype held = 0;
        // waitingBytes counts two bytes for each UTF-16 unit held.
        for (const QString &text : std::as_const(parser.messageList)) held += text.size() * 2;
        EXPECT_EQ(parser.waitingBytes, held);
    }
    parser.updateParserState(1);
    // 17 steps release all 16 large texts and the small one. The large texts are not JSON and are
    // ignored, and the queue and its byte count go back to zero.
    for (int i = 0; i < 17; ++i) step();
    EXPECT_EQ(handled, QStringList{u"TicketSale:small"_s});
    std::lock_guard guard(parser.lock);
    EXPECT_TRUE(parser.messageList.isEmpty());
    EXPECT_EQ(parser.waitingBytes, 0);
}

}  // namespace
