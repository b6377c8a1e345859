#include "platform/foundation/Records.h"

#include "platform/foundation/Json.h"

#include <QJsonDocument>
#include <QMetaProperty>
#include <QSequentialIterable>
#include <QStringList>
#include <algorithm>
#include <limits>

namespace platform {

KeyMap::KeyMap(std::initializer_list<std::pair<const char *, const char *>> keys) {
    for (const auto &[property, key] : keys) add(property, key, nullptr);
}

void KeyMap::add(const char *property, const char *key, Builder builder) {
    entries_.insert(QByteArray(property), Entry{QString::fromUtf8(key), std::move(builder)});
}

QString KeyMap::keyFor(const char *property) const {
    const auto it = entries_.constFind(QByteArray(property));
    return it == entries_.constEnd() ? QString::fromUtf8(property) : it->key;
}

const KeyMap::Builder *KeyMap::builderFor(const char *property) const {
    const auto it = entries_.constFind(QByteArray(property));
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

// The converted value for a property of the given type, or an invalid QVariant to leave it alone.
QVariant converted(const QMetaType &type, const QJsonValue &value) {
    switch (type.id()) {
        case QMetaType::QString:
            return textValue(value);
        case QMetaType::Int:
            return intValue(value);
        case QMetaType::UInt:
            return clamped<uint>(longLongValue(value));
        case QMetaType::Short:
            return QVariant::fromValue(clamped<short>(longLongValue(value)));
        case QMetaType::LongLong:
            return longLongValue(value);
        case QMetaType::ULongLong:
            return quint64(std::max<qint64>(0, longLongValue(value)));
        case QMetaType::Double:
            return doubleValue(value);
        case QMetaType::Float:
            return float(doubleValue(value));
        case QMetaType::Bool:
            return boolValue(value);
        case QMetaType::QStringList: {
            if (!value.isArray()) return {};
            QStringList list;
            for (const QJsonValue &element : value.toArray()) {
                if (!isAbsent(element)) list.append(textValue(element));
            }
            return list;
        }
        case QMetaType::QVariantList:
            return value.isArray() ? QVariant(value.toArray().toVariantList()) : QVariant();
        case QMetaType::QVariantMap:
            return value.isObject() ? QVariant(value.toObject().toVariantMap()) : QVariant();
        case QMetaType::QJsonValue:
            return QVariant::fromValue(value);
        case QMetaType::QJsonArray:
            return value.isArray() ? QVariant::fromValue(value.toArray()) : QVariant();
        case QMetaType::QJsonObject:
            return value.isObject() ? QVariant::fromValue(value.toObject()) : QVariant();
        case QMetaType::QVariant:
            return QVariant::fromValue(value.toVariant());
        default:
            break;
    }
    // Records and lists of records need the element types of a KeyMap; other types take what a
    // plain value converts to.
    if (isRecord(type) || value.isArray() || value.isObject()) return {};
    QVariant raw = value.toVariant();
    return raw.convert(type) ? raw : QVariant();
}

QJsonValue jsonFromVariant(const QVariant &value) {
    const QMetaType type = value.metaType();
    switch (type.id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::LongLong:
            return QJsonValue(value.toLongLong());
        case QMetaType::ULongLong:
            return QJsonValue(
                qint64(std::min<quint64>(value.toULongLong(), quint64(std::numeric_limits<qint64>::max()))));
        default:
            break;
    }
    if (isRecord(type)) return gadgetToJson(*type.metaObject(), value.constData());
    if (type.id() != QMetaType::QString && type.id() != QMetaType::QStringList &&
        type.id() != QMetaType::QVariantList && value.canConvert<QSequentialIterable>()) {
        QJsonArray array;
        const QSequentialIterable iterable = value.value<QSequentialIterable>();
        for (const QVariant &element : iterable) array.append(jsonFromVariant(element));
        return array;
    }
    return QJsonValue::fromVariant(value);
}

// Sets one property of the given type from a JSON value, converting by that type.
void writeProperty(const QMetaProperty &property, const QMetaType &type, void *gadget,
                   const QJsonValue &value) {
    if (isAbsent(value)) return;
    const QVariant v = converted(type, value);
    if (v.isValid()) property.writeOnGadget(gadget, v);
}

bool isAscii(const QString &text) {
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

QJsonValue memberOf(const QJsonObject &object, const Plan::Property &p) {
    return p.asciiKey.isNull() ? object.value(p.key) : object.value(QLatin1StringView(p.asciiKey));
}

}  // namespace

Plan::Plan(const QMetaObject &meta, const KeyMap &keys) {
    for (int i = 0; i < meta.propertyCount(); ++i) {
        const QMetaProperty property = meta.property(i);
        if (!property.isWritable()) continue;
        const KeyMap::Builder *build = keys.builderFor(property.name());
        const QString key = keys.keyFor(property.name());
        mapped.push_back({property, property.metaType(), key, isAscii(key) ? key.toLatin1() : QByteArray(),
                          build ? *build : KeyMap::Builder()});
        const QString name = QString::fromUtf8(property.name());
        if (name == QLatin1String("id")) continue;  // the member "id" belongs to mId
        filled.insert(name, property);
        if (name == QLatin1String("mId")) filled.insert(QStringLiteral("id"), property);
    }
}

void fillGadget(const Plan &plan, void *gadget, const QJsonObject &object) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        const auto property = plan.filled.constFind(it.key());
        if (property != plan.filled.constEnd())
            writeProperty(*property, property->metaType(), gadget, it.value());
    }
}

void mapGadget(const Plan &plan, void *gadget, const QJsonObject &object) {
    for (const Plan::Property &p : plan.mapped) {
        const QJsonValue value = memberOf(object, p);
        if (!p.build) {
            writeProperty(p.property, p.type, gadget, value);
        } else if (!isAbsent(value)) {
            const QVariant built = p.build(value);
            if (built.isValid()) p.property.writeOnGadget(gadget, built);
        }
    }
}

QJsonObject gadgetToJson(const QMetaObject &meta, const void *gadget) {
    QJsonObject object;
    for (int i = 0; i < meta.propertyCount(); ++i) {
        const QMetaProperty property = meta.property(i);
        object.insert(QString::fromUtf8(property.name()), jsonFromVariant(property.readOnGadget(gadget)));
    }
    return object;
}

}  // namespace records

}  // namespace platform
