#pragma once

#include "account/OVUser.h"

#include <QString>
#include <memory>

// Shortcuts every part of the application uses.
std::shared_ptr<OVUser> orvoUser();
// A per-account defaults key: key, "_" and the signed-in user's account.
QString ov_userDefaluts(const QString &key);
