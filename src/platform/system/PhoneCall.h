#pragma once

#include <QString>
#include <optional>

namespace platform::system {

// The one way the application dials. A number is trimmed of white space at both ends and must then be
// an optional leading "+" followed by digits and the separators , ; * # - (pause, wait, star, hash,
// grouping), at least one digit, 32 characters at most. Anything else never reaches the dialler: a
// text from a server could otherwise smuggle a query, a path or another scheme into the address.

// The number as it would be dialled, or nothing for a refused text.
std::optional<QString> diallableNumber(const QString &number);

// Hands "tel://<number>" to the URL opener; false, with nothing opened, for a refused text.
bool dial(const QString &number);

}  // namespace platform::system
