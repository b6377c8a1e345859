#include "account/OVRegularExpressionHelper.h"

#include <QRegularExpression>

bool OVRegularExpressionHelper::detectionIsPasswordQualified(const QString &password) {
    // (*ANY): "." stops at every kind of line break (CR, LF, NEL, LS, PS...), not only at LF.
    static const QRegularExpression rule(
        QStringLiteral("(*ANY)(?=.*[A-Z])(?=.*[a-z])(?=.*[0-9])[a-zA-Z0-9]{8,16}"));
    return rule.match(password).hasMatch();
}
