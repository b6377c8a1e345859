/*
 * Keeps the one current user behind a process-wide lock, saves and restores its sign-in data, and
 * builds the web user agent. A sign-in reply goes through applySignInData, which fills the fields
 * and returns the login data that orvoAccountSave writes to the secure store. At a later start,
 * orvoAccountRead loads that data and apply fills the fields again. orvoAccountRemove deletes the
 * data and swaps in a fresh instance. savedUnread_ links read and remove, so data that could not
 * be read is not deleted. Each of the three first erases the old password preference.
 */
#include "account/OVUser.h"

#include "platform/device/DeviceInfo.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Logger.h"
#include "platform/foundation/Records.h"
#include "platform/foundation/SecureStore.h"
#include "platform/foundation/UserDefaults.h"

#include <QJsonDocument>
#include <QMutex>
#include <QMutexLocker>

using platform::SecureStore;
using platform::UserDefaults;

namespace {

// The info and location-city keys are suffixed per account through defaultsKey; the account and
// password keys are used as they stand.
const QString kUserAccountKey = QStringLiteral("OVUserDefaultsKeyOfUserAccount");
const QString kUserPasswordKey = QStringLiteral("OVUserDefaultsKeyOfUserPassword");
const QString kUserInfoKey = QStringLiteral("OVUserDefaultsKeyOfUserInfo");
const QString kLocationCityKey = QStringLiteral("OVUserDefaultsKeyOfLocationCityS");
const QString kUserAgentKey = QStringLiteral("UserAgent");

// The class-level lock: guards the one instance while it is made or replaced.
QMutex &classLock() {
    static QMutex mutex;
    return mutex;
}

// Null until the first currentOrvoUser; orvoAccountRemove replaces it rather than resetting it.
std::shared_ptr<OVUser> &instance() {
    static std::shared_ptr<OVUser> user;
    return user;
}

// The typed password is never kept on the device; a value left by an older build goes too.
void forgetStalePassword() {
    UserDefaults::standard().remove(kUserPasswordKey);
}

// With short version V this gives "/V/OVIOS".
QString versionMarker() {
    return QStringLiteral("/%1/OVIOS").arg(platform::DeviceInfo::shortVersion());
}

// The user agent a web view reports, cut before an earlier suffix of ours; found tells whether it was.
QString platformUserAgent(bool *found) {
    QString userAgent = platform::DeviceInfo::webViewUserAgent();
    // Only the marker of the running version is found: for "X/V/OVIOS/acct" the result is "X" and
    // found is true; an agent without it comes back whole.
    const int at = int(userAgent.indexOf(versionMarker()));
    *found = at >= 0;
    if (*found) userAgent.truncate(at);
    return userAgent;
}

}  // namespace

std::shared_ptr<OVUser> OVUser::currentOrvoUser() {
    // Held across the check and the creation, so two first callers cannot make two users.
    QMutexLocker lock(&classLock());
    auto &user = instance();
    if (!user) user = std::make_shared<OVUser>();
    return user;
}

QString OVUser::defaultsKey(const QString &key) const {
    // For example, key "K" and account "acct" give "K_acct"; an empty account gives "K_".
    return key + QLatin1Char('_') + account;
}

// The saved login data holds the sid, the signing key and the session token: it lives in the
// owner-only item store under the per-account key, never in the plain preferences file.
void OVUser::orvoAccountSave(const QJsonObject &loginInfo, bool must_chpwd) {
    forgetStalePassword();
    UserDefaults &defaults = UserDefaults::standard();
    // Only the account is stored; the login data is not written, and nothing is synchronized here.
    if (must_chpwd) {
        defaults.setValue(kUserAccountKey, account);
        return;
    }
    SecureStore::write(SecureStore::Scope::App, platform::DeviceInfo::bundleIdentifier(),
                       defaultsKey(kUserInfoKey), QJsonDocument(loginInfo).toJson(QJsonDocument::Compact));
    // The write stands in place of any unreadable data, so a later remove may delete it again.
    savedUnread_ = false;
    defaults.setValue(kUserAccountKey, account);
    defaults.synchronize();
}

void OVUser::orvoAccountRead() {
    forgetStalePassword();
    const platform::FileContents saved = SecureStore::read(
        SecureStore::Scope::App, platform::DeviceInfo::bundleIdentifier(), defaultsKey(kUserInfoKey));
    // Unreadable sets the flag, Read goes on, and any other result returns with the fields
    // unchanged.
    savedUnread_ = saved.found == platform::FileContents::Found::Unreadable;
    if (savedUnread_) platform::log::error("the saved sign-in cannot be read, it is kept for a later start");
    if (saved.found != platform::FileContents::Found::Read) return;
    // Malformed JSON or a non-object applies nothing.
    const QJsonDocument document = QJsonDocument::fromJson(saved.bytes);
    if (document.isObject()) apply(document.object());
}

void OVUser::orvoAccountRemove() {
    // The login screen at a start that could not read the saved sign-in ends no sign-in of this run.
    if (!savedUnread_)
        SecureStore::remove(SecureStore::Scope::App, platform::DeviceInfo::bundleIdentifier(),
                            defaultsKey(kUserInfoKey));
    forgetStalePassword();
    UserDefaults::standard().synchronize();

    // Account and network type carry over, so per-account keys still resolve to the same names.
    auto fresh = std::make_shared<OVUser>();
    fresh->netType = netType;
    fresh->account = account;
    // Only the swap is locked; holders of the old pointer keep that object alive.
    QMutexLocker lock(&classLock());
    instance() = std::move(fresh);
}

void OVUser::apply(const QJsonObject &loginInfo) {
    platform::fill(*this, loginInfo);
    const QJsonValue guid = loginInfo.value(QLatin1String("guid"));
    // A present "guid" overrides whatever fill put into uid.
    if (!platform::isAbsent(guid)) uid = platform::textValue(guid);
}

QJsonObject OVUser::applySignInData(const QJsonObject &data) {
    using platform::textValue;
    QJsonObject loginInfo;
    // The field is always assigned, even for a missing key; the key enters loginInfo only when
    // present.
    const auto take = [&](const char *key, QString &field) {
        const QJsonValue value = data.value(QLatin1String(key));
        field = textValue(value);
        if (!platform::isAbsent(value)) loginInfo.insert(QLatin1String(key), field);
    };
    take("sid", sid);
    take("device", device);
    take("client_version", client_version);
    take("client_download", client_download);
    take("client_upremark", client_upremark);

    const QJsonValue info = data.value(QLatin1String("user_info"));
    // Without a user_info object, only the top-level keys are returned and the user fields keep
    // their earlier values.
    if (!info.isObject()) return loginInfo;
    const QJsonObject userInfo = info.toObject();
    const auto field = [&](const char *key) { return textValue(userInfo.value(QLatin1String(key))); };
    uid = field("guid");
    session_token = field("session_token");
    employee_name = field("employee_name");
    city_name = field("city_name");
    adcodes = field("adcodes");
    company_id = field("company_id");
    company_name = field("company_name");
    department_id = field("department_id");
    department_name = field("department_name");
    last_login_time = field("last_login_time");
    skey = field("skey");
    job = field("job");
    must_chpwd = field("must_chpwd");
    start_order = field("start_order");
    chkey = field("chkey");
    // user_info is copied flat, so one of its keys overwrites a top-level key of the same name;
    // "guid" stays under that name, which apply maps back to uid.
    for (auto it = userInfo.begin(); it != userInfo.end(); ++it) loginInfo.insert(it.key(), it.value());
    return loginInfo;
}

QString OVUser::getUserAgent() {
    bool found = false;
    // The earlier suffix is cut first so repeated calls do not stack: "X/V/OVIOS/acct" becomes
    // "X/V/OVIOS/acct" again, not doubled.
    const QString userAgent = platformUserAgent(&found) + versionMarker() + QLatin1Char('/') + account;
    currentAgent = userAgent;
    UserDefaults::standard().registerDefaults({{kUserAgentKey, userAgent}});
    return userAgent;
}

void OVUser::deleteUserAgent() {
    bool found = false;
    const QString userAgent = platformUserAgent(&found);
    // Without our suffix, nothing is registered and the current default stays.
    if (found) UserDefaults::standard().registerDefaults({{kUserAgentKey, userAgent}});
}

QString OVUser::poiSearchCity() {
    // Cached after the first non-empty read; an empty stored value is read again on every call,
    // and the setter changes only this cache.
    if (poiSearchCity_.isEmpty())
        poiSearchCity_ = UserDefaults::standard().string(defaultsKey(kLocationCityKey));
    return poiSearchCity_;
}
