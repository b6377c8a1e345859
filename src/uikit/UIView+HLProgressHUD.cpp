#include "uikit/UIView+HLProgressHUD.h"

#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "uikit/PodBundleHelp.h"
#include "uikit/UIColor+HLHexString.h"
#include "uikit/UIView+OVProgressHUD.h"

// The product's notice with a completion (UIView+OVProgressHUD.h) shares the notice code here.

namespace {

using platform::ProgressHUD;

platform::Image picture(const QString &name) {
    return bundleKey(QStringLiteral("HLProgressHUD"), name);
}

void hideAfter(ProgressHUD *hud, double duration) {
    if (duration > 0) hud->hideAnimated(true, duration);
}

void showMark(ProgressHUD *hud, const QString &name, const QString &text, std::function<void()> completion,
              double duration) {
    hud->setSquare(false);
    hud->setMargin(8);
    hud->setMinSize(QSizeF(110, 110));
    hud->setMode(ProgressHUD::Mode::CustomView);
    hud->setCustomView(new platform::ImageView(picture(name)));
    hud->detailsLabel()->setText(text);
    hud->completionBlock = std::move(completion);
    hideAfter(hud, duration);
}

// A waiting message's HUD: a notice leaves it up, what ends its request finds it under a notice shown
// above it, and it hides by itself once the calls of its turn have ended.
bool isWaiting(const ProgressHUD *hud) {
    return hud->isWaiting();
}

// The HUD the next display takes over: a waiting message before any notice above it, so that what
// ends a request ends its own wait; otherwise the most recent HUD.
ProgressHUD *currentHUD(platform::View *view) {
    const QList<ProgressHUD *> shown = ProgressHUD::HUDsForView(view);
    for (ProgressHUD *hud : shown)
        if (isWaiting(hud)) return hud;
    return shown.value(0);
}

// The messages a notice replaces: every HUD of the view but a waiting one, whose request is still out.
QList<ProgressHUD *> replaceableHUDs(platform::View *view) {
    QList<ProgressHUD *> replaceable = ProgressHUD::HUDsForView(view);
    replaceable.removeIf(isWaiting);
    return replaceable;
}

ProgressHUD *addHUD(platform::View *view) {
    ProgressHUD *hud = ProgressHUD::showHUDAddedTo(view, true);
    hud->setBezelStyle(ProgressHUD::BezelStyle::SolidColor);
    hud->setBezelColor(colorWithHexString(QStringLiteral("#000000"), 0.6));
    hud->detailsLabel()->setFont(platform::Font::system(14));
    hud->detailsLabel()->setNumberOfLines(0);
    hud->setContentColor(Qt::white);
    return hud;
}

}  // namespace

namespace {

// The view's current HUD emptied of its texts and custom view, or a new one.
ProgressHUD *emptiedHUD(platform::View *view) {
    ProgressHUD *hud = currentHUD(view);
    if (!hud) return addHUD(view);
    hud->label()->setText(QString());
    hud->detailsLabel()->setText(QString());
    hud->setCustomView(nullptr);
    return hud;
}

}  // namespace

ProgressHUD *buildHUDIfNeed(platform::View *view) {
    ProgressHUD *hud = emptiedHUD(view);
    // Whatever shows next on it is a result, unless it is another wait.
    hud->setWaiting(false);
    return hud;
}

ProgressHUD *hl_showActivity(platform::View *view) {
    return hl_showActivityMessage(view, QString());
}

namespace {

// A waiting message holds the screen until its request ends, whatever HUD it takes over: a toast's
// pass-through, timed hide and completion would let taps in or drop the message mid-request. A wait
// shown again on its own HUD still waits for the calls it waited for.
ProgressHUD *buildWaitingHUD(platform::View *view) {
    ProgressHUD *hud = emptiedHUD(view);
    hud->cancelTimedHide();
    hud->completionBlock = {};
    hud->setUserInteractionEnabled(true);
    hud->setWaiting(true);
    return hud;
}

}  // namespace

ProgressHUD *hl_showActivityMessage(platform::View *view, const QString &text) {
    ProgressHUD *hud = buildWaitingHUD(view);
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

// A notice replaces the view's other messages at once, but shows above a waiting message on a HUD of
// its own: the wait keeps the screen until its request ends.
void showNotice(platform::View *view, const QString &text, double duration, int lines,
                std::function<void()> completion) {
    for (ProgressHUD *old : replaceableHUDs(view)) old->hideAnimated(false);
    ProgressHUD *hud = addHUD(view);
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

ProgressHUD *hl_showMessageCustomView(platform::View *view, const QString &text, platform::View *customView,
                                      double duration, std::function<void()> completion) {
    ProgressHUD *hud = buildHUDIfNeed(view);
    hud->setMode(ProgressHUD::Mode::CustomView);
    hud->setCustomView(customView);
    hud->detailsLabel()->setText(text);
    hud->completionBlock = std::move(completion);
    hideAfter(hud, duration);
    return hud;
}

namespace {

constexpr int loadingFrames = 17;
constexpr double loadingFramesPerSecond = 20;

// The loading picture turning above a one-line text no wider than maxWidth.
platform::View *loadingView(const QString &text, double maxWidth) {
    auto *container = new platform::View;
    auto *turning =
        new platform::ImageView(picture(QStringLiteral("icon_pod_loading_progress_1")), container);
    std::vector<platform::Image> frames;
    for (int n = 1; n <= loadingFrames; ++n)
        frames.push_back(picture(QStringLiteral("icon_pod_loading_progress_%1").arg(n)));
    turning->setAnimationImages(frames);
    turning->setAnimationDuration(loadingFrames / loadingFramesPerSecond);
    turning->startAnimating();

    auto *label = new platform::Label(text, container);
    label->setFont(platform::Font::system(13));
    label->setTextColor(Qt::white);
    const QSizeF natural = label->intrinsicContentSize();
    const QSizeF textSize(std::min(natural.width(), std::max(0.0, maxWidth)), natural.height());

    const platform::Anchors box = container->anchors();
    platform::ConstraintMaker::make(turning).size(QSizeF(42, 42)).centerX(box.centerX).top(box.top, 18);
    platform::ConstraintMaker::make(label)
        .size(textSize)
        .centerX(box.centerX)
        .top(turning->anchors().bottom, 8);
    // The box hugs its content: as wide as the wider of picture and text, 10 points below the text.
    container->setFrame(QRectF(0, 0, std::max(42.0, textSize.width()), 18 + 42 + 8 + textSize.height() + 10));
    return container;
}

QString meetingPicture(unsigned type) {
    if (type == 0) return QStringLiteral("icon_pod_meeting_hud_remind_error");
    if (type == 2) return QStringLiteral("icon_pod_meeting_hud_cancelsilence_error");
    return QStringLiteral("icon_pod_meeting_hud_remind_white_error");
}

}  // namespace

ProgressHUD *hl_showPMBMessage(platform::View *view, const QString &text) {
    ProgressHUD *hud = buildWaitingHUD(view);
    hud->setMode(ProgressHUD::Mode::CustomView);
    hud->setSquare(true);
    hud->setMargin(8);
    hud->setMinSize(QSizeF(110, 110));
    hud->setCustomView(loadingView(text, hud->bounds().width() - 4 * hud->margin()));
    return hud;
}

ProgressHUD *hl_showMeetingErrorActivityMessage(platform::View *view, const QString &text, double duration,
                                                unsigned type) {
    // Never reused: an earlier message leaves at once, without its fade and without its completion; a
    // waiting message stays beneath until its request ends.
    for (ProgressHUD *old : replaceableHUDs(view)) old->removeFromSuperview();
    ProgressHUD *hud = ProgressHUD::showHUDAddedTo(view, true);
    hud->setUserInteractionEnabled(false);
    hud->setBezelStyle(ProgressHUD::BezelStyle::SolidColor);
    hud->setBezelColor(QColor::fromRgbF(0, 0, 0, 0.3));
    const QFont font = platform::Font::system(12);
    hud->detailsLabel()->setFont(font);
    hud->detailsLabel()->setNumberOfLines(0);
    hud->setContentColor(Qt::white);
    hud->setMargin(10);
    hud->setMode(ProgressHUD::Mode::Text);

    platform::AttributedString message =
        platform::AttributedString::withAttachment({picture(meetingPicture(type)), QSizeF(14, 14), -3});
    platform::TextAttributes textFont;
    textFont.font = font;
    message.append(platform::AttributedString(QStringLiteral(" ") + text, textFont));
    hud->detailsLabel()->setAttributedText(message);
    hideAfter(hud, duration);
    return hud;
}

bool hl_hideHUD(platform::View *view) {
    ProgressHUD *hud = currentHUD(view);
    if (hud) hud->hideAnimated(true);
    return hud != nullptr;
}
