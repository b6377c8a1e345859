/*
 * Turns caller values into the text-only dictionary that OVReqParams holds. Each set() runs the
 * value through parameterText and stores the text, or leaves the key out when nothing comes back.
 * The named constructors differ only in the order of their set calls, and that order decides
 * whether a caller's "method" is overwritten.
 */
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVReqParams.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVSecurityHelper.h"

#include <QStringList>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Declared ahead because it and joinedText call each other for nested lists.
std::optional<QString> parameterText(const QVariant &value);

QString joinedText(const QVariantList &list) {
    QStringList texts;
    for (const QVariant &element : list) {
        // Absent elements are dropped rather than left as empty slots: [1, null, 2] becomes "1,2".
        if (const std::optional<QString> text = parameterText(element)) texts.append(*text);
    }
    return texts.join(u',');
}

std::optional<QString> parameterText(const QVariant &value) {
    if (!value.isValid() || value.isNull()) return std::nullopt;
    switch (value.metaType().id()) {
        case QMetaType::QString: {
            const QString text = value.toString();
            // A null QString counts as absent. An empty but non-null one is kept as an empty
            // value.
            if (text.isNull()) return std::nullopt;
            return text;
        }
        case QMetaType::QStringList:
        case QMetaType::QVariantList:
            // Both string lists and variant lists go through toList, so each element is converted
            // on its own.
            return joinedText(value.toList());
        default:
            break;
    }
    // Numbers, flags and any other type share the formatter used for the signed parameter string.
    const QString text = OVSecurityHelper::paramValueText(value);
    if (text.isNull()) return std::nullopt;
    return text;
}

}  // namespace

OVReqParams OVReqParams::own(const QString &method) {
    return OVReqParams().set(u"method"_s, method);
}

OVReqParams OVReqParams::callerThenMethod(const QVariantMap &caller, const QString &method) {
    return OVReqParams().setAll(caller).set(u"method"_s, method);
}

OVReqParams OVReqParams::methodThenCaller(const QString &method, const QVariantMap &caller) {
    return OVReqParams().set(u"method"_s, method).setAll(caller);
}

OVReqParams OVReqParams::caller(const QVariantMap &caller) {
    return OVReqParams().setAll(caller);
}

OVReqParams &OVReqParams::set(const QString &key, const QVariant &value) {
    if (const std::optional<QString> text = parameterText(value)) params_.insert(key, *text);
    return *this;
}

OVReqParams &OVReqParams::setAll(const QVariantMap &entries) {
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) set(it.key(), it.value());
    return *this;
}
