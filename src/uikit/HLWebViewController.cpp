#include "uikit/HLWebViewController.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+WebPage.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVInterface.h"
#include "account/GeneralProperty.h"
#include "platform/foundation/Guard.h"
#include "platform/foundation/Scheduler.h"
#include "platform/system/PhoneCall.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressView.h"
#include "platform/web/WebView.h"
#include "uikit/HLScannerFactory.h"
#include "uikit/UIColor+Theme.h"
#include "uikit/UIView+VQPlaceholderView.h"
#include "uikit/UIViewController+HLOnTop.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

using namespace Qt::StringLiterals;
using platform::WebBridge;

// resources/web.qrc is built into a static library: its initialiser links only when named.
static void initWebResources() {
    static const bool done = [] {
        Q_INIT_RESOURCE(web);
        return true;
    }();
    Q_UNUSED(done);
}

namespace {

bool sameOrigin(const QUrl &a, const QUrl &b) {
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(443) == b.port(443);
}

// The page's value as the parameters of one call: a JSON text holding an object; anything else gives none.
QVariantMap requestParameters(const QJsonValue &body) {
    const QByteArray bytes = body.isString() ? body.toString().toUtf8() : QByteArray();
    return QJsonDocument::fromJson(bytes).object().toVariantMap();
}

// The reply as text; no value when it is not UTF-8.
QJsonValue replyText(const QByteArray &reply) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(reply);
    if (decoder.hasError()) return QJsonValue::Undefined;
    return text;
}

}  // namespace

HLWebViewController::HLWebViewController(QObject *parent) : platform::ViewController(parent) {}

HLWebViewController::~HLWebViewController() {
    // The view outlives this part of the screen by a moment: nothing it does may reach the screen now.
    if (webView_) {
        webView_->disconnect(this);
        webView_->setNavigationDelegate(nullptr);
    }
    // Made on first use but never placed in the screen's view: nothing else owns them.
    if (webView_ && !webView_->parent()) delete webView_;
    if (topProgressView_ && !topProgressView_->parent()) delete topProgressView_;
}

platform::WebView *HLWebViewController::webView() {
    if (!webView_) {
        webView_ = new platform::WebView();
        webView_->setNavigationDelegate(this);
    }
    return webView_;
}

platform::ProgressView *HLWebViewController::topProgressView() {
    if (!topProgressView_) {
        topProgressView_ = new platform::ProgressView();
        topProgressView_->setProgressTintColor(textYellowColor());
        topProgressView_->setTrackTintColor(Qt::transparent);
    }
    return topProgressView_;
}

void HLWebViewController::viewDidLoad() {
    configNavigationItem();
    createUI();
    addObserver();
    jsBridge = new WebBridge(webView());
    registerJavascriptMethod();
    request = QUrl(url_);
    webView()->load(request);
    topProgressView()->setProgress(0.1, true);
}

void HLWebViewController::configNavigationItem() {
    initWebResources();
    auto *backButton = new platform::Button();
    backButton->setFrame(QRectF(0, 0, 40, 44));
    backButton->setImage(platform::Image::named(u"OV_Navbar_back_normal"_s), platform::Button::Normal);
    backButton->setImage(platform::Image::named(u"OV_Navbar_back_high"_s), platform::Button::Highlighted);
    connect(backButton, &platform::Button::touchUpInside, this, &HLWebViewController::navGoBack);
    navigationItem()->setLeftBarButtonItem(new platform::BarButtonItem(backButton));
}

void HLWebViewController::createUI() {
    view()->addSubview(webView());
    platform::ConstraintMaker::make(webView()).edges(view()->anchors());
    view()->addSubview(topProgressView());
    platform::ConstraintMaker::make(topProgressView())
        .top(view()->anchors().top)
        .left(view()->anchors().left)
        .right(view()->anchors().right)
        .height(1);
}

void HLWebViewController::addObserver() {
    connect(webView(), &platform::WebView::estimatedProgressChanged, this,
            &HLWebViewController::observeEstimatedProgress);
    connect(webView(), &platform::WebView::titleChanged, this, &HLWebViewController::observeTitle);
}

void HLWebViewController::observeEstimatedProgress(double progress) {
    if (progress <= 0.1) return;
    if (progress < 1) {
        topProgressView()->setProgress(progress, true);
        return;
    }
    platform::dispatch::after(0.1, this, [this] { topProgressView()->setProgress(0, false); });
}

void HLWebViewController::observeTitle(const QString &title) {
    // A load that shows no page of its own (a failure, a page still without a title) keeps the title.
    if (title.isEmpty()) return;
    setTitle(title);
}

void HLWebViewController::navGoBack() {
    platform::NavigationController *stack = navigationController();
    ViewController *presenter = presentingViewController();
    if (presenter && stack && stack->viewControllers().size() == 1) {
        presenter->dismissViewController(true);
    } else if (stack) {
        stack->popViewController(true);
    }
}

void HLWebViewController::closeForPage() {
    platform::NavigationController *stack = navigationController();
    if (!stack) return;
    QList<ViewController *> screens = stack->viewControllers();
    const qsizetype index = screens.indexOf(this);
    if (index < 1) return;
    // What the page opened over this screen (its scanner, and what that opened) goes with it.
    const ViewController *above = screens.value(index + 1);
    if (!above || above == pageScreen_) {
        stack->popToViewController(screens.at(index - 1), true);
        return;
    }
    // A screen the page did not open stays where it is, and stays in view.
    screens.removeAt(index);
    stack->setViewControllers(screens, false);
}

bool HLWebViewController::isOrganiserPage(const QUrl &documentUrl) {
    // An address that does not read keeps its scheme and host but names no port, which would pass for
    // the default one.
    if (!documentUrl.isValid() || documentUrl.scheme() != u"https"_s) return false;
    const OVInterface &addresses = OVInterface::sharedInterface();
    return sameOrigin(documentUrl, QUrl(addresses.siteRoot)) ||
           sameOrigin(documentUrl, QUrl(addresses.commonDomain()));
}

void HLWebViewController::registerJavascriptMethod() {
    const QPointer<HLWebViewController> weakSelf(this);

    jsBridge->registerHandler(u"hlWebJSMethodOfNavBack"_s, [weakSelf](const WebBridge::Message &message,
                                                                      const WebBridge::Responder &respond) {
        // The page has its answer before its screen leaves: a screen that has left answers nothing.
        respond(message.body);
        if (weakSelf) weakSelf->closeForPage();
    });

    jsBridge->registerHandler(u"hlFetchSession"_s, [weakSelf](const WebBridge::Message &message,
                                                              const WebBridge::Responder &respond) {
        if (!isOrganiserPage(message.documentUrl)) return;
        if (!weakSelf) {
            respond(QJsonValue::Undefined);
            return;
        }
        respond(orvoUser()->sid);
    });

    jsBridge->registerHandler(
        u"hlScanner"_s,
        platform::guard(this, [this](const WebBridge::Message &message, const WebBridge::Responder &respond) {
            if (!isOrganiserPage(message.documentUrl) || !navigationController()) return;
            platform::ViewController *scanner =
                HLScannerFactory::makeScanner(u"扫码"_s, [respond](const QString &text) { respond(text); });
            // The page asks when it likes: the scanner opens only over this screen.
            if (scanner && hl_pushIfOnTop(this, scanner)) pageScreen_ = scanner;
        }));

    // Holds nothing: a call the page posted reaches the server even when the page goes back in the same
    // turn; the bridge drops only the answer to a page that has gone.
    jsBridge->registerHandler(u"hlSendRequest"_s, [](const WebBridge::Message &message,
                                                     const WebBridge::Responder &respond) {
        if (!isOrganiserPage(message.documentUrl)) return;
        // The reply goes to the page as it came.
        OVBaseReq::webReqForPageWithParamer(requestParameters(message.body),
                                            [respond](bool success, const QByteArray &reply) {
                                                respond(success ? replyText(reply) : QJsonValue(QString()));
                                            });
    });

    jsBridge->registerHandler(u"jsMethod_date_time_Picker"_s,
                              [](const WebBridge::Message &message, const WebBridge::Responder &respond) {
                                  respond(message.body);
                              });
}

platform::WebNavigationPolicy HLWebViewController::webViewDecidePolicyForNavigationAction(
    platform::WebView *webView, const platform::WebNavigationAction &action) {
    request = action.url;
    if (action.url.scheme() == u"tel"_s) {
        // The page may be anyone's (a scanned code opens foreign pages): what follows "tel:", its escapes
        // undone, reaches the dialler only when it is a plain number. (Qt writes no whole address fully
        // decoded: it warns and leaves "%2B" for "+".)
        const QString number = QUrl::fromPercentEncoding(
            action.url.toString(QUrl::RemoveScheme | QUrl::FullyEncoded).toLatin1());
        platform::dispatch::mainQueue(
            [number] { platform::system::dial(number, platform::system::DialPrompt::Ask); });
        return platform::WebNavigationPolicy::Cancel;
    }
    if (!action.hasTargetFrame && isWebAddress(action.url)) webView->load(action.url);
    return platform::WebNavigationPolicy::Allow;
}

void HLWebViewController::webViewCreateWebViewForNavigationAction(
    platform::WebView *webView, const platform::WebNavigationAction &action) {
    if ((!action.hasTargetFrame || !action.targetsMainFrame) && isWebAddress(action.url))
        webView->load(action.url);
}

bool HLWebViewController::isWebAddress(const QUrl &url) {
    // A new window's address is the page's choice: a data: or file: one would show what the page made up
    // or read the device's files under this screen.
    const QString scheme = url.scheme().toLower();
    return scheme == u"http"_s || scheme == u"https"_s;
}

void HLWebViewController::webViewDidFailNavigation(platform::WebView *, const platform::WebError &error) {
    showFailPlaceholderWithError(error);
}

void HLWebViewController::showFailPlaceholderWithError(const platform::WebError &error) {
    if (error.code == platform::WebError::Cancelled) return;
    if (error.domain == QLatin1String(platform::WebError::kFrameworkDomain) &&
        error.code == platform::WebError::CannotShowUrl) {
        return;
    }
    topProgressView()->setProgress(0, false);
    vq_showPlaceholderViewWithType(view(), 1, platform::guard(this, [this] {
                                       vq_removePlaceholderView(view());
                                       webView()->load(request);
                                       topProgressView()->setProgress(0.1, true);
                                   }));
}
