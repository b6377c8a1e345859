/*
 * Builds, with OpenSSL, a P-256 certificate authority and two server identities it signs, handing
 * each out as PEM bytes. makeCertificate fills in and signs one X.509 certificate, and
 * makeIdentity pairs it with a fresh key. generate() makes the authority first, so that its
 * certificate and key can sign the others. shared() builds one such set per process and registers
 * its authority with the trust store on first use.
 */
#include "TestCertificates.h"

#include "platform/net/TrustStore.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <QRandomGenerator>
#include <memory>

namespace orvotest {

namespace {

// Deleter for the OpenSSL handles, so each key, certificate and memory BIO is freed when its
// unique_ptr goes.
struct Free {
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
    void operator()(X509 *certificate) const { X509_free(certificate); }
    void operator()(BIO *bio) const { BIO_free(bio); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Free>;
using CertificatePtr = std::unique_ptr<X509, Free>;

void addExtension(X509 *certificate, X509 *issuer, int nid, const char *value) {
    X509V3_CTX context;
    // The issuer is where the authority key identifier is read from; for a self-signed certificate
    // it is the certificate itself.
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION *extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

// Signs a certificate for key; issuer null makes it self-signed. subjectAltName null makes an authority.
CertificatePtr makeCertificate(EVP_PKEY *key, X509 *issuer, EVP_PKEY *issuerKey, const char *commonName,
                               const char *subjectAltName) {
    CertificatePtr certificate(X509_new());
    X509 *x = certificate.get();
    // The value 2 means an X.509 v3 certificate, the version that carries extensions.
    X509_set_version(x, 2);
    // A random serial from 1 to 2^30, so certificates made in one run are unlikely to share one.
    ASN1_INTEGER_set_int64(X509_get_serialNumber(x),
                           qint64(QRandomGenerator::global()->bounded(1u << 30)) + 1);
    // Valid from an hour back to thirty days ahead.
    X509_gmtime_adj(X509_getm_notBefore(x), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x), 60L * 60 * 24 * 30);
    X509_set_pubkey(x, key);
    X509_NAME *name = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("Orvo tests"),
                               -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>(commonName),
                               -1, -1, 0);
    // A self-signed certificate names itself as issuer and signs as itself.
    X509 *signer = issuer ? issuer : x;
    X509_set_issuer_name(x, X509_get_subject_name(signer));
    addExtension(x, signer, NID_subject_key_identifier, "hash");
    // A server certificate: not an authority, server authentication only, its host names, and a
    // pointer to the signer's key.
    if (subjectAltName) {
        addExtension(x, signer, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(x, signer, NID_key_usage, "critical,digitalSignature,keyEncipherment");
        addExtension(x, signer, NID_ext_key_usage, "serverAuth");
        addExtension(x, signer, NID_subject_alt_name, subjectAltName);
        addExtension(x, signer, NID_authority_key_identifier, "keyid");
    } else {
        addExtension(x, signer, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(x, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    }
    // Signed with SHA-256 by the issuer's key, or by the certificate's own key when self-signed.
    X509_sign(x, issuer ? issuerKey : key, EVP_sha256());
    return certificate;
}

QByteArray pem(X509 *certificate) {
    std::unique_ptr<BIO, Free> bio(BIO_new(BIO_s_mem()));
    PEM_write_bio_X509(bio.get(), certificate);
    char *data = nullptr;
    // The BIO owns data; QByteArray copies it before the BIO is freed at return.
    const long size = BIO_get_mem_data(bio.get(), &data);
    return QByteArray(data, size);
}

QByteArray pem(EVP_PKEY *key) {
    std::unique_ptr<BIO, Free> bio(BIO_new(BIO_s_mem()));
    // Written unencrypted: no cipher and no passphrase.
    PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr);
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return QByteArray(data, size);
}

TestCertificates::Identity makeIdentity(X509 *authority, EVP_PKEY *authorityKey, const char *commonName,
                                        const char *subjectAltName) {
    // Each identity gets a key of its own.
    KeyPtr key(EVP_EC_gen("P-256"));
    CertificatePtr certificate =
        makeCertificate(key.get(), authority, authorityKey, commonName, subjectAltName);
    return {pem(certificate.get()), pem(key.get())};
}

}  // namespace

TestCertificates TestCertificates::generate() {
    KeyPtr authorityKey(EVP_EC_gen("P-256"));
    // Self-signed and with no subject alternative name, which makes it an authority.
    CertificatePtr authority = makeCertificate(authorityKey.get(), nullptr, nullptr, "Orvo Test CA", nullptr);
    TestCertificates made;
    made.authorityPem = pem(authority.get());
    // The organiser's identity covers localhost both by name and as 127.0.0.1.
    made.organiser =
        makeIdentity(authority.get(), authorityKey.get(), "localhost", "DNS:localhost,IP:127.0.0.1");
    made.other = makeIdentity(authority.get(), authorityKey.get(), "other.invalid", "DNS:other.invalid");
    return made;
}

const TestCertificates &TestCertificates::shared() {
    // The function-local static is built once, thread-safely, on the first call, and its authority
    // stays trusted for the rest of the process.
    static const TestCertificates certificates = [] {
        TestCertificates made = generate();
        platform::net::addTrustedCaForTests(made.authority());
        return made;
    }();
    return certificates;
}

}  // namespace orvotest
