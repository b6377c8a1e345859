/*
 * Checks when platform::isForgivenCertificateChain accepts a chain. Each table row builds a chain
 * from the shared test certificates: the organiser's leaf or the one made for another host, with
 * the test authority appended or not. It passes a host name and a list of trusted authorities that
 * either holds the test authority or is empty, then compares the answer with the row's
 * expectation. A second test uses a freshly generated set of certificates to show that the test
 * authority must really have signed the leaf, and that an empty chain is refused.
 */
#include "platform/web/WebCertificatePolicy.h"
#include "support/TestCertificates.h"

#include <gtest/gtest.h>

using orvotest::TestCertificates;

namespace {

// One row of the table. Compared with "LeafForName", each other row changes one or two fields, so
// a failing row points at the rule it breaks.
struct ChainCase {
    const char *name;
    bool otherIdentity;     // the server shows the certificate made for another host
    bool authorityInChain;  // the server sends the authority along
    const char *hostName;
    bool trustAuthority;  // the authority is one of the test authorities
    // What isForgivenCertificateChain is expected to return for this row.
    bool forgiven;
};

// Lets gtest print a row by its name in failure messages instead of as raw bytes.
void PrintTo(const ChainCase &c, std::ostream *os) {
    *os << c.name;
}

class WebCertificatePolicyTest : public ::testing::TestWithParam<ChainCase> {};

TEST_P(WebCertificatePolicyTest, ForgivesOnlyATestAuthorityChainForItsOwnHost) {
    const ChainCase &c = GetParam();
    const TestCertificates &certificates = TestCertificates::shared();
    const auto &identity = c.otherIdentity ? certificates.other : certificates.organiser;
    // The leaf always comes first; the authority, when sent, follows it.
    QList<QSslCertificate> chain{identity.certificate()};
    if (c.authorityInChain) chain.append(certificates.authority());
    // An empty list stands for an app that trusts no test authority, so "NoTestAuthorityInTheApp"
    // is refused even though its chain carries the authority.
    const QList<QSslCertificate> authorities =
        c.trustAuthority ? QList<QSslCertificate>{certificates.authority()} : QList<QSslCertificate>{};

    EXPECT_EQ(platform::isForgivenCertificateChain(chain, QString::fromLatin1(c.hostName), authorities),
              c.forgiven);
}

// The name generator uses each row's name as the test's suffix, so names must stay valid
// identifiers with no spaces.
INSTANTIATE_TEST_SUITE_P(
    Chains, WebCertificatePolicyTest,
    ::testing::Values(ChainCase{"LeafForName", false, false, "localhost", true, true},
                      ChainCase{"LeafForAddress", false, false, "127.0.0.1", true, true},
                      ChainCase{"LeafWithAuthority", false, true, "127.0.0.1", true, true},
                      ChainCase{"AnotherHostName", false, false, "erp.example.com", true, false},
                      ChainCase{"CertificateOfAnotherHost", true, false, "127.0.0.1", true, false},
                      ChainCase{"NoTestAuthorityInTheApp", false, true, "localhost", false, false},
                      ChainCase{"NoHostName", false, false, "", true, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(WebCertificatePolicy, RefusesAChainOfAnotherAuthorityEvenWhenItCarriesTheTestAuthority) {
    // A fresh set whose authority is unrelated to the shared one, so its leaf was never signed by
    // the trusted test authority.
    const TestCertificates stranger = TestCertificates::generate();
    const QSslCertificate testAuthority = TestCertificates::shared().authority();

    EXPECT_FALSE(platform::isForgivenCertificateChain({stranger.organiser.certificate()}, "localhost",
                                                      {testAuthority}));
    // Appending the trusted authority to a chain it never signed proves nothing.
    EXPECT_FALSE(platform::isForgivenCertificateChain({stranger.organiser.certificate(), testAuthority},
                                                      "localhost", {testAuthority}));
    // With no certificates at all there is no leaf to match the host, so the answer must be false.
    EXPECT_FALSE(platform::isForgivenCertificateChain({}, "localhost", {testAuthority}));
}

}  // namespace
