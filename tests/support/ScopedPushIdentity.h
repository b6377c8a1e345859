#pragma once

#include "platform/imclient/ConfigApi.h"

#include <QString>

namespace orvotest {

// Keeps the push framework's identity (project, environment, user, cookie, user agent) as it was before
// this object and puts it back after: it is one for the whole process, so an identity a test leaves is the
// next test's, whatever order they run in.
class ScopedPushIdentity {
public:
    ScopedPushIdentity()
        : project_(ConfigApi::project()),
          env_(ConfigApi::env()),
          cookie_(ConfigApi::cookie()),
          userAgent_(ConfigApi::userAgent()),
          uid_(ConfigApi::uid()) {}
    ~ScopedPushIdentity() {
        ConfigApi::setProject(project_);
        ConfigApi::setEnv(env_);
        ConfigApi::setCookie(cookie_);
        ConfigApi::setUserAgent(userAgent_);
        ConfigApi::setUid(uid_);
    }
    ScopedPushIdentity(const ScopedPushIdentity &) = delete;
    ScopedPushIdentity &operator=(const ScopedPushIdentity &) = delete;

private:
    QString project_, env_, cookie_, userAgent_;
    quint64 uid_;
};

}  // namespace orvotest
