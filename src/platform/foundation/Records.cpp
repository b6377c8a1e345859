/*
 * Converts Q_GADGET records from JSON and back through Qt's meta-object data. A KeyMap gives each
 * property its JSON key and, for list and record properties, a builder. A Plan derived from it
 * once per type lists the writable properties with the declaring meta-object and index that direct
 * writes need. fillGadget sets properties found by member name, and mapGadget reads each
 * property's key, reusing the places found in the previous row. gadgetToJson writes every property
 * under its own name, which is the form fillGadget reads back.
 */
#include "platform/foundation/Records.h"

#include "platform/foundation/Json.h"

#include <QCborMap>
#include <QJsonDocument>
#include <QMetaProperty>
#include <QSequentialIterable>
#include <QStringList>
#include <algorithm>
#include <limits>

namespace platform {

KeyMap::KeyMap(std::initializer_list<std::pair<const char *, const char *>> keys) {
    // Pairs come with no builder, so builderFor yields nullptr for them and keyFor yields the
    // given key.
    for (const auto &[property, key] : keys) add(property, key, nullptr);
}

void KeyMap::add(const char *property, const char *key, Builder builder) {
    // insert replaces an earlier entry for the same property, so a later array() or object() call
    // overrides a key given in the list and adds a builder.
    entries_.insert(QByteArray(property), Entry{QString::fromUtf8(key), std::move(builder)});
}

QString KeyMap::keyFor(const char *property) const {
    const auto it = entries_.constFind(QByteArray(property));
    return it == entries_.constEnd() ? QString::fromUtf8(property) : it->key;
}

const KeyMap::Builder *KeyMap::builderFor(const char *property) const {
    const auto it = entries_.constFind(QByteArray(property));
    // An entry with a key but no builder also gives nullptr. The pointer is into entries_ and
    // stays good only while this KeyMap is unchanged; Plan copies the builder it points to.
    return it == entries_.constEnd() || !it->builder ? nullptr : &it->builder;
}

namespace records {

namespace {

bool isRecord(const QMetaType &type) {
    return type.flags().testFlag(QMetaType::IsGadget) && type.metaObject();
}

template <typename Int>
Int clamped(qint64 v) {
    return Int(std::clamp<qint64>(v, qint64(std::numeric_limits<Int>::min()),
                                  qint64(std::numeric_limits<Int>::max())));
}

// Sets a property from a value of exactly its type, the way the record's generated property code
// does: a QVariant made, copied and checked for every field is most of what reading a long list costs.
void writeExact(const Plan::Property &p, void *gadget, void *value) {
    // value must point to an object of exactly p.type, since nothing here converts or checks it.
    int status = -1;
    int flags = 0;
    void *argv[] = {value, nullptr, &status, &flags};
    // p.index counts from owner's own properties, which is why Plan keeps the declaring
    // meta-object rather than the record's.
    p.owner->d.static_metacall(reinterpret_cast<QObject *>(gadget), QMetaObject::WriteProperty, p.index, argv);
}

// Sets one property from a JSON value, converting by the property's type; absent values and values
// that cannot convert leave the property alone.
void writeConverted(const Plan::Property &p, void *gadget, const QJsonValue &value) {
    if (isAbsent(value)) return;
    // The converted value is a local of the exact C++ type, and only its address is handed on.
    const auto write = [&](auto converted) { writeExact(p, gadget, &converted); };
    switch (p.type.id()) {
        case QMetaType::QString:
            return write(textValue(value));
        case QMetaType::Int:
            return write(intValue(value));
        case QMetaType::UInt:
            return write(clamped<uint>(longLongValue(value)));
        case QMetaType::Short:
            return write(clamped<short>(longLongValue(value)));
        case QMetaType::LongLong:
            return write(longLongValue(value));
        case QMetaType::ULongLong:
            // Negative numbers become 0, so -3 gives 0.
            return write(quint64(std::max<qint64>(0, longLongValue(value))));
        case QMetaType::Double:
            return write(doubleValue(value));
        case QMetaType::Float:
            return write(float(doubleValue(value)));
        case QMetaType::Bool:
            return write(boolValue(value));
        case QMetaType::QStringList: {
            // A non-array leaves the list as it was. Elements that isAbsent reports are dropped,
            // so the list may be shorter than the array.
            if (!value.isArray()) return;
            QStringList list;
            for (const QJsonValue &element : value.toArray()) {
                if (!isAbsent(element)) list.append(textValue(element));
            }
            return write(list);
        }
        case QMetaType::QVariantList:
            if (value.isArray()) write(value.toArray().toVariantList());
            return;
        case QMetaType::QVariantMap:
            if (value.isObject()) write(value.toObject().toVariantMap());
            return;
        case QMetaType::QJsonValue:
            return write(value);
        case QMetaType::QJsonArray:
            if (value.isArray()) write(value.toArray());
            return;
        case QMetaType::QJsonObject:
            if (value.isObject()) write(value.toObject());
            return;
        case QMetaType::QVariant:
            return write(value.toVariant());
        default:
            break;
    }
    // Records and lists of records need the element types of a KeyMap; other types take what a
    // plain value converts to.
    if (isRecord(p.type) || value.isArray() || value.isObject()) return;
    QVariant raw = value.toVariant();
    // A failed convert leaves the property untouched. After a successful one, raw's data has
    // p.type, as writeExact needs.
    if (raw.convert(p.type)) writeExact(p, gadget, raw.data());
}

QJsonValue jsonFromVariant(const QVariant &value) {
    const QMetaType type = value.metaType();
    switch (type.id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::LongLong:
            // Every integer type widens to qint64 for JSON.
            return QJsonValue(value.toLongLong());
        case QMetaType::ULongLong:
            return QJsonValue(
                qint64(std::min<quint64>(value.toULongLong(), quint64(std::numeric_limits<qint64>::max()))));
        default:
            break;
    }
    // Nested records recurse into gadgetToJson.
    if (isRecord(type)) return gadgetToJson(*type.metaObject(), value.constData());
    // Other sequences, such as lists of records, are written element by element so that their
    // records recurse too.
    if (type.id() != QMetaType::QString && type.id() != QMetaType::QStringList &&
        type.id() != QMetaType::QVariantList && value.canConvert<QSequentialIterable>()) {
        QJsonArray array;
        const QSequentialIterable iterable = value.value<QSequentialIterable>();
        for (const QVariant &element : iterable) array.append(jsonFromVariant(element));
        return array;
    }
    return QJsonValue::fromVariant(value);
}

bool isAscii(const QString &text) {
    // An empty text counts as ASCII.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

// Where the member under p's key sits in object (-1: nowhere), looked for first where the last object
// had it.
qsizetype placeOf(const QJsonObject &object, const QCborMap &members, qsizetype count,
                  const Plan::Property &p, qsizetype &position) {
    // The cached place is used only if the member stored there still has p's key.
    if (position >= 0 && position < count && (members.constBegin() + position).key() == p.keyValue)
        return position;
    const QJsonObject::const_iterator found =
        p.asciiKey.isNull() ? object.constFind(p.key) : object.constFind(QLatin1StringView(p.asciiKey));
    if (found == object.constEnd()) return -1;
    // The place is stored back so the next row of a list looks there first.
    position = found - object.constBegin();
    return position;
}

// Sets one property from a member read where it sits. A value that already has the property's type is
// taken as it is, without the copy of a QJsonValue; any other goes through writeConverted.
void writeMember(const Plan::Property &p, void *gadget, QJsonValueConstRef value) {
    const auto write = [&](auto exact) { writeExact(p, gadget, &exact); };
    switch (value.type()) {
        case QJsonValue::String:
            // These fast paths write the member's own value only when its JSON type already
            // matches the property's type.
            if (p.type.id() == QMetaType::QString) return write(value.toString());
            break;
        case QJsonValue::Double:
            if (p.type.id() == QMetaType::Double) return write(value.toDouble());
            break;
        case QJsonValue::Bool:
            if (p.type.id() == QMetaType::Bool) return write(value.toBool());
            break;
        default:
            break;
    }
    // Everything else becomes a QJsonValue copy for writeConverted.
    writeConverted(p, gadget, value);
}

}  // namespace

Plan::Plan(const QMetaObject &meta, const KeyMap &keys) {
    for (int i = 0; i < meta.propertyCount(); ++i) {
        const QMetaProperty property = meta.property(i);
        // Read-only properties never enter the plan, so neither fill() nor map() touches them.
        if (!property.isWritable()) continue;
        const KeyMap::Builder *build = keys.builderFor(property.name());
        const QString key = keys.keyFor(property.name());
        mapped.push_back({property, property.metaType(), property.enclosingMetaObject(),
                          property.relativePropertyIndex(), key, isAscii(key) ? key.toLatin1() : QByteArray(),
                          QCborValue(key), build ? *build : KeyMap::Builder()});
    }
    // filled takes addresses into mapped only after mapped is complete, because a later push_back
    // could move the elements.
    for (const Property &p : mapped) {
        const QString name = QString::fromUtf8(p.property.name());
        // A property named "id" is never filled by name. The member "id" sets mId instead, so
        // {"id": 5} sets mId to 5.
        if (name == QLatin1String("id")) continue;  // the member "id" belongs to mId
        filled.insert(name, &p);
        if (name == QLatin1String("mId")) filled.insert(QStringLiteral("id"), &p);
    }
}

void fillGadget(const Plan &plan, void *gadget, const QJsonObject &object) {
    // The loop walks the object's members rather than the plan, and members with no matching
    // property are passed over.
    for (auto it = object.begin(); it != object.end(); ++it) {
        const auto property = plan.filled.constFind(it.key());
        if (property != plan.filled.constEnd()) writeConverted(**property, gadget, it.value());
    }
}

void mapGadget(const Plan &plan, void *gadget, const QJsonObject &object, KeyPositions &positions) {
    // Only the first row of a list sizes this to -1 entries. Later rows keep the places left by
    // the one before.
    positions.resize(plan.mapped.size(), -1);
    // The same members, shared rather than copied: a QCborMap compares a stored key without decoding it.
    const QCborMap members = QCborMap::fromJsonObject(object);
    const qsizetype count = members.size();
    for (size_t i = 0; i < plan.mapped.size(); ++i) {
        const Plan::Property &p = plan.mapped[i];
        const qsizetype place = placeOf(object, members, count, p, positions[i]);
        if (place < 0) continue;
        if (!p.build) {
            writeMember(p, gadget, object.constBegin()[place]);
            continue;
        }
        const QJsonValue value = object.constBegin()[place];
        if (!isAbsent(value)) {
            // The builder yields an invalid QVariant for a value it cannot map, such as a
            // non-object for a record, and the property then keeps its default.
            const QVariant built = p.build(value);
            // writeOnGadget takes a QVariant and goes through the property's generic write.
            if (built.isValid()) p.property.writeOnGadget(gadget, built);
        }
    }
}

QJsonObject gadgetToJson(const QMetaObject &meta, const void *gadget) {
    QJsonObject object;
    // Every property is written, including read-only ones. Names are used rather than KeyMap keys,
    // so the output suits fill() and not map().
    for (int i = 0; i < meta.propertyCount(); ++i) {
        const QMetaProperty property = meta.property(i);
        object.insert(QString::fromUtf8(property.name()), jsonFromVariant(property.readOnGadget(gadget)));
    }
    return object;
}

}  // namespace records

}  // namespace platform
