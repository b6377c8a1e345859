#include "HttpsServer.h"

#include <httplib.h>
#include <openssl/pem.h>

namespace orvotest {

namespace {

struct OpenSslFree {
    void operator()(BIO *bio) const { BIO_free(bio); }
    void operator()(X509 *certificate) const { X509_free(certificate); }
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};

std::unique_ptr<BIO, OpenSslFree> memoryBio(const QByteArray &pem) {
    return std::unique_ptr<BIO, OpenSslFree>(BIO_new_mem_buf(pem.constData(), int(pem.size())));
}

}  // namespace

std::unique_ptr<httplib::Server> makeHttpsServer(const TestCertificates::Identity &identity) {
    std::unique_ptr<X509, OpenSslFree> certificate(
        PEM_read_bio_X509(memoryBio(identity.certificatePem).get(), nullptr, nullptr, nullptr));
    std::unique_ptr<EVP_PKEY, OpenSslFree> key(
        PEM_read_bio_PrivateKey(memoryBio(identity.privateKeyPem).get(), nullptr, nullptr, nullptr));
    if (!certificate || !key) return nullptr;
    return std::make_unique<httplib::SSLServer>(certificate.get(), key.get());
}

}  // namespace orvotest
