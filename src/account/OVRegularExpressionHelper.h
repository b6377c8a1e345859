#pragma once

#include <QString>

class OVRegularExpressionHelper {
public:
    // The new-password rule: some run of 8 to 16 ASCII letters and digits, from whose start to the end of
    // its line the text holds an upper-case letter, a lower-case letter and a digit. The run is searched,
    // not matched against the whole text, so longer texts and texts with other characters around it pass.
    static bool detectionIsPasswordQualified(const QString &password);
};
