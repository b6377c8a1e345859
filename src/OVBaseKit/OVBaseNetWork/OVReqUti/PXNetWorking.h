#pragma once

#include "platform/net/Session.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>

// The one gate to the organiser's server: wraps a call's parameters in the signed, enciphered envelope and
// keeps the running requests so that a switch to the login screen can cancel them all.
class PXNetWorking {
public:
    using Task = platform::net::TaskPtr;
    using Success = std::function<void(const QByteArray &reply)>;
    using Failure = std::function<void(const platform::net::Error &error)>;
    using Progress = std::function<void(qint64 done, qint64 total)>;

    // Enveloped POST of params to url; success and failure run on the main thread. A user agent that cannot
    // travel in a header stops the request before it is made: nullptr, and the failure block runs.
    static Task postWithUrl(const QString &url, bool refreshCache, const QVariantMap &params, Success success,
                            Failure fail);
    static Task postWithUrl(const QString &url, bool refreshCache, const QVariantMap &params,
                            Progress progress, Success success, Failure fail);
    // Enveloped GET (the envelope travels in the query).
    static Task getWithUrl(const QString &url, bool refreshCache, const QVariantMap &params, Success success,
                           Failure fail);
    static Task getWithUrl(const QString &url, bool refreshCache, const QVariantMap &params,
                           Progress progress, Success success, Failure fail);
    // Plain GET of a complete URL: no envelope, no parameters, no app user agent.
    static Task normalGetWithUrl(const QString &url, bool refreshCache, Success success, Failure fail);

    // Cancels every running request and empties the list; each still ends through its failure block.
    static void cancelAllRequest();
    static QList<Task> allTasks();

    // A new session with the settings every request uses.
    static platform::net::Session manager();
    // Installs the client-certificate handler on a session.
    static void setSSLHelper(platform::net::Session &manager);

    // The response cache under Documents/PXNetworkingCaches.
    static void clearCaches();
    static qint64 totalCacheSize();
    static QByteArray cahceResponseWithURL(const QString &url, const QVariantMap &parameters);
    static void cacheResponseObject(const QVariant &responseObject, const QString &requestUrl,
                                    const QVariantMap &parameters);
    static QString generateGETAbsoluteURL(const QString &url, const QVariantMap &params);

private:
    enum HttpMethod { GET = 1, POST = 2 };
    static Task requestWithUrl(const QString &url, bool refreshCache, int httpMedth,
                               const QVariantMap &params, Progress progress, Success success, Failure fail);
    static Task track(platform::net::Request request, const platform::net::Session &session, Success success,
                      Failure fail);
};
