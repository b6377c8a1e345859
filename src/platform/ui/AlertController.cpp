/*
 * Builds the alert or sheet in loadView from the actions and text fields added beforehand, lays it
 * out per style on each layout pass, and closes it on a tap. Buttons and separators are made in
 * action order, so buttons_[i] and separators_[i] belong to actions_[i]; both layouts rely on
 * this. A wait taken on appearing is carried into the dismissal and ended by the tapped handler.
 */
#include "platform/ui/AlertController.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/WaitedCall.h"

namespace platform {

namespace {

constexpr double alertWidth = 270;
constexpr double alertRow = 44;
constexpr double sheetRow = 57;
constexpr double sheetMargin = 8;
const QColor separatorColor(0, 0, 0, 38);

// An explicit title colour wins even over the disabled grey; otherwise disabled is grey,
// destructive red and the rest blue.
QColor colorFor(const AlertAction &action) {
    if (action.titleTextColor.isValid()) return action.titleTextColor;
    if (!action.enabled) return QColor(0, 0, 0, 64);
    return action.style == AlertAction::Style::Destructive ? QColor(255, 59, 48) : QColor(0, 122, 255);
}

}  // namespace

AlertController::AlertController(const QString &title, const QString &message, Style style, QObject *parent)
    : ViewController(parent), style_(style), message_(message) {
    setTitle(title);
    setModalPresentationStyle(ModalPresentationStyle::Custom);
}

void AlertController::addAction(const AlertAction &action) {
    actions_.append(action);
}

void AlertController::addTextField(const std::function<void(TextField *)> &configure) {
    if (style_ != Style::Alert) return;
    // The field has no parent yet; loadView adds it to the card, so fields are added before the
    // view loads.
    auto *field = new TextField;
    field->setFont(Font::system(13));
    field->setBackgroundColor(Qt::white);
    field->setBorderColor(QColor(0, 0, 0, 50));
    field->setBorderWidth(0.5);
    field->setCornerRadius(4);
    textFields_.append(field);
    if (configure) configure(field);
}

void AlertController::loadView() {
    auto *root = new View;
    root->setBackgroundColor(QColor(0, 0, 0, 102));
    if (style_ == Style::ActionSheet) {
        // A tap beside the sheet is its cancel action; without one it only closes the sheet.
        root->addTapHandler([this] {
            // Only the first cancel action found runs, through actionTapped, so its closing guard
            // applies.
            for (int i = 0; i < actions_.size(); ++i)
                if (actions_.at(i).style == AlertAction::Style::Cancel) return actionTapped(i);
            if (!closing_) dismissViewController(true);
        });
    }
    card_ = new View(root);
    card_->setBackgroundColor(QColor(250, 250, 250));
    card_->setCornerRadius(13);
    card_->setClipsToBounds(true);
    card_->setUserInteractionEnabled(true);
    card_->addTapHandler([] {});
    const bool alert = style_ == Style::Alert;
    if (!title().isEmpty()) {
        titleLabel_ = new Label(title(), card_);
        titleLabel_->setFont(alert ? Font::boldSystem(17) : Font::boldSystem(13));
        titleLabel_->setTextColor(alert ? Qt::black : QColor(0x8F, 0x8F, 0x8F));
        titleLabel_->setTextAlignment(Qt::AlignCenter);
        titleLabel_->setNumberOfLines(0);
    }
    if (!message_.isEmpty()) {
        messageLabel_ = new Label(message_, card_);
        messageLabel_->setFont(Font::system(13));
        messageLabel_->setTextColor(alert ? Qt::black : QColor(0x8F, 0x8F, 0x8F));
        messageLabel_->setTextAlignment(Qt::AlignCenter);
        messageLabel_->setNumberOfLines(0);
    }
    for (TextField *field : std::as_const(textFields_)) card_->addSubview(field);
    for (int i = 0; i < actions_.size(); ++i) {
        const AlertAction &action = actions_.at(i);
        const bool cancel = action.style == AlertAction::Style::Cancel;
        View *holder = card_;
        // On a sheet, cancel buttons go on a separate card, made once, below the main card; on an
        // alert they stay on the card.
        if (cancel && !alert) {
            if (!cancelCard_) {
                cancelCard_ = new View(root);
                cancelCard_->setBackgroundColor(Qt::white);
                cancelCard_->setCornerRadius(13);
                cancelCard_->setClipsToBounds(true);
            }
            holder = cancelCard_;
        }
        auto *button = new Button(holder);
        button->setTitle(action.title);
        button->setTitleColor(colorFor(action));
        button->titleLabel()->setFont(cancel ? Font::boldSystem(alert ? 17 : 20)
                                             : Font::system(alert ? 17 : 20));
        button->setEnabled(action.enabled);
        connect(button, &Button::touchUpInside, this, [this, i] { actionTapped(i); });
        buttons_.append(button);
        auto *line = new View(holder);
        line->setBackgroundColor(separatorColor);
        separators_.append(line);
    }
    setView(root);
}

void AlertController::viewWillAppear(bool) {
    if (!answerWait_) answerWait_ = WaitedCall::startFromEnding();
}

void AlertController::viewDidDisappear(bool) {
    // After an answer the wait has already been moved into the dismissal, so this reset only drops
    // the wait of an alert that went unanswered.
    answerWait_.reset();
}

void AlertController::viewDidLayoutSubviews() {
    if (style_ == Style::Alert)
        layoutAlert();
    else
        layoutSheet();
}

void AlertController::layoutAlert() {
    // Content starts 20 down and 16 in from each side, 238 wide; each label is followed by 4, each
    // text field takes 8 above plus its 30, then 16 more precede the buttons.
    const double inner = alertWidth - 32;
    double y = 20;
    for (Label *label : {titleLabel_, messageLabel_}) {
        if (!label) continue;
        const double h = label->sizeThatFits(QSizeF(inner, 1e6)).height();
        label->setFrame(QRectF(16, y, inner, h));
        y += h + 4;
    }
    for (TextField *field : std::as_const(textFields_)) {
        y += 8;
        field->setFrame(QRectF(16, y, inner, 30));
        y += 30;
    }
    y += 16;
    // Two actions stand side by side, cancel on the left; more are stacked, cancel last.
    QList<int> order;
    for (int i = 0; i < actions_.size(); ++i)
        if (actions_.at(i).style != AlertAction::Style::Cancel) order.append(i);
    // A cancel goes to the front only when there are exactly two actions: [OK, Cancel] becomes
    // order [1, 0], while [Cancel, A, B] becomes [1, 2, 0].
    for (int i = 0; i < actions_.size(); ++i)
        if (actions_.at(i).style == AlertAction::Style::Cancel)
            order.insert(actions_.size() == 2 ? 0 : order.size(), i);
    const bool sideBySide = order.size() == 2;
    for (int n = 0; n < order.size(); ++n) {
        const int i = order.at(n);
        const QRectF row = sideBySide ? QRectF(n * alertWidth / 2, y, alertWidth / 2, alertRow)
                                      : QRectF(0, y + n * alertRow, alertWidth, alertRow);
        buttons_.at(i)->setFrame(row);
        // Side by side, the right button's separator is a vertical hairline on its left edge;
        // every other row gets a hairline along its top.
        separators_.at(i)->setFrame(sideBySide && n == 1 ? QRectF(row.left(), row.top(), 0.5, alertRow)
                                                         : QRectF(row.left(), row.top(), row.width(), 0.5));
    }
    // The left button's hairline is widened to the whole card, so one line runs above both
    // buttons.
    if (sideBySide) separators_.at(order.at(0))->setFrame(QRectF(0, y, alertWidth, 0.5));
    // Example: a title 21 high gives y = 61, and two buttons make the card 105 high, centred in
    // the view.
    const double height = y + (sideBySide ? alertRow : order.size() * alertRow);
    const QRectF area = view()->bounds();
    card_->setFrame(
        QRectF(area.center().x() - alertWidth / 2, area.center().y() - height / 2, alertWidth, height));
}

void AlertController::layoutSheet() {
    const QRectF area = view()->bounds();
    const double width = area.width() - 2 * sheetMargin;
    double bottom = area.bottom() - std::max(sheetMargin, view()->safeAreaInsets().bottom());
    if (cancelCard_) {
        // Example on a 375 by 667 view with no inset: width 359, bottom 659, cancel card from 602
        // to 659, and the main card then ends at 594.
        cancelCard_->setFrame(QRectF(sheetMargin, bottom - sheetRow, width, sheetRow));
        bottom -= sheetRow + sheetMargin;
    }
    double y = 0;
    if (titleLabel_ || messageLabel_) {
        // Labels start 14 down and sit 2 apart, with 12 more below the last; without either label
        // the first row starts at 0.
        y = 14;
        for (Label *label : {titleLabel_, messageLabel_}) {
            if (!label) continue;
            const double h = label->sizeThatFits(QSizeF(width - 32, 1e6)).height();
            label->setFrame(QRectF(16, y, width - 32, h));
            y += h + 2;
        }
        y += 12;
    }
    for (int i = 0; i < actions_.size(); ++i) {
        if (actions_.at(i).style == AlertAction::Style::Cancel) {
            buttons_.at(i)->setFrame(QRectF(0, 0, width, sheetRow));
            separators_.at(i)->hide();
            continue;
        }
        buttons_.at(i)->setFrame(QRectF(0, y, width, sheetRow));
        separators_.at(i)->setFrame(QRectF(0, y, width, 0.5));
        // The hairline is hidden on the top row, where nothing sits above it.
        separators_.at(i)->setVisible(y > 0);
        y += sheetRow;
    }
    card_->setFrame(QRectF(sheetMargin, bottom - y, width, y));
    // A sheet with only cancel actions and no text has an empty main card, which is hidden.
    card_->setHidden(y <= 0);
}

void AlertController::actionTapped(int index) {
    if (closing_ || index < 0 || index >= actions_.size() || !actions_.at(index).enabled) return;
    closing_ = true;
    // The handler runs as the end of the wait the alert kept: a call it starts keeps the wait on.
    dismissViewController(true, [handler = actions_.at(index).handler, wait = std::move(answerWait_)] {
        if (wait)
            wait->end(handler);
        else if (handler)
            handler();
    });
}

}  // namespace platform
