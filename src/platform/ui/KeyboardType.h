#pragma once

#include "platform/ui/EditGate.h"

#include <QString>
#include <Qt>

namespace platform {

// The phone's keyboard kinds, numbered as the phone numbers them.
enum class KeyboardType {
    Default = 0,
    ASCIICapable = 1,
    NumbersAndPunctuation = 2,
    URL = 3,
    NumberPad = 4,
    PhonePad = 5,
    NamePhonePad = 6,
    EmailAddress = 7,
    DecimalPad = 8,
};

// What an editor tells the input method for a keyboard kind; secure entry also hides the text.
Qt::InputMethodHints inputMethodHintsFor(KeyboardType type, bool secure = false);

// What a keyboard of the kind can type of `replacement`: the characters it has no key for left out, as
// a phone's pad leaves them out of a paste too. A number pad types digits, a phone pad digits and
// + * # , ; and a decimal pad digits and one point, counting a point of `text` outside `range` (the
// stretch the replacement takes the place of). Other kinds type anything.
QString typableText(KeyboardType type, const QString &text, TextRange range, const QString &replacement);

}  // namespace platform
