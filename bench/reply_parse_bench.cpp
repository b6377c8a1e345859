// A 1,000-row list reply: the parser plus the record mapper against bare JSON decoding.
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseParser.h"
#include "platform/foundation/Records.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Q_GADGET with MEMBER properties lets the mapper find and set fields by name; the moc include at
// the end of the file supplies the meta-object.
struct BenchRow {
    Q_GADGET
    Q_PROPERTY(QString rowId MEMBER rowId)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString mobile MEMBER mobile)
    Q_PROPERTY(qint64 fairId MEMBER fairId)
    Q_PROPERTY(double createTime MEMBER createTime)
public:
    QString rowId, name, mobile;
    qint64 fairId = 0;
    double createTime = 0;
    // Property names mapped to reply keys where the two differ; name has no entry, and the reply's
    // key is also name. The reply's note key has no property.
    static const platform::KeyMap &keyMap() {
        static const platform::KeyMap keys{{"rowId", "id"},
                                           {"mobile", "contacts_mobile"},
                                           {"fairId", "fair_id"},
                                           {"createTime", "create_time"}};
        return keys;
    }
};

QByteArray listReply(int rows) {
    QJsonArray list;
    // Row 7 gets id 100007, mobile 13800000007 (the index padded to four digits) and create_time
    // 1797127207; every row shares fair_id 2026.
    for (int i = 0; i < rows; ++i)
        list.append(QJsonObject{{"id", 100000 + i},
                                {"name", QStringLiteral("业主%1").arg(i)},
                                {"contacts_mobile", QStringLiteral("1380000%1").arg(i, 4, 10, QChar(u'0'))},
                                {"fair_id", 2026},
                                {"create_time", 1797127200 + i},
                                {"note", "unused"}});
    // Wrapped as code 0, an empty msg and data.rows, the path both callbacks read.
    return QJsonDocument(QJsonObject{{"code", 0}, {"msg", ""}, {"data", QJsonObject{{"rows", list}}}})
        .toJson();
}

void BM_ParseAndMap(benchmark::State &state) {
    // Built once, outside the loop, so only parsing and mapping are timed.
    const QByteArray reply = listReply(1000);
    for (auto _ : state) {
        QList<BenchRow> rows;
        OVBaseParser::parserUtilityWithData(reply, [&](int, int, const QJsonValue &json, const QString &) {
            rows = platform::mapArray<BenchRow>(json[QStringLiteral("data")][QStringLiteral("rows")]);
        });
        // Passing the list's storage keeps the mapped rows from being optimised away.
        benchmark::DoNotOptimize(rows.data());
    }
}

void BM_ParseOnly(benchmark::State &state) {
    const QByteArray reply = listReply(1000);
    for (auto _ : state) {
        int rows = 0;
        OVBaseParser::parserUtilityWithData(reply, [&](int, int, const QJsonValue &json, const QString &) {
            // Counting the rows reads the same path without mapping, so the gap to BM_ParseAndMap
            // is the mapper's cost.
            rows = int(json[QStringLiteral("data")][QStringLiteral("rows")].toArray().size());
        });
        benchmark::DoNotOptimize(rows);
    }
}

void BM_FromJsonOnly(benchmark::State &state) {
    const QByteArray reply = listReply(1000);
    // The floor: JSON decoding alone, with no parser or callback.
    for (auto _ : state) benchmark::DoNotOptimize(QJsonDocument::fromJson(reply));
}

BENCHMARK(BM_ParseAndMap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FromJsonOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#include "reply_parse_bench.moc"
