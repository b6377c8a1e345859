#pragma once

#include <QString>

namespace platform {

// A deployment setting: the environment variable's value, or the built-in value when it is unset or
// empty. Addresses, keys and salts go through here so that no deployment needs a rebuild to change them.
inline QString setting(const char *variable, const char *builtIn) {
    const QString value = qEnvironmentVariable(variable);
    return value.isEmpty() ? QString::fromUtf8(builtIn) : value;
}

}  // namespace platform
