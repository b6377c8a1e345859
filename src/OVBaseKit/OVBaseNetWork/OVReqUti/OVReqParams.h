#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

// The parameter dictionary of one catalogue call, built in one of four ways. Every value travels as text:
// numbers in decimal, flags as "1" or "0", lists joined by "," (no trailing comma); an absent value (a null
// text, an invalid or null variant) leaves its key out instead of failing.
class OVReqParams {
public:
    // A new dictionary with "method"; the call then sets its own keys.
    static OVReqParams own(const QString &method);
    // The caller's entries, then "method", so that a caller's "method" is replaced.
    static OVReqParams callerThenMethod(const QVariantMap &caller, const QString &method);
    // "method", then the caller's entries, so that a caller's "method" wins.
    static OVReqParams methodThenCaller(const QString &method, const QVariantMap &caller);
    // The caller's entries, "method" included by the caller.
    static OVReqParams caller(const QVariantMap &caller);

    OVReqParams &set(const QString &key, const QVariant &value);
    const QVariantMap &dictionary() const { return params_; }

private:
    OVReqParams() = default;
    OVReqParams &setAll(const QVariantMap &entries);

    QVariantMap params_;
};
