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

}  // namespace PushFrame
