#pragma once

#include "platform/net/Task.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <functional>

// The catalogue of server calls: one function per server method, declared per feature group in
// OVBaseReq+<group>.h so that a change to one group's records rebuilds only that group's callers. Each
// call builds its parameters, posts them in the common envelope, and hands the parsed results to a finish
// block that starts with the success flag (true only for the reply code "0"). On failure the results are
// empty (null texts, empty lists, absent records) and the message is the server's, "请求失败，请稍后重试"
// for an empty reply or "请求超时，请稍后重试" for a transport failure. An ended sign-in calls no finish
// block, nor does a cancelled call. Finish blocks run on the main thread; calls may start on any thread.
namespace OVBaseReq {

// Every call hands back its request, for the screen's request owner to end with the screen (null when
// it never started).
using Task = platform::net::TaskPtr;

// Finish blocks every group shares; the parameter names say what each carries.
using FinishBlock = std::function<void(bool success, const QString &message)>;
template <typename Record>
using ListFinish = std::function<void(bool success, const QList<Record> &list, const QString &message)>;
using TextFinish = std::function<void(bool success, const QString &text, const QString &message)>;
using ObjectFinish = std::function<void(bool success, const QJsonObject &data, const QString &message)>;
using ArrayFinish = std::function<void(bool success, const QJsonArray &data, const QString &message)>;
using FlagFinish = std::function<void(bool success, bool done, const QString &message)>;
using ReplyFinish = std::function<void(bool success, const QString &message, const QJsonObject &reply)>;

}  // namespace OVBaseReq
