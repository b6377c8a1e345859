#pragma once

#include <QString>

// 32 lower-case hexadecimal digits: MD5 of the text's UTF-8 bytes up to the first zero byte.
QString hl_hash(const QString &text);
