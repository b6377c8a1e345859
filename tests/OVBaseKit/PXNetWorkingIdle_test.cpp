// The operations nothing in the app calls: the response cache and the client-certificate handler.
#include "OVBaseKit/OVBaseNetWork/OVReqUti/PXNetWorking.h"

#include "platform/foundation/AppHome.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using platform::net::Challenge;
using platform::net::Disposition;

namespace {

// The pairs are joined after "?" when the URL has no query and after "&" when it has one. An empty
// map leaves the URL unchanged. An ftp URL gets nothing added. A map holding only a list and a map
// adds no pairs, so the URL comes back with no "?" at all.
TEST(PXNetWorkingCache, AbsoluteUrlAppendsPlainPairs) {
    struct Case {
        QString url;
        QVariantMap params;
        QString expected;
    } const cases[] = {
        {u"https://a.test/x"_s, {}, u"https://a.test/x"_s},
        {u"https://a.test/x"_s, {{u"a"_s, 1}, {u"b"_s, u"t"_s}}, u"https://a.test/x?a=1&b=t"_s},
        {u"https://a.test/x?k=v"_s, {{u"a"_s, 1}}, u"https://a.test/x?k=v&a=1"_s},
        {u"https://a.test/x#f"_s, {{u"a"_s, 1}}, u"https://a.test/x#f&a=1"_s},
        {u"ftp://a.test/x"_s, {{u"a"_s, 1}}, u"ftp://a.test/x"_s},
        {u"https://a.test/x"_s,
         {{u"list"_s, QVariantList{1}}, {u"map"_s, QVariantMap{}}},
         u"https://a.test/x"_s},
        {u""_s, {{u"a"_s, 1}}, u"&a=1"_s},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(PXNetWorking::generateGETAbsoluteURL(c.url, c.params), c.expected);
    }
}

// clearCaches runs first so that the size starts at 0 whatever earlier tests stored. The expected
// total of 10 is the byte length of {"code":0}. That shows the call with a null QVariant added no
// bytes. The read key depends on the params too, so page 2 finds nothing where page 1 finds the
// reply.
TEST(PXNetWorkingCache, StoresReadsSizesAndClears) {
    PXNetWorking::clearCaches();
    EXPECT_EQ(PXNetWorking::totalCacheSize(), 0);
    const QVariantMap params{{u"page"_s, 1}};
    PXNetWorking::cacheResponseObject(QByteArray("{\"code\":0}"), u"https://a.test/list"_s, params);
    PXNetWorking::cacheResponseObject(QVariant(), u"https://a.test/none"_s, params);

    EXPECT_EQ(PXNetWorking::cahceResponseWithURL(u"https://a.test/list"_s, params), "{\"code\":0}");
    EXPECT_TRUE(PXNetWorking::cahceResponseWithURL(u"https://a.test/list"_s, {{u"page"_s, 2}}).isEmpty());
    EXPECT_EQ(PXNetWorking::totalCacheSize(), 10);
    // The cache folder is created under the app's documents folder, named PXNetworkingCaches.
    EXPECT_TRUE(QDir(platform::AppHome::documents() + u"/PXNetworkingCaches"_s).exists());

    PXNetWorking::clearCaches();
    EXPECT_EQ(PXNetWorking::totalCacheSize(), 0);
    EXPECT_TRUE(PXNetWorking::cahceResponseWithURL(u"https://a.test/list"_s, params).isEmpty());
}

// A cached reply is read through the home's held folder as a plain file: a link put at its name, to a
// file of the person's, reads as no reply.
TEST(PXNetWorkingCache, ALinkAtACachedReplysNameReadsAsNone) {
    // The test starts from an empty cache, so the one file listed after a single store must be
    // that reply's file.
    PXNetWorking::clearCaches();
    const QVariantMap params{{u"page"_s, 1}};
    PXNetWorking::cacheResponseObject(QByteArray("{\"code\":0}"), u"https://a.test/list"_s, params);
    const QDir folder(platform::AppHome::documents() + u"/PXNetworkingCaches"_s);
    const QStringList files = folder.entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    // The outside file is placed in the parent of the app home root. It therefore lies outside the
    // app's folders, while the link put at the reply's name points to it.
    QTemporaryDir outside(QFileInfo(platform::AppHome::root()).path() + u"/outside-XXXXXX"_s);
    QFile own(outside.filePath(u"profile"_s));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("the person's own text");
    own.close();
    // The real file is removed first because QFile::link does not replace an existing file at its
    // target name.
    ASSERT_TRUE(QFile::remove(folder.filePath(files[0])));
    ASSERT_TRUE(QFile::link(own.fileName(), folder.filePath(files[0])));

    EXPECT_TRUE(PXNetWorking::cahceResponseWithURL(u"https://a.test/list"_s, params).isEmpty());
    // Clearing again removes the link, so later tests start without it.
    PXNetWorking::clearCaches();
}

// manager() returns a session without a challenge handler; setSSLHelper installs one. The cases
// show the handler's rules. Server trust is used only with no trust errors and no earlier
// failures. A client certificate is cancelled here. Basic and NTLM fall to default handling on the
// first try and are cancelled after failures. Any other kind is cancelled.
TEST(PXNetWorkingSSLHelper, RefusesFailedTrustAndRepeatedChallenges) {
    platform::net::Session session = PXNetWorking::manager();
    ASSERT_FALSE(session.challengeHandler);
    PXNetWorking::setSSLHelper(session);
    ASSERT_TRUE(session.challengeHandler);

    struct Case {
        Challenge::Kind kind;
        int previousFailures;
        bool trustFailed;
        Disposition expected;
    } const cases[] = {
        {Challenge::Kind::ServerTrust, 0, false, Disposition::UseCredential},
        {Challenge::Kind::ServerTrust, 0, true, Disposition::CancelChallenge},
        {Challenge::Kind::ServerTrust, 1, false, Disposition::CancelChallenge},
        // No bundle ships and no passphrase is set: the import fails.
        {Challenge::Kind::ClientCertificate, 0, false, Disposition::CancelChallenge},
        {Challenge::Kind::HttpBasic, 0, false, Disposition::PerformDefaultHandling},
        {Challenge::Kind::HttpNtlm, 0, false, Disposition::PerformDefaultHandling},
        {Challenge::Kind::HttpBasic, 2, false, Disposition::CancelChallenge},
        {Challenge::Kind::Other, 0, false, Disposition::CancelChallenge},
    };
    for (const Case &c : cases) {
        Challenge challenge;
        challenge.kind = c.kind;
        challenge.previousFailureCount = c.previousFailures;
        // One HostNameMismatch error is enough to make the trust evaluation count as failed.
        if (c.trustFailed) challenge.trustErrors.append(QSslError(QSslError::HostNameMismatch));
        platform::net::Credential credential;
        EXPECT_EQ(session.challengeHandler(challenge, credential), c.expected) << int(c.kind);
    }
}

// The content-type check ignores case ("TEXT/PLAIN") and parameters ("; charset=utf-8"). It
// matches the whole type, so "imagex/png" is refused while "image/png" passes, and an empty type
// is refused.
TEST(PXNetWorkingManager, AcceptsTheReplyTypesOfTheServer) {
    const platform::net::Session session = PXNetWorking::manager();
    EXPECT_EQ(session.timeoutInterval, 30.0);
    for (const char *type : {"application/json", "text/html; charset=utf-8", "TEXT/PLAIN", "text/json",
                             "text/javascript", "text/xml", "image/png", "image/jpeg"})
        EXPECT_TRUE(session.acceptsContentType(QString::fromLatin1(type))) << type;
    for (const char *type : {"application/octet-stream", "application/xml", "", "imagex/png", "video/mp4"})
        EXPECT_FALSE(session.acceptsContentType(QString::fromLatin1(type))) << type;
}

}  // namespace
