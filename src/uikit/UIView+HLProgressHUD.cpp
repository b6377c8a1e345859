#include "uikit/UIView+HLProgressHUD.h"

#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "uikit/PodBundleHelp.h"
#include "uikit/UIColor+HLHexString.h"
#include "uikit/UIView+OVProgressHUD.h"

// The product's notice with a completion (UIView+OVProgressHUD.h) shares the notice code here.

namespace {

using platform::ProgressHUD;

void hideAfter(ProgressHUD *hud, double duration) {
    if (duration > 0) hud->hideAnimated(true, duration);
}

void showMark(ProgressHUD *hud, const QString &picture, const QString &text, std::function<void()> completion,
              double duration) {
    hud->setSquare(false);
    hud->setMargin(8);
    hud->setMinSize(QSizeF(110, 110));
    hud->setMode(ProgressHUD::Mode::CustomView);
    hud->setCustomView(new platform::ImageView(bundleKey(QStringLiteral("HLProgressHUD"), picture)));
    hud->detailsLabel()->setText(text);
    hud->completionBlock = std::move(completion);
    hideAfter(hud, duration);
}

}  // namespace

ProgressHUD *buildHUDIfNeed(platform::View *view) {
    if (ProgressHUD *hud = ProgressHUD::HUDForView(view)) {
        hud->label()->setText(QString());
        hud->detailsLabel()->setText(QString());
        hud->setCustomView(nullptr);
        return hud;
    }
    ProgressHUD *hud = ProgressHUD::showHUDAddedTo(view, true);
    hud->setBezelStyle(ProgressHUD::BezelStyle::SolidColor);
    hud->setBezelColor(colorWithHexString(QStringLiteral("#000000"), 0.6));
    hud->detailsLabel()->setFont(platform::Font::system(14));
    hud->detailsLabel()->setNumberOfLines(0);
    hud->setContentColor(Qt::white);
    return hud;
}

ProgressHUD *hl_showActivity(platform::View *view) {
    return hl_showActivityMessage(view, QString());
}

ProgressHUD *hl_showActivityMessage(platform::View *view, const QString &text) {
    ProgressHUD *hud = buildHUDIfNeed(view);
    hud->setMode(ProgressHUD::Mode::Indeterminate);
    hud->detailsLabel()->setText(text);
    return hud;
}

void hl_showMessage(platform::View *view, const QString &text, double duration,
                    std::function<void()> completion) {
    ProgressHUD *hud = buildHUDIfNeed(view);
    hud->setSquare(false);
    hud->setMargin(16);
    hud->setMinSize(QSizeF(0, 0));
    hud->setUserInteractionEnabled(false);
    hud->setMode(ProgressHUD::Mode::Text);
    platform::TextAttributes paragraph;
    paragraph.lineSpacing = 4;
    paragraph.alignment = Qt::AlignHCenter;
    hud->detailsLabel()->setAttributedText(platform::AttributedString(text, paragraph));
    hud->completionBlock = std::move(completion);
    hideAfter(hud, duration);
}

void hl_showSuccess(platform::View *view, const QString &text, double duration,
                    std::function<void()> completion) {
    // Touch handling stays as it is: on a new HUD the success mark blocks the screen until it goes.
    showMark(buildHUDIfNeed(view), QStringLiteral("icon_pod_hud_success"), text, std::move(completion),
             duration);
}

void hl_showError(platform::View *view, const QString &text, double duration,
                  std::function<void()> completion) {
    if (text.size() >= 8) {
        hl_showMessage(view, text, 3.0, std::move(completion));
        return;
    }
    ProgressHUD *hud = buildHUDIfNeed(view);
    hud->setUserInteractionEnabled(false);
    showMark(hud, QStringLiteral("icon_pod_hud_failed"), text, std::move(completion), duration);
}

namespace {

void showNotice(platform::View *view, const QString &text, double duration, int lines,
                std::function<void()> completion) {
    ProgressHUD::hideHUDForView(view, false);
    ProgressHUD *hud = buildHUDIfNeed(view);
    hud->setMode(ProgressHUD::Mode::Text);
    hud->setUserInteractionEnabled(false);
    hud->label()->setNumberOfLines(lines);
    hud->label()->setText(text);
    hud->completionBlock = std::move(completion);
    hideAfter(hud, duration);
}

}  // namespace

void hl_showMessageWithGestureEnable(platform::View *view, const QString &text, double duration) {
    showNotice(view, text, duration, 1, {});
}

void hl_showMessageWithGestureEnable(platform::View *view, const QString &text, double duration,
                                     std::function<void()> completion) {
    showNotice(view, text, duration, 0, std::move(completion));
}

bool hl_hideHUD(platform::View *view) {
    return ProgressHUD::hideHUDForView(view, true);
}
