#pragma once

#include <QByteArray>
#include <optional>

namespace orvotest {

// The server's side of the "param" cipher, deciphered with OpenSSL's Blowfish so that the app's own cipher
// is checked against an independent one on every request.

// Walks the hidden key back out of an enciphered buffer (ciphertext plus 8 tail bytes): restores the
// ciphertext in place and returns the 8 key bytes; nullopt when the buffer cannot be one.
std::optional<QByteArray> recoverHiddenKey(QByteArray &buffer);

// The plain text of a "param" value (Base64 with line breaks), or nullopt when it is not one.
std::optional<QByteArray> decipherParam(const QByteArray &param);

}  // namespace orvotest
