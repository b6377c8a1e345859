#include "DemoServer.h"

#include "platform/foundation/Json.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;
using orvotest::FakeReply;
using orvotest::RecordedRequest;

namespace {

QString md5(const QString &text) {
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString randomHex(int bytes) {
    QByteArray data(bytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(data.data()), bytes / 4);
    return QString::fromLatin1(data.toHex());
}

QString randomSmsCode() {
    return u"%1"_s.arg(QRandomGenerator::system()->bounded(1000000), 6, 10, QChar(u'0'));
}

// "${site_root}" in a reply stands for this server's own address (its port is chosen at start).
std::optional<QJsonObject> readObject(const QString &path, const QString &siteRoot = {}) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray content = file.readAll();
    if (!siteRoot.isEmpty()) content.replace("${site_root}", siteRoot.toUtf8());
    const QJsonDocument document = QJsonDocument::fromJson(content);
    if (!document.isObject()) return std::nullopt;
    return document.object();
}

FakeReply refuse(const QString &message) {
    return FakeReply::json(orvotest::failure(1, message));
}

}  // namespace

DemoServer::DemoServer(const QString &dataFolder, const orvotest::TestCertificates::Identity &identity,
                       quint16 port, Announce announce)
    : announce_(std::move(announce)), server_(identity, port, false) {
    loadAccounts(dataFolder + u"/accounts.json"_s);
    loadReplies(dataFolder + u"/replies"_s);
    // Both order-book entries of the home screen open the same demo page.
    servePage(u"/get_order/look_order"_s, dataFolder + u"/pages/order_books.html"_s);
    servePage(u"/get_order/grant_order"_s, dataFolder + u"/pages/order_books.html"_s);
    // The pictures the replies name (ticket types, gifts), each at /demo/images/<its file name>.
    const QDir images(dataFolder + u"/images"_s);
    for (const QString &name : images.entryList({u"*.png"_s}, QDir::Files))
        serveImage(u"/demo/images/"_s + name, images.filePath(name));
    server_.handle(u"send_login_smscode"_s,
                   [this](const RecordedRequest &request) { return sendSmsCode(request); });
    server_.handle(u"login"_s, [this](const RecordedRequest &request) { return signIn(request); });
    server_.handle(u"login_out"_s, [this](const RecordedRequest &request) { return signOut(request); });
    server_.handle(u"harlo.erp.appticket.reset_pwd"_s,
                   [this](const RecordedRequest &request) { return resetPassword(request); });
    for (const QString &method :
         {u"harlo.erp.appgift.app_gift_code"_s, u"harlo.erp.appsellergift.app_seller_gift_code"_s})
        server_.handle(method, [this](const RecordedRequest &request) { return sendGiftCode(request); });
    for (const QString &method :
         {u"harlo.erp.appgift.getUserGifts"_s, u"harlo.erp.appsellergift.getSellerUserGifts"_s})
        server_.handle(method, [this](const RecordedRequest &request) { return lookUpGifts(request); });
    server_.handle(u"overp.member.ticket.getPaymentCode"_s,
                   [this](const RecordedRequest &request) { return issuePaymentCode(request); });
    server_.handle(u"harlo.erp.appticket.refresh_qrcode"_s,
                   [this](const RecordedRequest &request) { return refreshDepositCode(request); });
    server_.handle(u"harlo.erp.appticket.get_order_pay_state"_s,
                   [this](const RecordedRequest &request) { return orderPayState(request); });
    if (fileAnswers_.contains(u"harlo.erp.scene.tickets_review"_s))
        server_.handle(u"harlo.erp.scene.tickets_review"_s,
                       [this](const RecordedRequest &request) { return reviewTicket(request); });
}

void DemoServer::setPush(Push push) {
    std::lock_guard lock(mutex_);
    push_ = std::move(push);
}

// A push message as the channel delivers it; the counter keeps two equal events apart.
void DemoServer::pushContent(const QJsonObject &content, double delaySeconds) {
    Push push;
    QJsonObject numbered = content;
    {
        std::lock_guard lock(mutex_);
        push = push_;
        numbered.insert("push_id"_L1, ++pushes_);
    }
    if (!push) return;
    const QJsonObject message{{"code"_L1, 1}, {"content"_L1, numbered}};
    push(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)), delaySeconds);
}

// Each sale code is new; a buyer "pays" it 8 s later, which the push channel reports (push type 5). The
// code the app then fetches in its place is not bought again, or the demo would sell forever.
FakeReply DemoServer::issuePaymentCode(const RecordedRequest &request) {
    int issued = 0;
    bool sells = false;
    {
        std::lock_guard lock(mutex_);
        issued = ++paymentCodes_;
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        sells = now - lastSaleScheduledAt_ >= 20;
        if (sells) lastSaleScheduledAt_ = now;
    }
    const QString code = u"https://pay.harlo.example/sale/%1-%2-%3-%4"_s.arg(
        request.params.value(u"price_id"_s), request.params.value(u"pay_type"_s),
        request.params.value(u"user_class"_s), QString::number(issued));
    if (sells) {
        pushContent(QJsonObject{{"push_type"_L1, 5}}, 8);
        announce_(u"Sale code %1 issued; its sale is pushed in 8 s"_s.arg(issued));
    }
    return FakeReply::json(orvotest::ok(QJsonObject{{"code"_L1, code}}));
}

// A refreshed deposit code is paid at once by the homeowner: the push channel reports the order paid
// 10 s later (push type 3).
FakeReply DemoServer::refreshDepositCode(const RecordedRequest &request) {
    QJsonObject reply;
    {
        std::lock_guard lock(mutex_);
        reply = replies_.value(request.method);
    }
    const QString orderId = request.params.value(u"order_id"_s);
    if (!orderId.isEmpty()) {
        QJsonObject data = reply.value("data"_L1).toObject();
        data.insert("order_id"_L1, orderId);
        reply.insert("data"_L1, data);
        pushContent(QJsonObject{{"push_type"_L1, 3},
                                {"order_id"_L1, orderId},
                                {"pay_state"_L1, 1},
                                {"party"_L1, request.params.value(u"pay_party"_s)}},
                    10);
        announce_(u"Deposit order refreshed; its payment is pushed in 10 s"_s);
    }
    return FakeReply::json(reply);
}

// An order counts as paid from the third poll that asks for it.
FakeReply DemoServer::orderPayState(const RecordedRequest &request) {
    QJsonArray states;
    std::lock_guard lock(mutex_);
    for (const QString &orderId : request.params.value(u"order_id"_s).split(u',', Qt::SkipEmptyParts)) {
        const int polls = ++payStatePolls_[orderId];
        const bool paid = polls >= 3;
        states.append(QJsonObject{{"oid"_L1, orderId},
                                  {"pay_state"_L1, paid ? 1 : 0},
                                  {"pay_time"_L1, paid ? QDateTime::currentSecsSinceEpoch() : 0}});
    }
    return FakeReply::json(orvotest::ok(states));
}

int DemoServer::accountCount() const {
    std::lock_guard lock(mutex_);
    return int(accounts_.size());
}

void DemoServer::loadAccounts(const QString &path) {
    const std::optional<QJsonObject> accounts = readObject(path);
    if (!accounts) return;
    for (auto it = accounts->begin(); it != accounts->end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        accounts_.insert(it.key(), {md5(entry.value("password"_L1).toString()),
                                    entry.value("user_info"_L1).toObject(), QString()});
    }
}

// Reply files, one reply each:
//   <method>.json                              answers every request of the method;
//   <method>@<name>=<value>[@<name>=<value>...].json
//                                              answers the requests whose named parameters carry exactly
//                                              these values (an empty value: the parameter is absent or
//                                              empty).
//   <method>@<name>=<value>...@once.json      as above, for the first matching request only (a page that
//                                              fails once, so a retry can be seen).
// Where several files match, the one naming the most parameters wins (of equals, the first by file name);
// the method's own file answers the rest, and without one the request is refused. Example:
// harlo.erp.appvisit.get_msg_content@state=2@way=6.json.
void DemoServer::loadReplies(const QString &folder) {
    QHash<QString, QJsonObject> plain;
    QHash<QString, QList<ReplyVariant>> variants;
    const QFileInfoList files = QDir(folder).entryInfoList({u"*.json"_s}, QDir::Files, QDir::Name);
    for (const QFileInfo &file : files) {
        const std::optional<QJsonObject> reply = readObject(file.filePath(), siteRoot());
        if (!reply) {
            announce_(u"skipped %1: not a JSON object"_s.arg(file.fileName()));
            continue;
        }
        const QStringList parts = file.completeBaseName().split(u'@');
        ReplyVariant variant{{}, *reply, nullptr};
        bool named = true;
        for (const QString &condition : parts.mid(1)) {
            if (condition == u"once"_s) {
                variant.spent = std::make_shared<std::atomic_bool>(false);
                continue;
            }
            const qsizetype equals = condition.indexOf(u'=');
            named = named && equals > 0;
            variant.conditions.append({condition.left(equals), condition.mid(equals + 1)});
        }
        if (!named) {
            announce_(u"skipped %1: a condition is not <name>=<value>"_s.arg(file.fileName()));
            continue;
        }
        if (variant.conditions.isEmpty()) {
            plain.insert(parts.first(), *reply);
            replies_.insert(parts.first(), *reply);
        } else
            variants[parts.first()].append(variant);
        ++replyCount_;
    }
    for (auto it = plain.cbegin(); it != plain.cend(); ++it)
        if (!variants.contains(it.key())) server_.reply(it.key(), it.value());
    for (auto it = variants.begin(); it != variants.end(); ++it) {
        // Of files naming as many parameters, one marked "once" answers first.
        std::stable_sort(it->begin(), it->end(), [](const ReplyVariant &a, const ReplyVariant &b) {
            if (a.conditions.size() != b.conditions.size()) return a.conditions.size() > b.conditions.size();
            return a.spent && !b.spent;
        });
        answerByParameters(
            it.key(), plain.contains(it.key()) ? std::optional(plain.value(it.key())) : std::nullopt, *it);
    }
}

void DemoServer::answerByParameters(const QString &method, const std::optional<QJsonObject> &plain,
                                    const QList<ReplyVariant> &variants) {
    const auto answer = [plain, variants](const RecordedRequest &request) {
        for (const ReplyVariant &variant : variants) {
            const bool matches =
                std::all_of(variant.conditions.cbegin(), variant.conditions.cend(),
                            [&](const std::pair<QString, QString> &condition) {
                                return request.params.value(condition.first) == condition.second;
                            });
            if (matches && !(variant.spent && variant.spent->exchange(true)))
                return FakeReply::json(variant.reply);
        }
        if (plain) return FakeReply::json(*plain);
        return refuse(u"no demo reply for these parameters"_s);
    };
    fileAnswers_.insert(method, answer);
    server_.handle(method, answer);
}

// A deposit refunded at the gate is confirmed by the push channel 5 s later (push type 4), for the
// review the reply lists first.
FakeReply DemoServer::reviewTicket(const RecordedRequest &request) {
    const FakeReply reply = fileAnswers_.value(request.method)(request);
    const QJsonObject body = QJsonDocument::fromJson(reply.body).object();
    if (request.params.value(u"refund_deposit"_s) == u"1"_s &&
        platform::intValue(body.value("code"_L1)) == 0) {
        const QJsonArray history = body.value("data"_L1).toObject().value("history_list"_L1).toArray();
        pushContent(QJsonObject{{"push_type"_L1, 4},
                                {"ticket_num"_L1, request.params.value(u"ticket_num"_s)},
                                {"review_id"_L1, history.first().toObject().value("id"_L1)},
                                {"note"_L1, u"押金已退还"_s}},
                    5);
        announce_(u"Deposit refunded at the gate; the refund is pushed in 5 s"_s);
    }
    return reply;
}

void DemoServer::servePage(const QString &path, const QString &file) {
    QFile page(file);
    if (!page.open(QIODevice::ReadOnly)) {
        announce_(u"skipped %1: cannot read %2"_s.arg(path, file));
        return;
    }
    const QByteArray html = page.readAll();
    server_.route(path, [html](const RecordedRequest &) { return FakeReply::page(html); });
}

void DemoServer::serveImage(const QString &path, const QString &file) {
    QFile image(file);
    if (!image.open(QIODevice::ReadOnly)) {
        announce_(u"skipped %1: cannot read %2"_s.arg(path, file));
        return;
    }
    FakeReply reply;
    reply.body = image.readAll();
    reply.contentType = "image/png";
    server_.route(path, [reply](const RecordedRequest &) { return reply; });
}

FakeReply DemoServer::sendSmsCode(const RecordedRequest &request) {
    const QString account = request.params.value(u"account"_s);
    QString code;
    {
        std::lock_guard lock(mutex_);
        const auto found = accounts_.find(account);
        if (found == accounts_.end() || found->passwordHash != request.params.value(u"password"_s)) {
            return refuse(u"帐号或密码错误"_s);
        }
        code = randomSmsCode();
        found->smsCode = code;
    }
    // The demo's SMS network: the code goes to the person running the server.
    announce_(u"SMS code for %1: %2"_s.arg(account, code));
    return FakeReply::json(orvotest::ok(QJsonObject{{"life"_L1, 60}}));
}

FakeReply DemoServer::signIn(const RecordedRequest &request) {
    const QString account = request.params.value(u"account"_s);
    std::lock_guard lock(mutex_);
    const auto found = accounts_.find(account);
    if (found == accounts_.end() || found->passwordHash != request.params.value(u"password"_s)) {
        return refuse(u"帐号或密码错误"_s);
    }
    if (found->smsCode.isEmpty() || found->smsCode != request.params.value(u"smscode"_s)) {
        return refuse(u"验证码错误"_s);
    }
    found->smsCode.clear();

    const QString sid = randomHex(16);
    sessions_.insert(sid, account);
    QJsonObject userInfo = found->userInfo;
    userInfo.insert("session_token"_L1, randomHex(16));
    userInfo.insert("skey"_L1, randomHex(16));
    userInfo.insert("last_login_time"_L1, QString::number(QDateTime::currentSecsSinceEpoch()));
    const QJsonObject data{{"sid"_L1, sid},
                           {"device"_L1, "1"_L1},
                           {"client_version"_L1, "1.0.0"_L1},
                           {"client_download"_L1, ""_L1},
                           {"client_upremark"_L1, ""_L1},
                           {"user_info"_L1, userInfo}};
    return FakeReply::json(orvotest::ok(data));
}

FakeReply DemoServer::signOut(const RecordedRequest &request) {
    std::lock_guard lock(mutex_);
    // A session the server no longer knows (the demo server restarted since the sign-in) has ended.
    if (!sessions_.remove(request.form.value(u"sid"_s))) {
        return FakeReply::json(orvotest::failure(1007, u"登录已失效，请重新登录"_s));
    }
    return FakeReply::json(orvotest::ok());
}

FakeReply DemoServer::resetPassword(const RecordedRequest &request) {
    std::lock_guard lock(mutex_);
    const QString account = sessions_.value(request.form.value(u"sid"_s));
    const auto found = accounts_.find(account);
    if (account.isEmpty() || found == accounts_.end()) {
        return FakeReply::json(orvotest::failure(1005, u"登录已失效，请重新登录"_s));
    }
    if (found->passwordHash != request.params.value(u"oldpwd"_s)) return refuse(u"原始密码错误"_s);
    found->passwordHash = request.params.value(u"newpwd"_s);
    found->userInfo.insert("must_chpwd"_L1, "0"_L1);
    return FakeReply::json(orvotest::ok());
}

FakeReply DemoServer::sendGiftCode(const RecordedRequest &request) {
    const QString phone = request.params.value(u"send_phone"_s);
    const QString code = randomSmsCode();
    QJsonObject reply;
    {
        std::lock_guard lock(mutex_);
        giftCodes_.insert(phone, code);
        reply = replies_.value(request.method);
    }
    // The homeowner's SMS goes to the person running the server, who reads the code out to the app's user.
    announce_(u"Gift SMS code for %1: %2"_s.arg(phone, code));
    return FakeReply::json(reply);
}

FakeReply DemoServer::lookUpGifts(const RecordedRequest &request) {
    std::lock_guard lock(mutex_);
    // A scanned gift code comes without an SMS code; a phone number needs the code texted to it, once.
    if (request.params.contains(u"sms_code"_s)) {
        const QString phone = request.params.value(u"gift_code"_s);
        const QString sent = giftCodes_.value(phone);
        if (sent.isEmpty() || sent != request.params.value(u"sms_code"_s)) return refuse(u"验证码错误"_s);
        giftCodes_.remove(phone);
    }
    // A code with a reply file of its own (a code without gifts) answers from it.
    if (const auto byCode = fileAnswers_.constFind(request.method); byCode != fileAnswers_.constEnd())
        return (*byCode)(request);
    return FakeReply::json(replies_.value(request.method));
}
