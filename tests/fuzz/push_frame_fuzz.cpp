// The push channel's two sessions against a scripted server on a virtual clock. Each line of the input is
// one event:
//
//     login <text>  logout  network  background  foreground     what the app does with the push session
//     accept  frame <text>  drop  refuse                         the server: takes the open link, sends a
//                                                                text, loses the link, refuses the next one
//     req <id> <cmd> <data>  cancel <id>  ping                   what the app does with the request session
//     req-accept  req-frame <text>  req-drop  req-refuse         the server on the request session's link
//     wait <seconds>                                             time passes
//
// Every text the server sends is also read on its own: exactly one kind, carrying only that kind's fields,
// and a pushed message's text survives being framed again. Of the sessions it checks: states stay in
// range and each is reported at most once per event, and only where the event can cause it; a pushed
// message reaches the app exactly once and whole, and nothing else does; at most one link is up at a time,
// a lost link is let go, nothing reconnects after the session ended, and a session that should be up
// reconnects within the longest back-off and gives up on an unanswered login in time; every request is
// answered at most once, with the server's text whole, and a lost link answers all that wait.
#include "FuzzApp.h"
#include "platform/foundation/VirtualClock.h"
#include "platform/imclient/IMClient.h"
#include "platform/imclient/IMSession.h"
#include "platform/imclient/PushFrame.h"
#include "platform/imclient/ReqClient.h"
#include "platform/imclient/ReqSession.h"

#include <QCoreApplication>
#include <QPointer>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

void checkFrame(const QString &text) {
    const PushFrame::Inbound in = PushFrame::read(text);
    using Inbound = PushFrame::Inbound;
    switch (in.kind) {
        case Inbound::Unknown:
        case Inbound::SignedInElsewhere:
        case Inbound::SessionEnded:
            require(in.body.isEmpty() && in.loginCode == -1 && !in.requestFailed);
            break;
        case Inbound::LoginAnswer:
            require(in.body.isEmpty() && in.requestId == -1);
            break;
        case Inbound::PushedMessage: {
            require(in.loginCode == -1 && in.requestId == -1);
            // Texts with lone surrogates cannot travel as UTF-8 at all: only the others must come back whole.
            if (QString::fromUtf8(in.body.toUtf8()) == in.body) {
                const Inbound again = PushFrame::read(PushFrame::encode(
                    PushFrame::make(PushFrame::Message, {{QStringLiteral("body"), in.body}})));
                require(again.kind == Inbound::PushedMessage && again.body == in.body);
            }
            break;
        }
        case Inbound::RequestAnswer:
            require(in.requestId >= 0 && in.loginCode == -1);
            break;
        default:
            std::abort();
    }
}

struct Side;

// The server's end of one link, driven by the script.
class FakeLink : public PushLink {
public:
    FakeLink(QObject *parent, Side &side) : PushLink(parent), side_(side) {}

    bool open() override;
    bool isConnected() const override { return accepted && !ended; }
    void send(const QString &text) override {
        require(isConnected());  // the sessions only send on a link that is up
        sent.append(text);
    }
    void ping() override {
        if (isConnected()) ++pings;
    }
    void close() override;
    QString errorString() const override { return QStringLiteral("lost"); }

    bool opened = false, accepted = false, lost = false, ended = false;
    bool loggedIn = false;
    double connectedAt = 0;
    QStringList sent;
    int pings = 0;

private:
    Side &side_;
};

// One session's server side: its links and what the script asked of the next one.
struct Side {
    platform::VirtualClock *clock = nullptr;
    // Whether the app still wants this session up; links may open only while it does.
    bool wanted = false;
    bool refuseNext = false;
    int made = 0;  // links made during the current event
    QPointer<FakeLink> live;
    double lastEndedAt = 0;
    // Links let go during the current event that had waited out the login time without an answer.
    int unansweredEnded = 0;

    PushLink *make(QObject *parent) {
        ++made;
        return new FakeLink(parent, *this);
    }
    // A link that is open and not yet let go by its session.
    FakeLink *up() const { return live && live->opened && !live->ended ? live.data() : nullptr; }
};

bool FakeLink::open() {
    require(!opened && side_.wanted);
    if (std::exchange(side_.refuseNext, false)) return false;
    require(!side_.up());  // one link at a time
    opened = true;
    side_.live = this;
    return true;
}

void FakeLink::close() {
    require(!ended);
    side_.lastEndedAt = side_.clock->now();
    if (accepted && !loggedIn && side_.lastEndedAt - connectedAt >= IMSession::kLoginTimeout)
        ++side_.unansweredEnded;
    ended = true;
    accepted = false;
    deleteLater();
}

// What the push session reported during one event.
struct PushRecorder : IMClientDelegate {
    std::vector<unsigned> states;  // a QList's == hands memcmp a null pointer when empty
    QStringList messages;
    int otherLogins = 0;

    void onNetStat(unsigned state) override { states.push_back(state); }
    void onMessage(const QString &message) override { messages.append(message); }
    void onOtherLogin(const QVariant &) override { ++otherLogins; }
    void clear() {
        states.clear();
        messages.clear();
        otherLogins = 0;
    }
};

struct ReqRecorder : ReqClientDelegate {
    struct Answer {
        unsigned id, code;
        QString data;
    };
    QList<Answer> answers;
    void onResponce(unsigned reqId, unsigned code, const QString &data) override {
        answers.append({reqId, code, data});
    }
};

bool ends(unsigned state) {
    return state == IMClient::LoginRefused || state == IMClient::VersionTooLow ||
           state == IMClient::LoggedOut || state == IMClient::LogoutFailed;
}

void settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The client frames a session may send, and when.
void checkSent(const FakeLink &link, const QString &loginText) {
    if (!link.loggedIn) require(link.sent.size() <= 1);
    for (qsizetype i = 0; i < link.sent.size(); ++i) {
        const QJsonObject frame = PushFrame::decode(link.sent[i]);
        const QString type = PushFrame::type(frame);
        if (i == 0) {
            require(type == PushFrame::Login && frame.value(QStringLiteral("body")).toString() == loginText);
        } else {
            require(type == PushFrame::Background || type == PushFrame::Foreground ||
                    type == PushFrame::Logout);
        }
    }
}

class Script {
public:
    Script() {
        platform::Scheduler::install(&clock_);
        push_.clock = req_.clock = &clock_;
        req_.wanted = true;  // the request session opens whenever it is asked
        session_ = new IMSession([this](QObject *parent) { return push_.make(parent); });
        session_->delegate.store(&pushSeen_);
        requests_ = new ReqSession([this](QObject *parent) { return req_.make(parent); });
        requests_->delegate.store(&reqSeen_);
    }
    ~Script() {
        delete session_;
        delete requests_;
        settle();
        platform::Scheduler::install(nullptr);
    }

    void run(const QString &line) {
        const qsizetype space = line.indexOf(u' ');
        const QString verb = line.left(space < 0 ? line.size() : space);
        const QString rest = space < 0 ? QString() : line.mid(space + 1);
        pushSeen_.clear();
        reqSeen_.answers.clear();
        push_.made = req_.made = 0;
        push_.unansweredEnded = 0;
        immediate_.clear();
        const bool pushed = pushEvent(verb, rest);
        if (!pushed) requestEvent(verb, rest);
        settle();
        checkPush(verb);
        checkRequests();
    }

private:
    bool pushEvent(const QString &verb, const QString &rest) {
        if (verb == u"login") {
            push_.wanted = true;
            loginText_ = rest;
            session_->login(rest);
        } else if (verb == u"logout") {
            push_.wanted = false;
            FakeLink *link = push_.up();
            const bool hadSession = link && link->loggedIn;
            session_->logout();
            require(pushSeen_.states ==
                    std::vector<unsigned>{hadSession ? IMClient::LoggedOut : IMClient::LogoutFailed});
            if (hadSession)
                require(link->sent.last() == PushFrame::encode(PushFrame::make(PushFrame::Logout)));
        } else if (verb == u"network") {
            session_->networkChange();
        } else if (verb == u"background") {
            session_->enterBackground();
        } else if (verb == u"foreground") {
            session_->enterForeground();
        } else if (verb == u"refuse") {
            push_.refuseNext = true;
        } else if (verb == u"accept") {
            FakeLink *link = push_.up();
            if (!link || link->accepted || link->lost) return true;
            link->accepted = true;
            link->connectedAt = clock_.now();
            Q_EMIT link->connected();
            require(link->sent.size() == 1);  // the login, at once
        } else if (verb == u"frame") {
            serverFrame(rest);
        } else if (verb == u"drop") {
            FakeLink *link = push_.up();
            if (!link) return true;
            link->accepted = false;
            link->lost = true;
            Q_EMIT link->closed();
            require(link->ended);  // a lost link is let go at once
            require(pushSeen_.states == std::vector<unsigned>{IMClient::ConnectionLost});
        } else if (verb == u"wait") {
            const double seconds = rest.toDouble();
            clock_.advance(std::isfinite(seconds) ? std::clamp(seconds, 0.0, 600.0) : 0.0);
        } else {
            return false;
        }
        return true;
    }

    void serverFrame(const QString &text) {
        checkFrame(text);
        FakeLink *link = push_.up();
        if (!link || !link->accepted) return;
        Q_EMIT link->received(text);
        const PushFrame::Inbound in = PushFrame::read(text);
        using Inbound = PushFrame::Inbound;
        std::vector<unsigned> states;
        QStringList messages;
        int otherLogins = 0;
        switch (in.kind) {
            case Inbound::LoginAnswer:
                if (in.loginCode == PushFrame::LoginAccepted) {
                    states = {IMClient::LoginOk};
                    link->loggedIn = true;
                } else {
                    states = {in.loginCode == PushFrame::VersionTooLow ? IMClient::VersionTooLow
                                                                       : IMClient::LoginRefused};
                }
                break;
            case Inbound::PushedMessage:
                messages = {in.body};
                break;
            case Inbound::SignedInElsewhere:
                otherLogins = 1;
                push_.wanted = false;
                break;
            case Inbound::SessionEnded:
                states = {IMClient::LoggedOut};
                break;
            default:
                break;
        }
        require(pushSeen_.states == states && pushSeen_.messages == messages &&
                pushSeen_.otherLogins == otherLogins);
    }

    void checkPush(const QString &verb) {
        const std::vector<unsigned> &states = pushSeen_.states;
        int connecting = 0;
        for (unsigned state : states) {
            require(state <= IMClient::LogoutFailed);
            require(std::count(states.begin(), states.end(), state) == 1);
            if (state == IMClient::Connecting) ++connecting;
            // Only for a link that waited out the login time unanswered, and let go of it.
            if (state == IMClient::LoginTimeout) require(verb == u"wait" && push_.unansweredEnded == 1);
            if (state == IMClient::ConnectionLost) require(verb == u"drop");
            if (ends(state)) push_.wanted = false;
        }
        // Each Connecting is one new link.
        require(connecting == push_.made && connecting <= 1);
        if (verb != u"frame") require(pushSeen_.messages.isEmpty() && pushSeen_.otherLogins == 0);
        FakeLink *link = push_.up();
        if (!push_.wanted) {
            require(!link);
            return;
        }
        if (!link) {
            require(clock_.now() - push_.lastEndedAt <= IMSession::kMaxBackoff);
        } else if (link->accepted && !link->loggedIn) {
            require(clock_.now() - link->connectedAt <= IMSession::kLoginTimeout);
        }
        if (link) checkSent(*link, loginText_);
    }

    void requestEvent(const QString &verb, const QString &rest) {
        if (verb == u"req") {
            const QStringList parts = rest.split(u' ');
            bool number = false;
            const int id = parts.value(0).toInt(&number);
            if (!number) return;
            const QString cmd = parts.value(1), data = parts.mid(2).join(u' ');
            if (cmd.isEmpty() || id < 0) {
                immediate_.insert(unsigned(id));
            } else {
                waiting_[id] = data;
            }
            requests_->request(id, cmd, data);
        } else if (verb == u"cancel") {
            const int id = rest.toInt();
            waiting_.erase(id);
            requests_->cancel(id);
        } else if (verb == u"ping") {
            FakeLink *link = req_.up();
            const int before = link ? link->pings : 0;
            const bool wasConnected = link && link->accepted;
            requests_->keepAlive();
            if (wasConnected) require(link->pings == before + 1);
            if (!link) require(req_.made == 1);
        } else if (verb == u"req-refuse") {
            req_.refuseNext = true;
        } else if (verb == u"req-accept") {
            FakeLink *link = req_.up();
            if (!link || link->accepted) return;
            link->accepted = true;
            Q_EMIT link->connected();
        } else if (verb == u"req-frame") {
            checkFrame(rest);
            FakeLink *link = req_.up();
            if (!link || !link->accepted) return;
            Q_EMIT link->received(rest);
            const PushFrame::Inbound in = PushFrame::read(rest);
            if (in.kind != PushFrame::Inbound::RequestAnswer) {
                require(reqSeen_.answers.isEmpty());
                return;
            }
            for (const ReqRecorder::Answer &answer : reqSeen_.answers) {
                require(int(answer.id) == in.requestId);
                require(answer.code == (in.requestFailed ? ReqClient::ParameterError : ReqClient::Delivered));
                if (!in.requestFailed) require(answer.data == in.body);
            }
        } else if (verb == u"req-drop") {
            FakeLink *link = req_.up();
            if (!link) return;
            link->accepted = false;
            link->lost = true;
            Q_EMIT link->closed();
            require(link->ended);
            for (const ReqRecorder::Answer &answer : reqSeen_.answers)
                require(answer.code == ReqClient::ConnectionFailed);
            lostAll_ = true;
        }
    }

    void checkRequests() {
        for (const ReqRecorder::Answer &answer : reqSeen_.answers) {
            require(answer.code <= ReqClient::ConnectionFailed);
            if (immediate_.erase(answer.id)) {
                require(answer.code == ReqClient::ParameterError);
                continue;
            }
            // Answered at most once, and never after a cancel.
            require(waiting_.erase(int(answer.id)) == 1);
        }
        require(immediate_.empty());
        // A lost or refused link leaves nothing waiting.
        if (std::exchange(lostAll_, false) || (req_.made && !req_.up())) require(waiting_.empty());
        FakeLink *link = req_.up();
        if (link && link->accepted) {
            for (const QString &text : link->sent) {
                const QJsonObject frame = PushFrame::decode(text);
                require(PushFrame::type(frame) == PushFrame::Request);
            }
        }
    }

    platform::VirtualClock clock_;
    Side push_, req_;
    PushRecorder pushSeen_;
    ReqRecorder reqSeen_;
    IMSession *session_;
    ReqSession *requests_;
    QString loginText_;
    std::map<int, QString> waiting_;  // asked, not cancelled and not yet answered
    std::set<unsigned> immediate_;    // refused at once
    bool lostAll_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    orvofuzz::ensureApplication();
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    Script script;
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size() && i < 256; ++i) script.run(lines[i]);
    return 0;
}
