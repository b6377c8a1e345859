// A small mutation driver for LLVMFuzzerTestOneInput targets: seeds from a folder, random byte
// flips, insertions, deletions and splices, for ORVO_FUZZ_SECONDS seconds. Deterministic per seed.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

// Provided by whichever fuzz target is linked with this driver.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

int main(int argc, char **argv) {
    // Some targets make views.
    QApplication app(argc, argv);
    // The corpus starts with five fixed seeds, the empty input and small JSON values, and then
    // adds every readable file in the folder named by argv[1].
    std::vector<std::string> corpus{"", "{}", "[]", "null", "{\"code\":0}"};
    if (argc > 1) {
        QDir dir(QString::fromLocal8Bit(argv[1]));
        for (const QString &name : dir.entryList(QDir::Files)) {
            QFile f(dir.filePath(name));
            if (f.open(QIODevice::ReadOnly)) corpus.push_back(f.readAll().toStdString());
        }
    }
    const double seconds = qEnvironmentVariableIsSet("ORVO_FUZZ_SECONDS")
                               ? qEnvironmentVariable("ORVO_FUZZ_SECONDS").toDouble()
                               : 10.0;
    // qEnvironmentVariableIntValue gives 0 when ORVO_FUZZ_SEED is unset, so an unset seed always
    // produces the same mutation stream.
    std::mt19937_64 rng(qEnvironmentVariableIntValue("ORVO_FUZZ_SEED") + 20261213);
    // clang-format off
    const char *tokens[] = {"{", "}", "[", "]", "\"", ":", ",", "null", "true", "1e999", "-0", "\"code\"",
                            "\"data\"", "\"msg\"", "\"content\"", "\"rows\"", "9007199254740993", "\\u0000"};
    // clang-format on
    QElapsedTimer timer;
    timer.start();
    long runs = 0;
    // Each seed runs once unmutated before any mutation starts.
    for (const auto &seed : corpus)
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(seed.data()), seed.size());
    while (timer.elapsed() < seconds * 1000.0) {
        std::string input = corpus[rng() % corpus.size()];
        const int steps = 1 + int(rng() % 6);
        for (int i = 0; i < steps; ++i) {
            // at may equal the size, which is right for an insertion; flips and erasures reduce it
            // modulo the size, so at 3 in a 3-byte input touches index 0.
            const size_t at = input.empty() ? 0 : rng() % (input.size() + 1);
            switch (rng() % 5) {
                case 0:
                    if (!input.empty()) input[at % input.size()] ^= char(1 << (rng() % 8));
                    break;
                case 1:
                    input.insert(at, 1, char(rng() % 256));
                    break;
                case 2:
                    // Erases one to four bytes; std::string::erase clamps a count that runs past
                    // the end.
                    if (!input.empty()) input.erase(at % input.size(), 1 + rng() % 4);
                    break;
                case 3:
                    input.insert(at, tokens[rng() % std::size(tokens)]);
                    break;
                // Splices in the tail of another corpus entry, taken from a random offset.
                default: {
                    const std::string &other = corpus[rng() % corpus.size()];
                    if (!other.empty()) input.insert(at, other.substr(rng() % other.size()));
                }
            }
        }
        // One mutated input in eight joins the corpus and can later be picked as a base.
        if (rng() % 8 == 0) corpus.push_back(input);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(input.data()), input.size());
        ++runs;
    }
    std::printf("fuzz: %ld runs in %.1f s\n", runs, timer.elapsed() / 1000.0);
    return 0;
}
