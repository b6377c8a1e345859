#pragma once

#include <QByteArray>

// Standard Base64 with "=" padding and a CR LF after every 231 input bytes (308 characters).
QByteArray Base64Encode(const QByteArray &bytes);
