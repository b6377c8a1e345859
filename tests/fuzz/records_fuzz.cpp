// Fills and maps a few record shapes from arbitrary bytes read as JSON: nothing may crash, whatever
// types, nesting or numbers arrive.
#include "platform/foundation/Json.h"
#include "platform/foundation/Records.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QVariantMap>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Element type nested into FuzzRecord, both as the list `days` and the single object `first`, so
// JSON arriving under their keys is read as a nested gadget.
struct FuzzDay {
    Q_GADGET
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(qint64 value MEMBER value)
public:
    QString key;
    qint64 value = 0;
    bool operator==(const FuzzDay &) const = default;
};

// One property of each member type the record reader converts, from text, integers of every width
// and sign, and floating point through lists, maps and raw JSON to a date and nested gadgets. Each
// conversion path therefore meets whatever JSON type arrives under its key.
struct FuzzRecord {
    Q_GADGET
    Q_PROPERTY(QString mId MEMBER mId)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(int count MEMBER count)
    Q_PROPERTY(uint flags MEMBER flags)
    Q_PROPERTY(qint64 big MEMBER big)
    Q_PROPERTY(quint64 ubig MEMBER ubig)
    Q_PROPERTY(double time MEMBER time)
    Q_PROPERTY(float ratio MEMBER ratio)
    Q_PROPERTY(bool open MEMBER open)
    Q_PROPERTY(QStringList tags MEMBER tags)
    Q_PROPERTY(QVariantList raw MEMBER raw)
    Q_PROPERTY(QVariantMap info MEMBER info)
    Q_PROPERTY(QJsonValue any MEMBER any)
    Q_PROPERTY(QDateTime when MEMBER when)
    Q_PROPERTY(QList<FuzzDay> days MEMBER days)
    Q_PROPERTY(FuzzDay first MEMBER first)
public:
    QString mId, name;
    int count = 0;
    uint flags = 0;
    qint64 big = 0;
    quint64 ubig = 0;
    double time = 0;
    float ratio = 0;
    bool open = false;
    QStringList tags;
    QVariantList raw;
    QVariantMap info;
    QJsonValue any;
    QDateTime when;
    QList<FuzzDay> days;
    FuzzDay first;

    // Built once on first use. It pairs mId, name and count with the keys id, data and code, and
    // declares days as a FuzzDay array under rows and first as a FuzzDay object under content.
    static const platform::KeyMap &keyMap() {
        static const platform::KeyMap map =
            platform::KeyMap{{"mId", "id"}, {"name", "data"}, {"count", "code"}}
                .array<FuzzDay>("days", "rows")
                .object<FuzzDay>("first", "content");
        return map;
    }
};

// Reads the object both by filling a default record in place and by mapping a fresh one. Then each
// member value passes through every scalar reader, nested objects go back through here, and arrays
// are mapped as records.
void exercise(const QJsonObject &object) {
    FuzzRecord filled;
    platform::fill(filled, object);
    const FuzzRecord mapped = platform::map<FuzzRecord>(object);
    // Reading the same object again reads the same record.
    if (platform::toJson(platform::map<FuzzRecord>(object)) != platform::toJson(mapped)) std::abort();
    for (auto it = object.begin(); it != object.end(); ++it) {
        (void)platform::intValue(it.value());
        (void)platform::longLongValue(it.value());
        (void)platform::doubleValue(it.value());
        (void)platform::boolValue(it.value());
        (void)platform::textValue(it.value());
        // Recursion depth is bounded by the nesting the JSON parser accepted.
        if (it.value().isObject()) exercise(it.value().toObject());
        if (it.value().isArray()) (void)platform::mapArray<FuzzRecord>(it.value());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    // Bytes that are not valid JSON give a null document, which is neither object nor array, so
    // nothing runs for them.
    if (document.isObject()) exercise(document.object());
    if (document.isArray()) {
        (void)platform::mapArray<FuzzRecord>(QJsonValue(document.array()));
        (void)platform::mapArray<FuzzDay>(QJsonValue(document.array()));
    }
    return 0;
}

#include "records_fuzz.moc"
