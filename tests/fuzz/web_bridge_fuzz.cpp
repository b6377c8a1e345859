// The web screen's bridge and its handlers, against a stand-in web engine and a small HTTP server in this
// process. Each line of the input is one event:
//
//     page <address>      the address of the document that makes the next calls
//     call <message>      the page calls over the bridge, e.g. {"id":1,"name":"hlFetchSession"}
//     reply <bytes>       what the server answers page requests with from now on
//     settle              the server answers what is open
//     scan <text>         every scanner a page opened reads this text
//     open <address>      the page follows a link; window <address>: it asks for a new window
//     close               the person leaves the web screen
//
// Every address also meets the origin rule on its own: only https pages of the organiser's own hosts pass.
// Every answer is a JSON object naming its call's id, at most one per call, carrying a value exactly when
// the handler gave one; each handler answers only what it may: back and the date picker what the page
// sent, at once; the session the signed-in sid, the scanner the scanned text and a page request the
// server's reply, each only to organiser pages; unknown calls never. The screen dials only plain numbers
// and loads only web addresses, and once it has gone nothing answers.
#include "FuzzApp.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVInterface.h"
#include "ReplyServer.h"
#include "account/GeneralProperty.h"
#include "account/OVUser.h"
#include "platform/foundation/VirtualClock.h"
#include "platform/net/Session.h"
#include "platform/system/URLOpener.h"
#include "platform/ui/NavigationController.h"
#include "platform/web/WebBridgeCall.h"
#include "platform/web/WebBridgeEndpoint.h"
#include "platform/web/WebEngine.h"
#include "platform/web/WebView.h"
#include "uikit/HLScannerFactory.h"
#include "uikit/HLWebViewController.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>

using platform::WebBridgeCall;

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

const QString kSid = QStringLiteral("sid-fuzz");

// What the page sees of a call's answer text.
void checkAnswerText(const QJsonValue &id, const QJsonValue &answer) {
    const QJsonObject reply =
        QJsonDocument::fromJson(WebBridgeCall::answerText(id, answer).toUtf8()).object();
    require(reply.value(QStringLiteral("id")) == id);
    require(reply.contains(QStringLiteral("value")) == !answer.isUndefined());
}

bool sameOrigin(const QUrl &page, const QString &root) {
    const QUrl own(root);
    return page.host().compare(own.host(), Qt::CaseInsensitive) == 0 && page.port(443) == own.port(443);
}

void checkOrigin(const QUrl &page) {
    if (!HLWebViewController::isOrganiserPage(page)) return;
    const OVInterface &addresses = OVInterface::sharedInterface();
    require(page.isValid() && page.scheme() == u"https" && !page.host().isEmpty());
    require(sameOrigin(page, addresses.siteRoot) || sameOrigin(page, addresses.commonDomain()));
}

class FakePage : public platform::WebViewEngine {
public:
    void load(const QUrl &url) override { loads.append(url); }
    void reload() override {}
    void stop() override {}
    QUrl url() const override { return loads.isEmpty() ? QUrl() : loads.last(); }
    QString title() const override { return {}; }
    QWebEnginePage *page() const override { return nullptr; }
    void setGeometry(const QRect &) override {}

    QList<QUrl> loads;
};

class FakeEngine : public platform::WebEngine {
public:
    platform::WebViewEngine *createView(platform::WebView *) override {
        page = new FakePage;  // the web view deletes it
        return page;
    }
    void attachBridge(platform::WebView *, QObject *endpoint) override {
        this->endpoint = qobject_cast<platform::WebBridgeEndpoint *>(endpoint);
    }

    QPointer<FakePage> page;
    QPointer<platform::WebBridgeEndpoint> endpoint;
};

FakeEngine engine;
std::vector<HLScannerFactory::FinishBlock> scanners;

// Each input has a server of its own, so that a request an earlier input cancelled on its way cannot
// land in this one's count.
orvofuzz::ReplyServer *currentServer = nullptr;

orvofuzz::ReplyServer &server() {
    return *currentServer;
}

void setUpOnce() {
    orvofuzz::useTemporaryHome();
    platform::WebEngine::install(&engine);
    orvoUser()->sid = kSid;
    HLScannerFactory::setFactory([](const QString &, HLScannerFactory::FinishBlock finish) {
        scanners.push_back(std::move(finish));
        return new platform::ViewController;
    });
}

// The value a page request may be answered with: the reply as text, none when it is not UTF-8 (a
// leading byte-order mark may go), or empty for a failed request.
bool fitsReply(const QJsonObject &answer, const QByteArray &reply) {
    if (!answer.contains(QStringLiteral("value"))) return QString::fromUtf8(reply).toUtf8() != reply;
    const QJsonValue value = answer.value(QStringLiteral("value"));
    if (!value.isString()) return false;
    const QByteArray text = value.toString().toUtf8();
    return text.isEmpty() || text == reply || "\xEF\xBB\xBF" + text == reply;
}

class Script {
public:
    Script() {
        currentServer = &server_;
        orvofuzz::pointApiAt(server_);
        platform::Scheduler::install(&clock_);
        scanners.clear();
        navigation_ = new platform::NavigationController(new platform::ViewController);
        web_ = new HLWebViewController;
        web_->setUrl(pageText_);
        navigation_->pushViewController(web_, false);
        web_->view();
        endpoint_ = engine.endpoint;
        require(endpoint_ && engine.page);
        loadsSeen_ = engine.page->loads.size();
        QObject::connect(endpoint_, &platform::WebBridgeEndpoint::answered, endpoint_,
                         [this](const QString &token, const QString &text) { answered(token, text); });
    }
    ~Script() {
        settle();
        delete navigation_;
        scanners.clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::Scheduler::install(nullptr);
    }

    void run(const QByteArray &line) {
        const qsizetype space = line.indexOf(' ');
        const QByteArray verb = line.left(space < 0 ? line.size() : space);
        const QByteArray raw = space < 0 ? QByteArray() : line.mid(space + 1);
        const QString rest = QString::fromUtf8(raw);
        if (verb == "page") {
            pageText_ = rest;
            page_ = QUrl(rest);
            checkOrigin(page_);
        } else if (verb == "call") {
            call(rest);
        } else if (verb == "reply") {
            server().reply = raw;
        } else if (verb == "settle") {
            settle();
        } else if (verb == "scan") {
            scan(rest);
        } else if (verb == "open" || verb == "window") {
            navigate(QUrl(rest), verb == "open");
        } else if (verb == "close") {
            navigation_->popToRootViewController(false);
            turn();
            require(!web_ && !endpoint_);
        }
        checkLoads();
    }

private:
    enum class Expect { Never, Now, OnScan, OnReply };
    struct Call {
        QJsonValue id;
        Expect expect = Expect::Never;
        QJsonValue value;  // for Now
        int answers = 0;
    };

    void call(const QString &message) {
        const std::optional<WebBridgeCall> read = WebBridgeCall::read(message);
        if (read) {
            require(read->id.isDouble() && std::isfinite(read->id.toDouble()));
            checkAnswerText(read->id, QJsonValue(QJsonValue::Undefined));
            checkAnswerText(read->id, read->payload);
        }
        if (!endpoint_) return;
        const QString token = QString::number(++calls_);
        Call &expected = calls_by_token_[token];
        const bool organiser = HLWebViewController::isOrganiserPage(page_);
        const std::size_t scannersBefore = scanners.size();
        if (read) {
            expected.id = read->id;
            const QString &name = read->name;
            if (name == u"hlWebJSMethodOfNavBack" || name == u"jsMethod_date_time_Picker") {
                expected.expect = Expect::Now;
                expected.value = read->payload;
            } else if (name == u"hlFetchSession" && organiser) {
                expected.expect = Expect::Now;
                expected.value = kSid;
            } else if (name == u"hlScanner" && organiser) {
                expected.expect = Expect::OnScan;
            } else if (name == u"hlSendRequest" && organiser) {
                expected.expect = Expect::OnReply;
                ++requests_;
            }
        }
        endpoint_->post(token, pageText_, message);
        if (expected.expect == Expect::Now) require(expected.answers == 1);
        // A scanner opens only for an organiser page, and one per call.
        require(scanners.size() - scannersBefore <= (expected.expect == Expect::OnScan ? 1u : 0u));
        turn();
    }

    void answered(const QString &token, const QString &text) {
        const auto found = calls_by_token_.find(token);
        require(found != calls_by_token_.end());
        Call &call = found->second;
        require(++call.answers == 1);
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
        require(error.error == QJsonParseError::NoError && document.isObject());
        const QJsonObject answer = document.object();
        require(answer.value(QStringLiteral("id")) == call.id);
        require(answer.size() == (answer.contains(QStringLiteral("value")) ? 2 : 1));
        switch (call.expect) {
            case Expect::Never:
                std::abort();
            case Expect::Now:
                require(answer.value(QStringLiteral("value")) == call.value);
                break;
            case Expect::OnScan:
                require(scanning_ && answer.value(QStringLiteral("value")) == QJsonValue(scanned_));
                break;
            case Expect::OnReply:
                require(settling_ && fitsReply(answer, server().reply));
                break;
        }
    }

    void scan(const QString &text) {
        scanning_ = true;
        scanned_ = text;
        // A scanner may hand over more than one text; the page hears the first.
        for (const HLScannerFactory::FinishBlock &finish : std::vector(scanners)) finish(text);
        scanning_ = false;
        turn();
    }

    // Until every page request has had its answer from the server.
    void settle() {
        settling_ = true;
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            // A request counts as running until its runner is deleted, which no event loop here does.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (platform::net::Session::runningCount() == 0) break;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            require(waited.elapsed() < 20000);  // a request that never ends
        }
        turn();
        settling_ = false;
        // Each page request of an organiser page reached the server at most once (closing the screen
        // may cancel it on its way); no other did.
        require(server().answered <= requests_);
        if (!endpoint_) return;
        for (const auto &[token, call] : calls_by_token_)
            if (call.expect == Expect::OnReply) require(call.answers == 1);
    }

    void navigate(const QUrl &address, bool link) {
        if (!web_) return;
        platform::system::clearOpenedURLs();
        platform::WebNavigationAction action;
        action.url = address;
        action.type = platform::WebNavigationAction::Type::LinkActivated;
        action.hasTargetFrame = link;
        const platform::WebNavigationPolicy policy =
            web_->webViewDecidePolicyForNavigationAction(web_->webView(), action);
        if (policy == platform::WebNavigationPolicy::Allow && !link)
            web_->webViewCreateWebViewForNavigationAction(web_->webView(), action);
        turn();
        const QStringList opened = platform::system::openedURLs();
        if (address.scheme() != u"tel") {
            require(policy == platform::WebNavigationPolicy::Allow && opened.isEmpty());
            return;
        }
        // What follows "tel:", its escapes undone, is dialled exactly when it is a plain number.
        const QString number =
            QUrl::fromPercentEncoding(address.toString(QUrl::RemoveScheme | QUrl::FullyEncoded).toLatin1())
                .trimmed();
        static const QRegularExpression plain(QStringLiteral("^\\+?[0-9]{1,32}$"));
        const bool diallable = number.size() <= 32 && plain.match(number).hasMatch();
        require(policy == platform::WebNavigationPolicy::Cancel &&
                opened == (diallable ? QStringList{QStringLiteral("telprompt://") + number} : QStringList()));
    }

    // What the page loads after the first address: web addresses only.
    void checkLoads() {
        if (!engine.page) return;
        const QList<QUrl> &loads = engine.page->loads;
        for (; loadsSeen_ < loads.size(); ++loadsSeen_) {
            const QString scheme = loads[loadsSeen_].scheme().toLower();
            require(scheme == u"http" || scheme == u"https");
        }
    }

    // Posted work, animations and deferred deletes run.
    void turn() {
        QCoreApplication::sendPostedEvents();
        clock_.advance(1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    orvofuzz::ReplyServer server_;
    platform::VirtualClock clock_;
    QPointer<platform::NavigationController> navigation_;
    QPointer<HLWebViewController> web_;
    QPointer<platform::WebBridgeEndpoint> endpoint_;
    // The address as the document reports it, and as read.
    QString pageText_ = QStringLiteral("https://erp.harlo.example/web/fair.html");
    QUrl page_{pageText_};
    qsizetype loadsSeen_ = 0;
    int calls_ = 0;
    int requests_ = 0;
    std::map<QString, Call> calls_by_token_;
    bool scanning_ = false, settling_ = false;
    QString scanned_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    orvofuzz::ensureApplication<QApplication>();
    static const bool ready = (setUpOnce(), true);
    (void)ready;
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    Script script;
    const QList<QByteArray> lines = input.split('\n');
    for (qsizetype i = 0; i < lines.size() && i < 64; ++i) script.run(lines[i]);
    return 0;
}
