#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

// The "param" text of the envelope: the canonical parameter string, enciphered and Base64-encoded.
class OVSecurityHelper {
public:
    // Keys sorted (case- and width-insensitive, digit runs as numbers), "key=value" joined by "&", unescaped.
    static QString securityHelperFactoryParamerString(const QVariantMap &params);
    static QString securityHelperEncrypt(const QString &plain);
    // The device id.
    static QString get_uuid();

    // The order of two parameter keys; negative, zero (only for identical keys) or positive.
    static int compareParamKeys(const QString &a, const QString &b);
    // The text a parameter value is written as.
    static QString paramValueText(const QVariant &value);
};

// Blowfish-CBC under a fresh random key hidden in the ciphertext, then Base64 with line breaks.
QByteArray EncryptParamString(const unsigned char *plain, int length);
