#pragma once

#include <QString>

// The device id: the vendor identifier stored once in a keychain item that outlives the app home.
class HLKeyChain {
public:
    static QString gen_uuid();
};
