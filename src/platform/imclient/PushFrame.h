#pragma once

#include <QJsonObject>
#include <QLatin1StringView>
#include <QString>

// The push channel's frames: one JSON object per WebSocket text message, named by its "type".
namespace PushFrame {

// client -> server
inline constexpr QLatin1StringView Login{"login"};  // project, env, uid, body (the login text)
inline constexpr QLatin1StringView Logout{"logout"};
inline constexpr QLatin1StringView Background{"background"};
inline constexpr QLatin1StringView Foreground{"foreground"};
inline constexpr QLatin1StringView Request{"req"};  // id, cmd, data (the request text)

// server -> client
inline constexpr QLatin1StringView LoginAck{"login_ack"};  // code: see LoginCode
inline constexpr QLatin1StringView Message{"message"};     // body (the pushed text)
inline constexpr QLatin1StringView OtherLogin{"other_login"};
inline constexpr QLatin1StringView KickOut{"kickout"};
inline constexpr QLatin1StringView LogoutAck{"logout_ack"};
inline constexpr QLatin1StringView Response{"resp"};  // id, and data (the reply text) or error

enum LoginCode { LoginAccepted = 0, LoginRefused = 1, VersionTooLow = 2 };

inline QString type(const QJsonObject &frame) {
    return frame.value(QLatin1StringView("type")).toString();
}
QJsonObject make(QLatin1StringView type, QJsonObject fields = {});
QString encode(const QJsonObject &frame);
// An empty object for text that is not a JSON object.
QJsonObject decode(const QString &text);

// What one text from the server asks of the client.
struct Inbound {
    enum Kind { Unknown, LoginAnswer, PushedMessage, SignedInElsewhere, SessionEnded, RequestAnswer };
    Kind kind = Unknown;
    int loginCode = -1;  // LoginAnswer: a LoginCode, or -1 when missing or not a number
    QString body;        // PushedMessage: the pushed text; RequestAnswer: the reply text
    int requestId = -1;  // RequestAnswer
    bool requestFailed = false;
    QJsonObject frame;
};
// A message without a text body, or an answer without a request id, is Unknown.
Inbound read(const QString &text);

}  // namespace PushFrame
