/*
 * Both shortcuts ask OVUser for the current user on every call; neither caches it.
 */
#include "account/GeneralProperty.h"

std::shared_ptr<OVUser> orvoUser() {
    return OVUser::currentOrvoUser();
}

QString ov_userDefaluts(const QString &key) {
    return orvoUser()->defaultsKey(key);
}
