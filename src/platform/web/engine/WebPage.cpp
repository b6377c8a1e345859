/*
 * Sits between the engine and a WebView's navigation delegate. Each navigation is first put to the
 * delegate, then allowed only for schemes the engine shows itself. Any other address is refused
 * and, for a main frame, reported later as CannotShowUrl. New-window requests become delegate
 * calls instead of pages. Load results become navigationFinished or navigationFailed with a
 * WebError, and refusedUrl_ links a refusal to the failure the engine reports for it afterwards.
 * Certificate errors are refused unless the chain matches a test authority.
 */
#include "platform/web/engine/WebPage.h"

#include "platform/foundation/Logger.h"
#include "platform/net/TrustStore.h"
#include "platform/web/WebCertificatePolicy.h"
#include "platform/web/WebView.h"
#include "platform/web/engine/WebProfile.h"

#include <QWebEngineCertificateError>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineSettings>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

// The engine's own error numbers.
constexpr int kEngineAborted = -3;
// These three codes map to CannotShowUrl in errorFor, unless the load was already counted as a
// cancel.
constexpr int kEngineInvalidUrl = -300;
constexpr int kEngineDisallowedScheme = -301;
constexpr int kEngineUnknownScheme = -302;

// Any navigation type not listed, a typed address for one, becomes Other.
WebNavigationAction::Type actionType(QWebEnginePage::NavigationType type) {
    switch (type) {
        case QWebEnginePage::NavigationTypeLinkClicked:
            return WebNavigationAction::Type::LinkActivated;
        case QWebEnginePage::NavigationTypeFormSubmitted:
            return WebNavigationAction::Type::FormSubmitted;
        case QWebEnginePage::NavigationTypeBackForward:
            return WebNavigationAction::Type::BackForward;
        case QWebEnginePage::NavigationTypeReload:
            return WebNavigationAction::Type::Reload;
        default:
            return WebNavigationAction::Type::Other;
    }
}

// Schemes the engine shows itself; any other address is one the web view cannot show.
bool isShownByWebEngine(const QUrl &url) {
    // The scheme is lower-cased first, so "HTTPS" passes as well.
    static const QStringList schemes = {u"http"_s, u"https"_s, u"data"_s, u"about"_s, u"blob"_s};
    return schemes.contains(url.scheme().toLower());
}

}  // namespace

WebPage::WebPage(WebView *webView) : QWebEnginePage(WebProfile::shared(), webView), webView_(webView) {
    // Every address reaches acceptNavigationRequest, whatever its scheme and however it was started, so
    // that no page can hand an address to the desktop behind the delegate's back.
    settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::AllowAllUnknownUrlSchemes);
    connect(this, &QWebEnginePage::newWindowRequested, this, &WebPage::onNewWindowRequested);
    connect(this, &QWebEnginePage::loadingChanged, this, &WebPage::onLoadingChanged);
    connect(this, &QWebEnginePage::certificateError, this, &WebPage::onCertificateError);
}

bool WebPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) {
    // The delegate has the first say; a Cancel is recorded so the engine's later failure report
    // becomes Cancelled, not an error.
    const WebNavigationAction action{url, actionType(type), true, isMainFrame};
    WebNavigationDelegate *delegate = webView_->navigationDelegate();
    if (delegate &&
        delegate->webViewDecidePolicyForNavigationAction(webView_, action) == WebNavigationPolicy::Cancel) {
        refusedUrl_ = url;
        return false;
    }
    // Accepted only when the delegate did not cancel and the scheme is one the engine shows.
    if (isShownByWebEngine(url)) return true;
    refusedUrl_ = url;
    // A refused sub-frame address stays silent; only the main frame reports it.
    if (isMainFrame) {
        // Reported after the engine's call returns, so the delegate may load something else at once.
        const WebError error{WebError::kFrameworkDomain, WebError::CannotShowUrl,
                             u"The address cannot be shown: "_s + url.scheme()};
        QMetaObject::invokeMethod(
            this, [this, error] { Q_EMIT navigationFailed(error); }, Qt::QueuedConnection);
    }
    return false;
}

void WebPage::onNewWindowRequested(QWebEngineNewWindowRequest &request) {
    // The request is left unanswered, so the engine makes no second page.
    const WebNavigationAction action{request.requestedUrl(), WebNavigationAction::Type::LinkActivated, false,
                                     false};
    // With no delegate the request goes nowhere. With one, a Cancel stops it, and otherwise the
    // delegate is asked to make the new view.
    WebNavigationDelegate *delegate = webView_->navigationDelegate();
    if (!delegate) return;
    if (delegate->webViewDecidePolicyForNavigationAction(webView_, action) == WebNavigationPolicy::Cancel)
        return;
    delegate->webViewCreateWebViewForNavigationAction(webView_, action);
}

void WebPage::onLoadingChanged(const QWebEngineLoadingInfo &info) {
    // A started load reports nothing. A stopped load and a failed load both become
    // navigationFailed through errorFor.
    switch (info.status()) {
        case QWebEngineLoadingInfo::LoadSucceededStatus:
            Q_EMIT navigationFinished();
            break;
        case QWebEngineLoadingInfo::LoadStoppedStatus:
        case QWebEngineLoadingInfo::LoadFailedStatus:
            Q_EMIT navigationFailed(errorFor(info));
            break;
        case QWebEngineLoadingInfo::LoadStartedStatus:
            break;
    }
}

// Cancel cases are checked first. A mailto address refused above sets refusedUrl_, so the engine's
// failure for it is Cancelled, not CannotShowUrl.
WebError WebPage::errorFor(const QWebEngineLoadingInfo &info) const {
    const int code = info.errorCode();
    if (info.status() == QWebEngineLoadingInfo::LoadStoppedStatus || code == kEngineAborted ||
        info.url() == refusedUrl_) {
        return {WebError::kNetworkDomain, WebError::Cancelled, info.errorString()};
    }
    if (code == kEngineInvalidUrl || code == kEngineDisallowedScheme || code == kEngineUnknownScheme) {
        return {WebError::kFrameworkDomain, WebError::CannotShowUrl, info.errorString()};
    }
    if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain) {
        // In this domain the code is the HTTP status, 404 for example.
        return {WebError::kHttpStatusDomain, code, info.errorString()};
    }
    return {WebError::kNetworkDomain, code, info.errorString()};
}

void WebPage::onCertificateError(const QWebEngineCertificateError &error) {
    // Copied, since accepting or rejecting needs a non-const error.
    QWebEngineCertificateError answer = error;
    // Only an unknown-authority error is forgiven, and only when the chain matches the test
    // authorities for that host. Every other error type is refused.
    const bool forgiven =
        error.type() == QWebEngineCertificateError::CertificateAuthorityInvalid &&
        isForgivenCertificateChain(error.certificateChain(), error.url().host(), net::testAuthorities());
    if (forgiven) {
        answer.acceptCertificate();
    } else {
        // The engine's own lines may be quieted (see WebProfile), so every refusal is logged here.
        log::error("web page certificate refused: host {} error {}", log::safe(error.url().host()),
                   int(error.type()));
        answer.rejectCertificate();
    }
}

}  // namespace platform
