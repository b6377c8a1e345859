// The whole "param" envelope (key draw, key schedule, CBC, key walk, Base64) against OpenSSL's Blowfish doing
// the same key schedule and CBC work.
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVSecurityHelper.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QRandomGenerator>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <openssl/blowfish.h>

namespace {

// Builds exactly n characters: the fixed query prefix, then letters cycling a to z by the string's
// current length, truncated to n, so an n shorter than the prefix cuts the prefix itself.
QString plainOfLength(int n) {
    QString plain = QStringLiteral("method=harlo.erp.appvisit.add&fair_id=12&note=");
    while (plain.size() < n) plain += QChar(char16_t(u'a' + plain.size() % 26));
    plain.truncate(n);
    return plain;
}

void BM_Envelope(benchmark::State &state) {
    const QString plain = plainOfLength(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(OVSecurityHelper::securityHelperEncrypt(plain));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_OpenSslBlowfish(benchmark::State &state) {
    const QByteArray plain = plainOfLength(int(state.range(0))).toUtf8();
    // The padding always adds 1 to 8 bytes, each holding the pad length: 100 bytes pad to 104 with
    // four 4s, and 2048 pad to 2056 with eight 8s.
    const int padded = int(plain.size() / 8 + 1) * 8;
    QByteArray in = plain + QByteArray(padded - plain.size(), char(padded - plain.size()));
    QByteArray out(padded, '\0');
    for (auto _ : state) {
        unsigned char key[8];
        // A new key each iteration, bytes 33 to 122, so the key draw and key schedule are timed as
        // in the envelope.
        for (unsigned char &byte : key) byte = uchar(33 + QRandomGenerator::system()->bounded(90));
        BF_KEY schedule;
        BF_set_key(&schedule, sizeof key, key);
        // CBC updates the vector in place, so it starts from zero each iteration.
        unsigned char iv[8] = {};
        BF_cbc_encrypt(reinterpret_cast<const unsigned char *>(in.constData()),
                       reinterpret_cast<unsigned char *>(out.data()), padded, &schedule, iv, BF_ENCRYPT);
        benchmark::DoNotOptimize(out.data());
    }
    // Counts the unpadded length, so both benchmarks report throughput over the same input.
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_Envelope)->Arg(100)->Arg(2048);
BENCHMARK(BM_OpenSslBlowfish)->Arg(100)->Arg(2048);

}  // namespace

#pragma GCC diagnostic pop

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
