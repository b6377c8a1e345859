/*
 * Tests how records are filled from JSON objects and how they are stored on disk. fill sets each
 * property from the key of the same name, with id going to mId. map and mapArray follow a record's
 * key map, build nested records and lists of records, and must read every value exactly as fill
 * does; toJson turns records into JSON so that whole records can be compared. KeyedArchive writes
 * a list of records or a dictionary to a file that only its owner can read, and reads back nothing
 * for a missing, damaged or wrong-kind file.
 */
#include "TestRecords.h"

#include "platform/foundation/KeyedArchive.h"

#include <gtest/gtest.h>
#include <QJsonDocument>
#include <QTemporaryDir>

using namespace platform;

namespace {

// Parses a whole JSON text that must be an object; a text that fails reports itself and yields an
// empty object.
QJsonObject object(const char *json) {
    const QJsonDocument document = QJsonDocument::fromJson(json);
    EXPECT_TRUE(document.isObject()) << json;
    return document.object();
}

}  // namespace

TEST(KeyValueFilling, MembersLandOnPropertiesOfTheSameNameAndIdOnMId) {
    Fair fair;
    // Each value is converted to its property's type: numbers become text for QString properties,
    // an array becomes its compact JSON, numeric strings become int or double, and "1" becomes
    // true; the unknown key is ignored.
    fill(fair, object(R"({"id": 9007199254740993, "fair_name": "春季家博会", "fairtype_id": 3,
                          "adcodes": [110000, 120000], "count": "12", "bigId": 9007199254740993,
                          "createTime": "1797127200.5", "open": "1", "tags": ["a", 2, true, null],
                          "raw": [1, "x"], "unknown": {"deep": [1, 2]}})"));
    // The id is past 2^53 but keeps every digit as text in mId, just as bigId keeps them as a
    // qint64.
    EXPECT_EQ(fair.mId, QStringLiteral("9007199254740993"));
    EXPECT_EQ(fair.fair_name, QStringLiteral("春季家博会"));
    EXPECT_EQ(fair.fairtype_id, QStringLiteral("3"));
    EXPECT_EQ(fair.adcodes, QStringLiteral("[110000,120000]"));
    EXPECT_EQ(fair.count, 12);
    EXPECT_EQ(fair.bigId, 9007199254740993LL);
    EXPECT_DOUBLE_EQ(fair.createTime, 1797127200.5);
    EXPECT_TRUE(fair.open);
    // A string list converts its elements one by one: 2 and true become "2" and "1", and null is
    // left out.
    EXPECT_EQ(fair.tags, QStringList({"a", "2", "1"}));
    // raw keeps both elements whatever their types; only its size is checked.
    EXPECT_EQ(fair.raw.size(), 2);
}

TEST(KeyValueFilling, NullsAndValuesThatCannotConvertLeaveTheDefaults) {
    struct Case {
        const char *json;
    };
    const Case cases[] = {
        {R"({"id": null, "count": null, "tags": null, "dateItems": null})"},
        {R"({"tags": "not a list", "raw": {"a": 1}, "dateItems": [{"key": "k"}]})"},
        {R"({"dateItems": "x", "count": {}, "bigId": []})"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        Fair fair;
        fill(fair, object(c.json));
        // In every case, a null, a value of the wrong kind, or an element list that has no key map
        // leaves the default in place.
        EXPECT_TRUE(fair.mId.isNull());
        EXPECT_TRUE(fair.tags.isEmpty());
        EXPECT_TRUE(fair.raw.isEmpty());
        // Lists of records need a key map's element type; filling never makes them up.
        EXPECT_TRUE(fair.dateItems.isEmpty());
    }
    // A separate record checks the numeric defaults the loop does not check: an object for the int
    // count and an array for the qint64 bigId both leave 0.
    Fair odd;
    fill(odd, object(R"({"count": {}, "bigId": []})"));
    EXPECT_EQ(odd.count, 0);
    EXPECT_EQ(odd.bigId, 0);
}

TEST(Mapping, KeyMapNamesTheKeysAndElementTypesBuildNestedRecords) {
    // MappedFair's key map reads id into fairId, fair_name into fairName, fairtype_id into typeId
    // and start_time into startTime, and builds FairDay records from fair_date and first_day. The
    // reply's own fairId key is ignored, and the extra key inside first_day is dropped.
    const MappedFair fair = map<MappedFair>(object(R"({
        "id": 77, "fair_name": "秋季", "fairtype_id": "2", "start_time": "1797127200",
        "fair_date": [{"key": "12-13", "value": "2026-12-13"}, 5, "x", null, {"key": "12-14", "value": 20261214}],
        "first_day": {"key": "k", "value": "v", "extra": 1},
        "note": 1.25, "fairId": "ignored: the map reads id"})"));
    EXPECT_EQ(fair.fairId, QStringLiteral("77"));
    EXPECT_EQ(fair.fairName, QStringLiteral("秋季"));
    EXPECT_EQ(fair.typeId, QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(fair.startTime, 1797127200.0);
    ASSERT_EQ(fair.dateItems.size(), 2);  // elements that are not objects are skipped
    EXPECT_EQ(fair.dateItems[0], (FairDay{"12-13", "2026-12-13"}));
    // The number under "value" becomes text in FairDay's string field.
    EXPECT_EQ(fair.dateItems[1], (FairDay{"12-14", "20261214"}));
    EXPECT_EQ(fair.firstDay, (FairDay{"k", "v"}));
    EXPECT_EQ(fair.note, QStringLiteral("1.25"));  // unmapped: read under its own name
}

TEST(Mapping, WithoutAKeyMapPropertiesReadTheirOwnNamesAndIdStaysEmpty) {
    // Without a key map, id is not moved to mId; mId is filled only from a key that is itself
    // named mId.
    const Fair fair = map<Fair>(object(R"({"id": 5, "fair_name": "n", "mId": "m"})"));
    EXPECT_EQ(fair.mId, QStringLiteral("m"));
    EXPECT_EQ(fair.fair_name, QStringLiteral("n"));
    const Fair noId = map<Fair>(object(R"({"id": 5})"));
    // A reply holding only id therefore leaves mId empty.
    EXPECT_TRUE(noId.mId.isEmpty());
}

TEST(Mapping, RecordHooksRunAfterThePropertiesAreSet) {
    const QJsonObject source = object(R"({"name": "n", "special": "s"})");
    // fill and map each run their own hook after the properties are set; each hook copies
    // "special" into its own field, so the other field stays empty.
    HookedRecord filled;
    fill(filled, source);
    EXPECT_EQ(filled.name, QStringLiteral("n"));
    EXPECT_EQ(filled.filledFrom, QStringLiteral("s"));
    EXPECT_TRUE(filled.mappedFrom.isEmpty());
    const HookedRecord mapped = map<HookedRecord>(source);
    EXPECT_EQ(mapped.mappedFrom, QStringLiteral("s"));
    EXPECT_TRUE(mapped.filledFrom.isEmpty());
}

TEST(Mapping, ListsComeOnlyFromArraysOfObjects) {
    const struct {
        const char *json;
        int count;
    } cases[] = {
        {"[]", 0},       {"{}", 0},        {"null", 0},
        {"\"[{}]\"", 0}, {"[1, 2, 3]", 0}, {"[{}, [], {\"key\": \"a\"}]", 2},
    };
    for (const auto &c : cases) {
        const QJsonValue value =
            QJsonDocument::fromJson(QByteArray("{\"v\":") + c.json + "}").object().value(QLatin1String("v"));
        EXPECT_EQ(mapArray<FairDay>(value).size(), c.count) << c.json;
    }
    // A wrongly typed element list in a mapped record leaves the list empty.
    EXPECT_TRUE(
        map<MappedFair>(object(R"({"fair_date": {"key": "x"}, "first_day": [1]})")).dateItems.isEmpty());
}

TEST(Mapping, EachRowOfAListReadsAsItWouldAlone) {
    // Rows that lack a key, carry more keys, hold a key at another place or under another case: what
    // one row held must never be read into the next.
    const QJsonDocument document = QJsonDocument::fromJson(R"([
        {"id": 1, "fair_name": "a", "fairtype_id": "t1", "start_time": 10, "note": "n1"},
        {"id": 2, "fair_name": "b", "start_time": 20},
        {"aaa": 0, "abc": 1, "id": 3, "fair_name": "c", "fairtype_id": "t3", "start_time": 30, "note": "n3"},
        {"Id": 4, "FAIR_NAME": "d", "note": null, "zzz": {"note": "deep"}},
        {},
        {"note": "n6", "fair_date": [{"key": "k", "value": "v"}], "first_day": {"key": "f"}},
        {"id": 7, "fair_name": "g", "fairtype_id": "t7", "start_time": 70, "note": "n7"}])");
    const QJsonArray rows = document.array();
    // Mapping the whole array must give, row by row, exactly what mapping that row alone gives;
    // the comparison goes through toJson so every field is compared.
    const QList<MappedFair> list = mapArray<MappedFair>(rows);
    ASSERT_EQ(list.size(), rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const MappedFair alone = map<MappedFair>(rows[i].toObject());
        EXPECT_EQ(toJson(list[i]), toJson(alone));
    }
    // Row 1 has no fairtype_id, so its typeId must stay null rather than keep row 0's "t1".
    EXPECT_EQ(list[1].typeId, QString());
    // Keys are matched with their case, so "Id" does not fill fairId.
    EXPECT_TRUE(list[3].fairId.isEmpty());
    // Row 4 is empty, so its note stays null and takes nothing from row 3, whose own note is null.
    EXPECT_TRUE(list[4].note.isNull());
    // A first_day without a value key leaves that field empty: "f" and "".
    EXPECT_EQ(list[5].firstDay, (FairDay{"f", ""}));
    // Row 6, after the unusual rows, reads its own note.
    EXPECT_EQ(list[6].note, QStringLiteral("n7"));
}

TEST(Mapping, ReadsEveryValueAsFillingDoes) {
    // Mapping reads a value where it sits in the reply, filling through a copy: each JSON type into each
    // field type must come out the same both ways.
    const char *values[] = {"true",       "false",     "0",       "-3",       "1.5",    "9007199254740993",
                            "\"12abc\"",  "\"\"",      "\" 7 \"", "\"true\"", "\"春\"", "null",
                            "[1, \"x\"]", "{\"a\": 1}"};
    const char *names[] = {"id",    "mId",        "fair_name", "fairtype_id", "adcodes", "count",
                           "bigId", "createTime", "open",      "tags",        "raw",     "dateItems"};
    // For each value, one object puts that value under every property name; the compact JSON of
    // the mapped record must equal the compact JSON of the filled one.
    for (const char *value : values) {
        SCOPED_TRACE(value);
        QByteArray json = "{";
        for (const char *name : names) json += QByteArray("\"") + name + "\": " + value + ",";
        // The last character, a trailing comma, becomes the closing brace.
        json.back() = '}';
        Fair filled;
        fill(filled, object(json.constData()));
        const auto text = [](const Fair &fair) {
            return QJsonDocument(toJson(fair)).toJson(QJsonDocument::Compact);
        };
        EXPECT_EQ(text(map<Fair>(object(json.constData()))), text(filled));
    }
}

TEST(KeyedArchiveTest, ListsOfRecordsComeBackFromTheirFile) {
    QTemporaryDir dir;
    // The folders 10001/ArchiverPath do not exist inside the temporary folder yet, so archiving
    // must make them.
    const QString path = dir.filePath(QStringLiteral("10001/ArchiverPath/ActivityList"));
    Fair first;
    fill(first, object(R"({"id": 9007199254740993, "fair_name": "春季", "fairtype_id": 1, "adcodes": "110000",
                           "count": 3, "open": true, "tags": ["x"]})"));
    Fair second;
    // second holds only fair_name, so the default values must survive the round trip too.
    second.fair_name = QStringLiteral("秋季");
    ASSERT_TRUE(KeyedArchive::archiveRootObject(QList<Fair>{first, second}, path));
    // The file must grant no read right to its group or to others.
    EXPECT_EQ(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());

    const auto restored = KeyedArchive::unarchiveObject<Fair>(path);
    ASSERT_TRUE(restored.has_value());
    ASSERT_EQ(restored->size(), 2);
    // The id past 2^53 comes back with every digit.
    EXPECT_EQ(restored->at(0).mId, QStringLiteral("9007199254740993"));
    EXPECT_EQ(restored->at(0).fair_name, QStringLiteral("春季"));
    EXPECT_EQ(restored->at(0).count, 3);
    EXPECT_TRUE(restored->at(0).open);
    EXPECT_EQ(restored->at(0).tags, QStringList({"x"}));
    EXPECT_EQ(restored->at(1).fair_name, QStringLiteral("秋季"));
}

TEST(KeyedArchiveTest, ArchivesBypassTheServerOnlyFillHook) {
    QTemporaryDir dir;
    RestartRecord record;
    // The record is filled from a server-like object, so its fill hook has run once.
    fill(record, object(R"({"restart_time": 3600})"));
    ASSERT_EQ(record.restartTime, 3600);
    const QString path = dir.filePath(QStringLiteral("records"));
    ASSERT_TRUE(KeyedArchive::archiveRootObject(QList<RestartRecord>{record}, path));
    const auto restored = KeyedArchive::unarchiveObject<RestartRecord>(path);
    ASSERT_TRUE(restored && restored->size() == 1);
    // Restoring from the archive must not apply the hook again; restartTime comes back as the 3600
    // that was stored.
    EXPECT_EQ(restored->at(0).restartTime, 3600);
}

TEST(KeyedArchiveTest, DictionariesComeBackWholeAndOnlyFromADictionaryFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("10001/ArchiverPath/CustomerDetailConfig"));
    const QJsonObject dictionary =
        object(R"({"sexList": ["男", "女"], "progressDic": [{"1": "设计"}, {"10": "入住"}]})");
    ASSERT_TRUE(KeyedArchive::archiveRootDictionary(dictionary, path));
    EXPECT_EQ(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());
    // The dictionary comes back equal as a whole, nested arrays and objects included.
    EXPECT_EQ(KeyedArchive::unarchiveDictionary(path), dictionary);
    EXPECT_FALSE(KeyedArchive::unarchiveObject<Fair>(path).has_value()) << "a dictionary is no list";

    // The same path is rewritten with a list, so each kind of reader now meets the other kind of
    // file.
    ASSERT_TRUE(KeyedArchive::archiveRootObject(QList<Fair>{Fair{}}, path));
    EXPECT_FALSE(KeyedArchive::unarchiveDictionary(path).has_value()) << "a list is no dictionary";
    EXPECT_FALSE(KeyedArchive::unarchiveDictionary(dir.filePath(QStringLiteral("none"))).has_value());
}

TEST(KeyedArchiveTest, MissingOrDamagedFilesReadAsNothing) {
    QTemporaryDir dir;
    EXPECT_FALSE(KeyedArchive::unarchiveObject<Fair>(dir.filePath(QStringLiteral("none"))).has_value());
    // Text that is not JSON, JSON of the wrong shape, and an empty file must each read as nothing
    // rather than as an empty list.
    for (const QByteArray &content : {QByteArray("garbage"), QByteArray("{\"a\":1}"), QByteArray()}) {
        // The same file is truncated and rewritten for each content.
        QFile file(dir.filePath(QStringLiteral("bad")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        EXPECT_FALSE(KeyedArchive::unarchiveObject<Fair>(file.fileName()).has_value()) << content.constData();
    }
}
