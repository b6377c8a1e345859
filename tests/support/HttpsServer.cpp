/*
 * Builds the test HTTPS server from a PEM certificate and key, and streams large JSON-shaped reply
 * bodies that are made piece by piece. streamedChunk() fills any byte range of the body from its
 * absolute offset: the fixed head at the start, the fixed tail at the end and 'x' between.
 * writeStreamedBody() gives it to httplib either as a provider of known size, which sends a
 * Content-Length, or as a chunked provider that keeps its own count of bytes sent.
 */
#include "HttpsServer.h"

#include <httplib.h>
#include <openssl/pem.h>

namespace orvotest {

namespace {

// One deleter for the three OpenSSL object kinds, chosen by overload, so each unique_ptr frees its
// object with the matching free function.
struct OpenSslFree {
    void operator()(BIO *bio) const { BIO_free(bio); }
    void operator()(X509 *certificate) const { X509_free(certificate); }
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};

// The BIO reads from pem's own bytes, so pem must outlive it; in makeHttpsServer each BIO is a
// temporary that dies at the end of its statement, after the read.
std::unique_ptr<BIO, OpenSslFree> memoryBio(const QByteArray &pem) {
    return std::unique_ptr<BIO, OpenSslFree>(BIO_new_mem_buf(pem.constData(), int(pem.size())));
}

// Part of a streamed body: {"code":0,"msg":"","data":"xxx..."}, a reply any parser would accept.
std::string streamedChunk(qint64 offset, qint64 length, qint64 size) {
    // Each byte comes from its absolute offset, so slices asked for in any order join up to the
    // same body: with size 100 and a two-byte tail, offsets 98 and 99 get the tail.
    static const std::string head = R"({"code":0,"msg":"","data":")";
    static const std::string tail = R"("})";
    std::string chunk(size_t(length), 'x');
    for (qint64 i = 0; i < length; ++i) {
        const qint64 at = offset + i;
        if (at < qint64(head.size())) chunk[size_t(i)] = head[size_t(at)];
        if (at >= size - qint64(tail.size()))
            chunk[size_t(i)] = tail[size_t(at - (size - qint64(tail.size())))];
    }
    return chunk;
}

}  // namespace

void writeStreamedBody(qint64 size, bool announceLength, const std::string &contentType,
                       httplib::Response &response) {
    // No call builds more than 64 KiB, so the server holds at most one such piece of the body at a
    // time.
    static constexpr qint64 kChunk = 64 * 1024;
    if (announceLength) {
        // The sized provider gets offset and length from httplib and answers with at most 64 KiB,
        // starting at that offset.
        response.set_content_provider(
            size_t(size), contentType, [size](size_t offset, size_t length, httplib::DataSink &sink) {
                const std::string chunk =
                    streamedChunk(qint64(offset), std::min(qint64(length), kChunk), size);
                return sink.write(chunk.data(), chunk.size());
            });
        return;
    }
    // The lambda is not mutable and httplib may copy it, so the count of bytes sent lives behind a
    // shared_ptr that every copy sees.
    auto sent = std::make_shared<qint64>(0);
    response.set_chunked_content_provider(contentType, [size, sent](size_t, httplib::DataSink &sink) {
        const qint64 length = std::min(size - *sent, kChunk);
        // Once all `size` bytes are out, done() ends the chunked body; a size of 0 ends it on the
        // first call.
        if (length <= 0) {
            sink.done();
            return true;
        }
        const std::string chunk = streamedChunk(*sent, length, size);
        *sent += length;
        return sink.write(chunk.data(), chunk.size());
    });
}

std::unique_ptr<httplib::Server> makeHttpsServer(const TestCertificates::Identity &identity) {
    std::unique_ptr<X509, OpenSslFree> certificate(
        PEM_read_bio_X509(memoryBio(identity.certificatePem).get(), nullptr, nullptr, nullptr));
    std::unique_ptr<EVP_PKEY, OpenSslFree> key(
        PEM_read_bio_PrivateKey(memoryBio(identity.privateKeyPem).get(), nullptr, nullptr, nullptr));
    // A PEM that fails to parse in either input gives nullptr rather than a server without an
    // identity.
    if (!certificate || !key) return nullptr;
    return std::make_unique<httplib::SSLServer>(certificate.get(), key.get());
}

}  // namespace orvotest
