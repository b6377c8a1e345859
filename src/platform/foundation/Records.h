#pragma once

#include <QByteArray>
#include <QCborValue>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMetaObject>
#include <QMetaProperty>
#include <QString>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

// Records are plain structs with Q_GADGET and one Q_PROPERTY(... MEMBER ...) per field. Two generic
// routines build them from JSON:
//  - fill(): every member of an object is set on the property of the same name ("id" on mId);
//  - map(): each property reads the key its record's KeyMap names (its own name when unmapped),
//    lists and nested records through the element types the KeyMap declares.
// Values convert by the property's type: texts take the text form of whatever comes, numbers and
// bools convert, null leaves the default, a value that cannot convert is skipped.
// A record that is the type of another record's property (or of its list) needs an operator==
// (`bool operator==(const R &) const = default;`): MEMBER properties compare before they write.
namespace platform {

template <typename T>
concept RecordType = requires {
    T::staticMetaObject;
};

template <RecordType T>
QList<T> mapArray(const QJsonValue &value);
template <RecordType T>
T map(const QJsonObject &object);

// A record's property-to-key map with the element types of its list and record properties.
class KeyMap {
public:
    using Builder = std::function<QVariant(const QJsonValue &)>;

    KeyMap() = default;
    KeyMap(std::initializer_list<std::pair<const char *, const char *>> keys);

    // A list property whose elements are records of type Element, mapped from a JSON array.
    template <RecordType Element>
    KeyMap &array(const char *property, const char *key) & {
        add(property, key, [](const QJsonValue &v) { return QVariant::fromValue(mapArray<Element>(v)); });
        return *this;
    }
    template <RecordType Element>
    KeyMap &&array(const char *property, const char *key) && {
        return std::move(array<Element>(property, key));
    }
    // A property that is itself a record, mapped from a JSON object.
    template <RecordType Element>
    KeyMap &object(const char *property, const char *key) & {
        add(property, key, [](const QJsonValue &v) {
            return v.isObject() ? QVariant::fromValue(map<Element>(v.toObject())) : QVariant();
        });
        return *this;
    }
    template <RecordType Element>
    KeyMap &&object(const char *property, const char *key) && {
        return std::move(object<Element>(property, key));
    }

    // The JSON key of a property: the mapped one, else the property's own name.
    QString keyFor(const char *property) const;
    // The builder of a list or record property, or nullptr.
    const Builder *builderFor(const char *property) const;

private:
    void add(const char *property, const char *key, Builder builder);

    struct Entry {
        QString key;
        Builder builder;
    };
    QHash<QByteArray, Entry> entries_;
};

namespace records {

// How one record type reads JSON, worked out once per type: each property with its key and builder
// for mapping, and the properties by member name for filling.
class Plan {
public:
    Plan(const QMetaObject &meta, const KeyMap &keys);
    Plan(const Plan &) = delete;  // filled points into mapped
    Plan &operator=(const Plan &) = delete;

    struct Property {
        QMetaProperty property;
        QMetaType type;  // property.metaType() looks it up anew on every call
        const QMetaObject *owner = nullptr;  // the record type that declares the property
        int index = 0;                       // within owner
        QString key;
        QByteArray asciiKey;  // the key again when it is plain ASCII: Qt finds Latin-1 keys fastest
        QCborValue keyValue;  // the key again, to compare with a member's key where it is stored
        KeyMap::Builder build;
    };
    std::vector<Property> mapped;  // every writable property
    QHash<QString, const Property *> filled;  // into mapped; "id" names mId
};

// Where each key of a plan sat among the members of the last object mapped. The rows of one list name
// their members alike, so each row is read at those places and searched only where it differs.
using KeyPositions = std::vector<qsizetype>;

void fillGadget(const Plan &plan, void *gadget, const QJsonObject &object);
void mapGadget(const Plan &plan, void *gadget, const QJsonObject &object, KeyPositions &positions);
QJsonObject gadgetToJson(const QMetaObject &meta, const void *gadget);

template <RecordType T>
const KeyMap &keyMapOf() {
    if constexpr (requires { T::keyMap(); }) {
        return T::keyMap();
    } else {
        static const KeyMap none;
        return none;
    }
}

template <RecordType T>
const Plan &planOf() {
    static const Plan plan(T::staticMetaObject, keyMapOf<T>());
    return plan;
}

}  // namespace records

// Key-value filling: each member of object on the property of the same name, "id" on mId; members
// without a property are ignored.
// A record that takes a member in a way no property can say declares `void didFill(const QJsonObject &)`,
// run after the properties are set.
template <RecordType T>
void fill(T &record, const QJsonObject &object) {
    records::fillGadget(records::planOf<T>(), &record, object);
    if constexpr (requires { record.didFill(object); }) record.didFill(object);
}

namespace records {
template <RecordType T>
T mapped(const QJsonObject &object, KeyPositions &positions) {
    T record{};
    mapGadget(planOf<T>(), &record, object, positions);
    if constexpr (requires { record.didMap(object); }) record.didMap(object);
    return record;
}
}  // namespace records

// Mapping; the record's optional `void didMap(const QJsonObject &)` runs after the properties are set.
template <RecordType T>
T map(const QJsonObject &object) {
    records::KeyPositions positions;
    return records::mapped<T>(object, positions);
}

// Lists come only from JSON arrays; elements that are not objects are skipped.
template <RecordType T>
QList<T> mapArray(const QJsonValue &value) {
    QList<T> list;
    if (!value.isArray()) return list;
    const QJsonArray array = value.toArray();
    list.reserve(array.size());
    records::KeyPositions positions;
    for (const QJsonValue &element : array) {
        if (element.isObject()) list.append(records::mapped<T>(element.toObject(), positions));
    }
    return list;
}

// Every property under its own name: the form archives keep and fill() reads back.
template <RecordType T>
QJsonObject toJson(const T &record) {
    return records::gadgetToJson(T::staticMetaObject, &record);
}

}  // namespace platform
