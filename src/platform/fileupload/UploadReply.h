#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// A file server's answer to one upload: status 200 and {"code": 0, "url": "<address of the file>"}.
struct UploadReply {
    // The stored file's address; nothing for any other answer.
    static std::optional<QString> resultUrl(int httpStatus, const QByteArray &body);
};
