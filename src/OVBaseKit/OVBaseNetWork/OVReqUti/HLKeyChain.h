#pragma once

#include <QString>

// The device id: the vendor identifier stored once in a keychain item that outlives the app home. Empty,
// with a log line, for a call that cannot read the item (or, with no item yet, the vendor identifier):
// nothing is written then, and what is sent carries no id.
class HLKeyChain {
public:
    static QString gen_uuid();
};
