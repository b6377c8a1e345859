/*
 * Builds an alert card or a bottom action sheet from a caller's view, optional title and message
 * labels, and one button with one separator per action. The factories set the style and content.
 * loadView creates the dimmed root, the card and the rows once. viewDidLayoutSubviews positions
 * them on each layout from the stored custom size and the current bounds. buttons_ and separators_
 * are appended in action order, so index i in either list matches actions_ at i. Tapping a row or
 * the background sets closing_, so only the first dismissal runs.
 */
#include "platform/ui/CustomAlertController.h"

#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace platform {

namespace {

constexpr double alertRow = 48;
constexpr double sheetRow = 55;
constexpr double sheetGap = 8;
const QColor separatorColor(0xE5, 0xE5, 0xE5);

// An explicit title colour wins over everything, even when the action is disabled. Otherwise a
// disabled action gets grey, and an enabled one the destructive or the default colour.
QColor colorFor(const AlertAction &action) {
    if (action.titleTextColor.isValid()) return action.titleTextColor;
    if (!action.enabled) return QColor(0xB8, 0xB8, 0xB8);
    return action.style == AlertAction::Style::Destructive ? QColor(0xFF, 0x43, 0x43)
                                                           : QColor(0x1C, 0x19, 0x19);
}

}  // namespace

CustomAlertController::CustomAlertController(Style style, Animation animation)
    : style_(style), animation_(animation) {
    setModalPresentationStyle(ModalPresentationStyle::Custom);
    // A sheet spans the full width unless the distance is set later; an alert keeps the default of
    // 70.
    if (style == Style::ActionSheet) minDistance_ = 0;
}

CustomAlertController *CustomAlertController::alertWithCustomView(View *view, Animation animation) {
    auto *alert = new CustomAlertController(Style::Alert, animation);
    alert->custom_ = view;
    return alert;
}

CustomAlertController *CustomAlertController::alertWithHeaderView(View *header, Animation animation) {
    auto *alert = new CustomAlertController(Style::Alert, animation);
    alert->custom_ = header;
    alert->customIsHeader_ = true;
    return alert;
}

CustomAlertController *CustomAlertController::actionSheet(const QString &title, const QString &message,
                                                          Animation animation) {
    auto *sheet = new CustomAlertController(Style::ActionSheet, animation);
    sheet->sheetTitle_ = title;
    sheet->sheetMessage_ = message;
    return sheet;
}

CustomAlertController::~CustomAlertController() {
    // A custom view of an alert never shown has no parent to release it.
    if (custom_ && !custom_->parentWidget()) delete custom_.data();
}

// Buttons and separators are created from this list in loadView, so actions must be added before
// the view loads.
void CustomAlertController::addAction(const AlertAction &action) {
    actions_.append(action);
}

void CustomAlertController::loadView() {
    auto *root = new View;
    root->setBackgroundColor(QColor(0, 0, 0, 102));
    root->addTapHandler([this] { backgroundTapped(); });
    card_ = new View(root);
    card_->addTapHandler([] {});
    // A custom view that is the whole alert draws its own body, so the card stays transparent,
    // square and unclipped. Headers and sheets get a white, rounded, clipping card.
    const bool wholeBody = style_ == Style::Alert && !customIsHeader_;
    card_->setBackgroundColor(wholeBody ? QColor(Qt::transparent) : QColor(Qt::white));
    card_->setCornerRadius(wholeBody ? 0 : cornerRadius_);
    card_->setClipsToBounds(!wholeBody);
    if (custom_) {
        // Layouts cut the view to the screen; its own size stays the one to start from.
        customSize_ = custom_->frame().size();
        card_->addSubview(custom_);
    }
    if (style_ == Style::ActionSheet) {
        // Title first, then message, each skipped when empty, so sheetLabels_ holds zero, one or
        // two labels in that order.
        for (const QString &text : {sheetTitle_, sheetMessage_}) {
            if (text.isEmpty()) continue;
            auto *label = new Label(text, card_);
            sheetLabels_.append(label);
            label->setFont(Font::system(13));
            label->setTextColor(QColor(0x8C, 0x8C, 0x8C));
            label->setTextAlignment(Qt::AlignCenter);
            label->setNumberOfLines(0);
        }
    }
    for (int i = 0; i < actions_.size(); ++i) {
        const AlertAction &action = actions_.at(i);
        auto *button = new Button(card_);
        button->setTitle(action.title);
        button->setTitleColor(colorFor(action));
        button->titleLabel()->setFont(Font::system(17));
        button->setBackgroundColor(Qt::white);
        button->setEnabled(action.enabled);
        // The index is captured rather than the action, so actionTapped checks it against actions_
        // when the tap happens.
        connect(button, &Button::touchUpInside, this, [this, i] { actionTapped(i); });
        buttons_.append(button);
        // Every action gets a separator, cancel rows and the first row included; layout hides the
        // ones that must not show.
        auto *line = new View(card_);
        line->setBackgroundColor(separatorColor);
        separators_.append(line);
    }
    setView(root);
}

void CustomAlertController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // Without animation the card simply appears. With Default, only the root fades in; with
    // Shrink, the card also settles from 1.1 scale and zero alpha.
    if (!animated) return;
    if (animation_ == Animation::Shrink) {
        card_->setScale(1.1);
        card_->setAlpha(0);
    }
    view()->setAlpha(0);
    animate(this, appearDuration, [this] {
        card_->setScale(1);
        card_->setAlpha(1);
        view()->setAlpha(1);
    });
}

void CustomAlertController::viewDidLayoutSubviews() {
    const QRectF area = view()->bounds();
    if (style_ == Style::Alert) {
        // Clamped at zero so a screen narrower than twice the margin gives no negative width.
        const double maxWidth = std::max(0.0, area.width() - 2 * minDistance_);
        // Without a custom view the card is as wide as allowed, and its rows start at y 0.
        QSizeF size = custom_ ? customSize_ : QSizeF(maxWidth, 0);
        size.setWidth(std::min(size.width(), maxWidth));
        if (custom_) custom_->setFrame(QRectF(QPointF(0, 0), size));
        double y = size.height();
        // Each row is 48 points tall, with a 0.5-point separator laid along its top edge.
        for (int i = 0; i < buttons_.size(); ++i, y += alertRow) {
            buttons_.at(i)->setFrame(QRectF(0, y, size.width(), alertRow));
            separators_.at(i)->setFrame(QRectF(0, y, size.width(), 0.5));
        }
        const double maxHeight = std::max(0.0, area.height() - 2 * minDistance_);
        // The card may exceed the margins only as far as the custom view needs. Example: bounds
        // 600 tall and distance 70 give maxHeight 460. A 300-point view plus four rows gives y
        // 492, so the card is 460 tall.
        const double height = std::min(y, std::max(maxHeight, size.height()));
        card_->setFrame(QRectF(area.center().x() - size.width() / 2,
                               area.center().y() + centerYOffset_ - height / 2, size.width(), height));
        return;
    }
    const double width = area.width() - 2 * minDistance_;
    double y = 0;
    if (!sheetLabels_.isEmpty()) {
        // Labels sit 14 points from the top, inset 16 on each side, with 4 between and 10 after
        // the last. Example: one 36-point label puts the first row at y 64.
        y = 14;
        for (Label *label : std::as_const(sheetLabels_)) {
            const double h = label->sizeThatFits(QSizeF(width - 32, 1e6)).height();
            label->setFrame(QRectF(16, y, width - 32, h));
            y += h + 4;
        }
        y += 10;
    }
    for (int i = 0; i < actions_.size(); ++i) {
        // Two passes put non-cancel rows first, in the order added. Cancel rows follow, each after
        // an 8-point gap, whatever order they were added in.
        if (actions_.at(i).style == AlertAction::Style::Cancel) continue;
        separators_.at(i)->setFrame(QRectF(0, y, width, 0.5));
        // Only a row at y 0 hides its separator, which is the first row when there are no labels.
        separators_.at(i)->setVisible(y > 0);
        buttons_.at(i)->setFrame(QRectF(0, y, width, sheetRow));
        y += sheetRow;
    }
    for (int i = 0; i < actions_.size(); ++i) {
        if (actions_.at(i).style != AlertAction::Style::Cancel) continue;
        y += sheetGap;
        // Cancel rows show no separator; the gap above them sets them apart.
        separators_.at(i)->hide();
        buttons_.at(i)->setFrame(QRectF(0, y, width, sheetRow));
        y += sheetRow;
    }
    // The card reaches below the screen by its corner radius, so only its top corners show.
    y += view()->safeAreaInsets().bottom();
    // Set again on every layout, so the sheet's grey background replaces the white one given in
    // loadView.
    card_->setCornerRadius(cornerRadius_);
    card_->setBackgroundColor(QColor(0xF6, 0xF6, 0xF6));
    // Example: two rows, no labels and a 34-point bottom inset give y 144. The card's top is then
    // 144 above the bottom, and it is 150 tall with radius 6.
    card_->setFrame(QRectF(minDistance_, area.bottom() - y, width, y + cornerRadius_));
}

void CustomAlertController::actionTapped(int index) {
    // Taps are ignored once closing, for an index outside the actions, and for disabled actions.
    if (closing_ || index < 0 || index >= actions_.size() || !actions_.at(index).enabled) return;
    closing_ = true;
    dismissViewController(true, actions_.at(index).handler);
}

void CustomAlertController::backgroundTapped() {
    // Background taps dismiss only when enabled and not already closing, and they run no action
    // handler.
    if (!backgroundTapDismisses_ || closing_) return;
    closing_ = true;
    dismissViewController(true);
}

}  // namespace platform
