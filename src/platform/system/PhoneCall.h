#pragma once

#include <QString>
#include <optional>

namespace platform::system {

// The one way the application dials. A number is trimmed of white space at both ends and must then be
// an optional leading "+" followed by digits, 32 characters at most. Anything else never reaches the
// dialler: numbers come from records other people typed and from web pages, and a "*", "#", "," or ";"
// would dial a service code (call forwarding, the device id) or key in digits after the call connects;
// a text could also smuggle a query, a path or another scheme into the address.

// The number as it would be dialled, or nothing for a refused text.
std::optional<QString> diallableNumber(const QString &number);

// Whether the phone asks the person before it dials ("telprompt://") or dials at once ("tel://").
enum class DialPrompt { None, Ask };

// Hands "tel://<number>" (or "telprompt://<number>") to the URL opener; false, with nothing opened, for a
// refused text.
bool dial(const QString &number, DialPrompt prompt = DialPrompt::None);

}  // namespace platform::system
