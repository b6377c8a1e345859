#pragma once

#include "support/FakeOrganiserServer.h"
#include "support/TestCertificates.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

// The organiser's server for the local demo: the demo accounts sign in with a password and an SMS code
// that is "sent" by printing it, and every other call is answered from the reply files of the data folder
// (replies/<method name>.json, or a file chosen by the request's parameters: see loadReplies()).
class DemoServer {
public:
    // Where the SMS codes and other notices go (stdout in the program).
    using Announce = std::function<void(const QString &line)>;
    // Sends a push message to the signed-in app after a delay in seconds (the demo's push channel).
    using Push = std::function<void(const QString &message, double delaySeconds)>;

    DemoServer(const QString &dataFolder, const orvotest::TestCertificates::Identity &identity, quint16 port,
               Announce announce);

    bool isListening() const { return server_.isListening(); }
    QString apiBase() const { return server_.apiBase(); }
    QString siteRoot() const { return server_.siteRoot(); }
    int replyCount() const { return replyCount_; }
    int accountCount() const;
    // Without a pusher the payment calls push nothing.
    void setPush(Push push);

private:
    struct Account {
        QString passwordHash;  // what the app sends: MD5 of the password, lower-case hex
        QJsonObject userInfo;
        QString smsCode;  // the last code sent; used once
    };

    void loadAccounts(const QString &path);
    // A reply file chosen by parameter values: it answers when every named parameter has its value; a
    // file marked "once" answers only the first such request.
    struct ReplyVariant {
        QList<std::pair<QString, QString>> conditions;
        QJsonObject reply;
        std::shared_ptr<std::atomic_bool> spent;  // set for a file marked "once"
    };

    void loadReplies(const QString &folder);
    void answerByParameters(const QString &method, const std::optional<QJsonObject> &plain,
                            const QList<ReplyVariant> &variants);
    void servePage(const QString &path, const QString &file);
    // A PNG picture at the path (the ticket-type marks of the homeowner lists).
    void serveImage(const QString &path, const QString &file);
    orvotest::FakeReply sendSmsCode(const orvotest::RecordedRequest &request);
    orvotest::FakeReply signIn(const orvotest::RecordedRequest &request);
    orvotest::FakeReply signOut(const orvotest::RecordedRequest &request);
    orvotest::FakeReply resetPassword(const orvotest::RecordedRequest &request);
    orvotest::FakeReply sendGiftCode(const orvotest::RecordedRequest &request);
    orvotest::FakeReply lookUpGifts(const orvotest::RecordedRequest &request);
    orvotest::FakeReply issuePaymentCode(const orvotest::RecordedRequest &request);
    orvotest::FakeReply refreshDepositCode(const orvotest::RecordedRequest &request);
    orvotest::FakeReply orderPayState(const orvotest::RecordedRequest &request);
    orvotest::FakeReply reviewTicket(const orvotest::RecordedRequest &request);
    void pushContent(const QJsonObject &content, double delaySeconds);

    Announce announce_;
    int replyCount_ = 0;
    mutable std::mutex mutex_;  // handlers run on the server's threads
    QHash<QString, Account> accounts_;
    QHash<QString, QString> sessions_;     // sid -> account
    QHash<QString, QString> giftCodes_;    // phone -> the last gift SMS code sent; used once
    QHash<QString, QJsonObject> replies_;  // method -> the reply file's content
    QHash<QString, int> payStatePolls_;    // order id -> polls that asked for it
    int paymentCodes_ = 0;                 // sale codes issued
    qint64 lastSaleScheduledAt_ = 0;       // when a sale was last pushed for a code, in seconds
    int pushes_ = 0;
    Push push_;
    orvotest::FakeOrganiserServer server_;
    // method -> how its reply files answer (files chosen by parameters)
    QHash<QString, orvotest::FakeOrganiserServer::Handler> fileAnswers_;
};
