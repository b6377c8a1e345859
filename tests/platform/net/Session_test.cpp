// The HTTP client on real sockets: form encoding, TLS verification, reply rules, time-out and cancelling.
#include "platform/net/Session.h"

#include "platform/net/RequestOwner.h"

#include "support/ClockFixture.h"
#include "support/ClosingServer.h"
#include "support/EventLoop.h"
#include "support/FakeOrganiserServer.h"
#include "support/HeapPeak.h"

#include <QThreadPool>

using namespace Qt::StringLiterals;
using orvotest::FakeReply;
using orvotest::RecordedRequest;
using platform::net::Error;
using platform::net::Request;

namespace {

class HttpSession : public orvotest::ClockFixture {
protected:
    struct Outcome {
        std::optional<QByteArray> reply;
        std::optional<Error> error;
        int calls = 0;
    };

    // Starts the request and returns its task at once without waiting. Both callbacks write into
    // outcome by reference, so outcome must outlive the answer. When no session is passed, a
    // default-constructed Session is used.
    platform::net::TaskPtr start(Request request, Outcome &outcome,
                                 const platform::net::Session &session = {}) {
        return session.start(
            std::move(request),
            [&outcome](const QByteArray &reply) {
                outcome.reply = reply;
                ++outcome.calls;
            },
            [&outcome](const Error &error) {
                outcome.error = error;
                ++outcome.calls;
            });
    }

    // Starts the request and waits until either callback has run. If the wait gives up, an EXPECT
    // failure is recorded and the still empty outcome is returned, which is why callers then
    // ASSERT on reply or error. The returned task is dropped here.
    Outcome run(Request request, const platform::net::Session &session = {}) {
        Outcome outcome;
        start(std::move(request), outcome, session);
        EXPECT_TRUE(orvotest::waitUntil([&] { return outcome.calls > 0; }));
        return outcome;
    }

    // Fills in only the url and the form. Headers stay empty, and the form pairs keep their order
    // because they are stored in a QList.
    static Request post(const QString &url, QList<std::pair<QString, QString>> form = {}) {
        Request request;
        request.url = QUrl(url);
        request.form = std::move(form);
        return request;
    }

    orvotest::FakeOrganiserServer server;
};

TEST_F(HttpSession, FormFieldsArriveIntact) {
    server.route(u"/form"_s, [](const RecordedRequest &) { return FakeReply::json(orvotest::ok()); });
    // Each value hits an encoding edge case: a literal plus, CR/LF, "=" and "&" that would split
    // pairs, non-ASCII text, a key with a space and reserved signs, a value that already looks
    // percent-encoded, and an empty value.
    const QList<std::pair<QString, QString>> form = {
        {u"plus"_s, u"a+b"_s},         {u"crlf"_s, u"line1\r\nline2"_s},
        {u"equals"_s, u"k=v&x=y"_s},   {u"chinese"_s, u"家博会 业主"_s},
        {u"a key+="_s, u"%41 ~._-"_s}, {u"empty"_s, u""_s},
    };
    const Outcome outcome = run(post(server.url(u"/form"_s), form));
    ASSERT_TRUE(outcome.reply);

    // The server decodes the form itself, so each sent pair must come back byte for byte, the
    // empty value included.
    const RecordedRequest request = server.last(u"/form"_s);
    for (const auto &[key, value] : form) {
        EXPECT_EQ(request.form.value(key), value) << key.toStdString();
    }
    EXPECT_FALSE(request.body.contains('+'));  // a raw "+" would read as a space
    // CR/LF must travel percent-encoded, never as raw bytes in the body.
    EXPECT_FALSE(request.body.contains('\n'));
}

TEST_F(HttpSession, CustomHeadersAreSent) {
    server.route(u"/h"_s, [](const RecordedRequest &) { return FakeReply::json(orvotest::ok()); });
    Request request = post(server.url(u"/h"_s));
    request.headers.append({QByteArray("User-Agent"), QByteArray("Orvo/1.0.0/OVIOS/10001")});
    ASSERT_TRUE(run(request).reply);
    // The header is sent in mixed case and read back in lower case, which relies on HTTP header
    // names being case-insensitive.
    EXPECT_EQ(server.last(u"/h"_s).header("user-agent"), u"Orvo/1.0.0/OVIOS/10001"_s);
}

TEST_F(HttpSession, RefusesACertificateForAnotherHost) {
    // This server presents a certificate for a different host name. The handshake must fail before
    // any request reaches a route, which the zero request count confirms.
    orvotest::FakeOrganiserServer other(orvotest::TestCertificates::Host::Other);
    other.route(u"/x"_s, [](const RecordedRequest &) { return FakeReply::json(orvotest::ok()); });
    const Outcome outcome = run(post(other.url(u"/x"_s)));
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code, QNetworkReply::SslHandshakeFailedError);
    // A TLS failure must not be reported as a cancel.
    EXPECT_FALSE(outcome.error->cancelled);
    EXPECT_EQ(other.requests().size(), 0);
}

TEST_F(HttpSession, RefusesAnAuthorityNobodyTrusts) {
    // A freshly generated authority that the session has never been told about.
    const orvotest::TestCertificates stranger = orvotest::TestCertificates::generate();
    orvotest::FakeOrganiserServer untrusted(stranger.organiser, 0, false);
    const Outcome outcome = run(post(untrusted.url(u"/x"_s)));
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code, QNetworkReply::SslHandshakeFailedError);
    EXPECT_EQ(untrusted.requests().size(), 0);
}

TEST(FakeServer, StopsWhenDestroyedRightAfterStarting) {
    // Creating and destroying a server in quick succession is repeated 20 times. Each one must be
    // listening after construction, and its destruction at the end of the iteration must return.
    for (int i = 0; i < 20; ++i) {
        orvotest::FakeOrganiserServer gone(orvotest::TestCertificates::shared().organiser, 0, false);
        EXPECT_TRUE(gone.isListening());
    }
}

TEST_F(HttpSession, NamesOnTheCertificateAreAccepted) {
    server.route(u"/x"_s, [](const RecordedRequest &) { return FakeReply::json(orvotest::ok()); });
    // The same server and port is reached under both names, and each must pass host-name checking.
    for (const QString &host : {u"127.0.0.1"_s, u"localhost"_s}) {
        SCOPED_TRACE(host.toStdString());
        EXPECT_TRUE(run(post(server.url(u"/x"_s, host))).reply);
    }
}

// One row of the reply table. status, contentType and body are what the server sends, and succeeds
// says whether the success callback should receive the body.
struct ReplyRule {
    const char *name;
    int status;
    QByteArray contentType;
    QByteArray body;
    bool succeeds;
};

class ReplyRules : public HttpSession, public ::testing::WithParamInterface<ReplyRule> {};

TEST_P(ReplyRules, StatusAndContentTypeDecide) {
    const ReplyRule rule = GetParam();
    server.route(u"/r"_s, [rule](const RecordedRequest &) {
        FakeReply reply;
        reply.status = rule.status;
        reply.contentType = rule.contentType;
        reply.body = rule.body;
        return reply;
    });
    platform::net::Session session;
    session.acceptableContentTypes = {u"application/json"_s, u"text/plain"_s, u"image/*"_s};
    const Outcome outcome = run(post(server.url(u"/r"_s)), session);
    // Exactly one callback per request, whichever way it ends.
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(bool(outcome.reply), rule.succeeds);
    if (rule.succeeds) {
        EXPECT_EQ(*outcome.reply, rule.body);
    }
    // For rows that fail on status, the error carries that status: for example, NotFound gives
    // httpStatus 404. Rows that fail only on content type keep status 200 and are not checked
    // here.
    if (outcome.error && rule.status != 200) {
        EXPECT_EQ(outcome.error->httpStatus, rule.status);
    }
}

// The JSON type still matches when it carries a charset parameter. Status is judged regardless of
// the body: ServerError carries a JSON body yet fails. EmptyJson shows an empty body is a success
// that delivers an empty QByteArray.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplyRules,
    ::testing::Values(ReplyRule{"Json", 200, "application/json; charset=utf-8", "{\"code\":0}", true},
                      ReplyRule{"Plain", 200, "text/plain", "x", true},
                      ReplyRule{"AnyImage", 200, "image/png", "\x89PNG", true},
                      ReplyRule{"Created", 201, "application/json", "{}", true},
                      ReplyRule{"OtherType", 200, "application/octet-stream", "x", false},
                      ReplyRule{"Html", 200, "text/html", "<p>", false},
                      ReplyRule{"NotFound", 404, "application/json", "{}", false},
                      ReplyRule{"ServerError", 500, "application/json", "{\"code\":0}", false},
                      ReplyRule{"EmptyJson", 200, "application/json", "", true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(HttpSession, TimesOutAfterThirtySecondsOfSchedulerTime) {
    // Hold keeps the reply unsent until server.release() is called.
    server.route(u"/slow"_s, [](const RecordedRequest &) {
        return FakeReply::json(orvotest::ok(), FakeReply::Mode::Hold);
    });
    Outcome outcome;
    start(post(server.url(u"/slow"_s)), outcome);
    // The test waits until the server has the request, so the time-out is measured against a
    // request actually in flight.
    ASSERT_TRUE(orvotest::waitUntil([&] { return server.count(u"/slow"_s) == 1; }));

    // After 29.9 seconds of scheduler time nothing has happened. The further 0.1 second reaches
    // 30, and the error is delivered inside advance(), since calls is checked straight after
    // without waiting.
    clock.advance(29.9);
    EXPECT_EQ(outcome.calls, 0);
    clock.advance(0.1);
    ASSERT_EQ(outcome.calls, 1);
    ASSERT_TRUE(outcome.error);
    EXPECT_TRUE(outcome.error->timedOut());
    EXPECT_FALSE(outcome.error->cancelled);
    // Frees the held exchange on the server after the time-out.
    server.release();
}

// Tests wait on the count of running requests, so it must drop only once the answer has been handled,
// however the request ends.
TEST_F(HttpSession, ARequestCountsAsRunningUntilItsAnswerIsHandled) {
    server.route(u"/slow"_s, [](const RecordedRequest &) {
        return FakeReply::json(orvotest::ok(), FakeReply::Mode::Hold);
    });
    // runningCount() is static and shared by every session, so the test first waits out requests
    // left over from earlier tests.
    ASSERT_TRUE(orvotest::waitUntil([] { return platform::net::Session::runningCount() == 0; }));
    Outcome answered, timedOut;
    start(post(server.url(u"/slow"_s)), answered);
    // A request counts as running as soon as start() returns, even before the server has seen it.
    EXPECT_EQ(platform::net::Session::runningCount(), 1);
    ASSERT_TRUE(orvotest::waitUntil([&] { return server.count(u"/slow"_s) == 1; }));
    server.release();
    ASSERT_TRUE(orvotest::waitUntil([] { return platform::net::Session::runningCount() == 0; }));
    EXPECT_EQ(answered.calls, 1);

    start(post(server.url(u"/slow"_s)), timedOut);
    ASSERT_TRUE(orvotest::waitUntil([&] { return server.count(u"/slow"_s) == 2; }));
    // The time-out callback runs inside advance(), but the running count may drop only afterwards,
    // hence the wait below.
    clock.advance(30);
    ASSERT_EQ(timedOut.calls, 1);
    EXPECT_TRUE(orvotest::waitUntil([] { return platform::net::Session::runningCount() == 0; }));
    server.release();
}

TEST_F(HttpSession, CancelEndsOnceWithTheCancelledFlagFromAnyThread) {
    server.route(u"/slow"_s, [](const RecordedRequest &) {
        return FakeReply::json(orvotest::ok(), FakeReply::Mode::Hold);
    });
    Outcome onMain, fromPool;
    platform::net::TaskPtr first = start(post(server.url(u"/slow"_s)), onMain);
    platform::net::TaskPtr second = start(post(server.url(u"/slow"_s)), fromPool);
    ASSERT_TRUE(orvotest::waitUntil([&] { return server.count(u"/slow"_s) == 2; }));

    // The first task is cancelled on the test thread and the second from a pool thread.
    // waitForDone() makes sure the pool's cancel() has returned before the checks.
    first->cancel();
    QThreadPool::globalInstance()->start([second] { second->cancel(); });
    QThreadPool::globalInstance()->waitForDone();
    // The task reports finished immediately after cancel(), even though its callback arrives
    // later.
    EXPECT_TRUE(first->isFinished());
    EXPECT_EQ(onMain.calls, 0);  // the block runs later, never inside cancel()
    ASSERT_TRUE(orvotest::waitUntil([&] { return onMain.calls && fromPool.calls; }));

    // A repeated cancel, a released reply, and time past the 30 second time-out must all leave
    // each request answered only once.
    first->cancel();
    server.release();
    clock.advance(60);
    for (const Outcome *outcome : {&onMain, &fromPool}) {
        EXPECT_EQ(outcome->calls, 1);
        ASSERT_TRUE(outcome->error);
        EXPECT_TRUE(outcome->error->cancelled);
    }
}

TEST_F(HttpSession, AnOwnerCancelsWhatItStillHasRunningWhenItGoes) {
    server.route(u"/slow"_s, [](const RecordedRequest &) {
        return FakeReply::json(orvotest::ok(), FakeReply::Mode::Hold);
    });
    server.route(u"/quick"_s, [](const RecordedRequest &) { return FakeReply::json(orvotest::ok()); });
    Outcome quick, held, unowned;
    platform::net::TaskPtr kept;
    {
        platform::net::RequestOwner owner;
        // The quick request is answered before the next own() call, so the owner no longer counts
        // it.
        owner.own(start(post(server.url(u"/quick"_s)), quick));
        ASSERT_TRUE(orvotest::waitUntil([&] { return quick.calls > 0; }));
        kept = owner.own(start(post(server.url(u"/slow"_s)), held));
        // This request is never given to the owner, so it survives the owner's destruction.
        start(post(server.url(u"/slow"_s)), unowned);
        // own() accepts a null task without counting it.
        owner.own(nullptr);
        EXPECT_EQ(owner.runningCount(), 1);  // the answered one is forgotten
        ASSERT_TRUE(orvotest::waitUntil([&] { return server.count(u"/slow"_s) == 2; }));
    }
    ASSERT_TRUE(orvotest::waitUntil([&] { return held.calls > 0; }));
    ASSERT_TRUE(held.error);
    EXPECT_TRUE(held.error->cancelled);
    EXPECT_TRUE(kept->isFinished());
    // The unowned request is still waiting on the server's held reply.
    EXPECT_EQ(unowned.calls, 0);
    server.release();
    ASSERT_TRUE(orvotest::waitUntil([&] { return unowned.calls > 0; }));
    EXPECT_TRUE(unowned.reply);
    EXPECT_EQ(quick.calls, 1);
    EXPECT_EQ(held.calls, 1);
}

TEST_F(HttpSession, ACancelBeforeTheStartEndsTheRequestUnsent) {
    server.route(u"/x"_s, [](const RecordedRequest &) { return FakeReply::json(orvotest::ok()); });
    Outcome outcome;
    platform::net::TaskPtr task;
    // Start and cancel run back to back on a pool thread. A server count of zero afterwards shows
    // the cancel took effect before anything was sent.
    QThreadPool::globalInstance()->start([&] {
        task = start(post(server.url(u"/x"_s)), outcome);
        task->cancel();
    });
    QThreadPool::globalInstance()->waitForDone();
    ASSERT_TRUE(orvotest::waitUntil([&] { return outcome.calls > 0; }));
    ASSERT_TRUE(outcome.error);
    EXPECT_TRUE(outcome.error->cancelled);
    EXPECT_EQ(server.count(u"/x"_s), 0);
}

TEST_F(HttpSession, ADroppedConnectionIsAFailure) {
    // The server drops the connection instead of answering.
    server.route(u"/drop"_s, [](const RecordedRequest &) { return FakeReply::dropped(); });
    const Outcome outcome = run(post(server.url(u"/drop"_s)));
    ASSERT_TRUE(outcome.error);
    EXPECT_FALSE(outcome.error->cancelled);
}

TEST_F(HttpSession, APostLostBeforeItsReplyIsSentOnceAndFails) {
    // ClosingServer closes the connection without replying. A count of 1 shows the form request is
    // not sent a second time after the connection is lost.
    orvotest::ClosingServer closing;
    Outcome outcome;
    start(post(closing.url(u"/once"_s), {{u"param"_s, u"x"_s}}), outcome);
    // This wait uses a longer limit than the default.
    ASSERT_TRUE(orvotest::waitUntil([&] { return outcome.calls > 0; }, 30000));
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code, QNetworkReply::RemoteHostClosedError);
    EXPECT_FALSE(outcome.error->cancelled);
    EXPECT_FALSE(outcome.error->tooLarge);
    EXPECT_EQ(closing.count(), 1);
}

constexpr qint64 kMiB = 1024 * 1024;

// One row of the size table. announceLength says whether the length is declared up front; the row
// named Chunked sends without it.
struct LongReply {
    const char *name;
    qint64 size;
    bool announceLength;
    bool succeeds;
};

class LongReplies : public HttpSession, public ::testing::WithParamInterface<LongReply> {};

TEST_P(LongReplies, AReplyPastSixteenMebibytesIsGivenUpWithoutBeingHeld) {
    const LongReply rule = GetParam();
    server.route(u"/long"_s, [rule](const RecordedRequest &) {
        return FakeReply::streamed(rule.size, rule.announceLength);
    });
    // Taken before the request starts, so bytesAboveStart() measures only the heap growth after
    // this point.
    const orvotest::HeapPeak peak;
    Outcome outcome;
    start(post(server.url(u"/long"_s)), outcome);
    ASSERT_TRUE(orvotest::waitUntil([&] { return outcome.calls > 0; }, 60000));
    EXPECT_EQ(outcome.calls, 1);
    if (rule.succeeds) {
        // A failed expected success prints the error code and text to explain why.
        ASSERT_TRUE(outcome.reply) << outcome.error->code << " " << outcome.error->text.toStdString();
        EXPECT_EQ(outcome.reply->size(), rule.size);
        return;
    }
    ASSERT_TRUE(outcome.error);
    EXPECT_TRUE(outcome.error->tooLarge);
    EXPECT_FALSE(outcome.error->cancelled);
    // Never more than the limit and a few buffers in flight.
    EXPECT_LT(peak.bytesAboveStart(), 16 * kMiB + 4 * kMiB);
}

// A reply of exactly 16 MiB still succeeds, so the limit is inclusive. 17 MiB fails whether or not
// the length was announced.
INSTANTIATE_TEST_SUITE_P(Cases, LongReplies,
                         ::testing::Values(LongReply{"Announced", 17 * kMiB, true, false},
                                           LongReply{"Chunked", 17 * kMiB, false, false},
                                           LongReply{"AtTheLimit", 16 * kMiB, false, true}),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
