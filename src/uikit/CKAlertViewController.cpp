/*
 * Builds a centred alert card and lays it out by hand. viewDidLoad makes the shadow view, the
 * clipped content view, one tagged button per action and the tagged separator lines.
 * viewDidLayoutSubviews then sizes the labels to the text width, stacks or rows the buttons below
 * them, and fits the card's height to its content. The first layout plays the entrance animation.
 * A tapped button runs its action's handler once, fades the card and dismisses it.
 */
#include "uikit/CKAlertViewController.h"

#include "platform/ui/Animation.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "uikit/CKHighLightButton.h"

namespace {

const QColor textColor(94, 96, 102);
// Button i has tag 10 + i and separator j has tag 1000 + j, so layout finds them again with
// viewWithTag.
constexpr int buttonTagBase = 10;
constexpr int separatorTagBase = 1000;

}  // namespace

CKAlertViewController::CKAlertViewController() {
    setModalPresentationStyle(platform::ModalPresentationStyle::Custom);
}

CKAlertViewController *CKAlertViewController::alertControllerWithTitle(const QString &title,
                                                                       const QString &message) {
    auto *alert = new CKAlertViewController;
    alert->setTitle(title);
    alert->setMessage(message);
    return alert;
}

void CKAlertViewController::addAction(const std::shared_ptr<CKAlertAction> &action) {
    // A null action is ignored and gets no button.
    if (action) mutableActions.append(action);
}

void CKAlertViewController::setTitle(const QString &title) {
    platform::ViewController::setTitle(title);
    // The label is updated only once it exists; before that, viewDidLoad sets the text.
    if (titleLabel_) titleLabel_->setText(title);
}

void CKAlertViewController::setMessage(const QString &message) {
    message_ = message;
    if (messageLabel_) messageLabel_->setText(message);
}

void CKAlertViewController::setMessageAlignment(Qt::Alignment alignment) {
    messageAlignment_ = alignment;
    if (messageLabel_) messageLabel_->setTextAlignment(alignment);
}

platform::Label *CKAlertViewController::titleLabel() {
    if (!titleLabel_) {
        titleLabel_ = new platform::Label(contentView);
        titleLabel_->setFont(platform::Font::system(20));
        titleLabel_->setTextAlignment(Qt::AlignHCenter);
        titleLabel_->setNumberOfLines(0);
        titleLabel_->setTextColor(textColor);
    }
    return titleLabel_;
}

platform::Label *CKAlertViewController::messageLabel() {
    if (!messageLabel_) {
        messageLabel_ = new platform::Label(contentView);
        messageLabel_->setFont(platform::Font::system(15));
        messageLabel_->setTextAlignment(messageAlignment_);
        messageLabel_->setNumberOfLines(0);
        messageLabel_->setTextColor(textColor);
    }
    return messageLabel_;
}

bool CKAlertViewController::hasNoText() const {
    return title().isEmpty() && message_.isEmpty();
}

// One line above a row of up to two buttons, or one above each stacked button. Without a title or
// message, the topmost line is dropped. For example, three actions with text give 3, three without
// text give 2, and two without text give 0.
int CKAlertViewController::separatorCount() const {
    const int actions = int(mutableActions.size());
    if (actions == 0) return 0;
    return (actions <= 2 ? 1 : actions) - (hasNoText() ? 1 : 0);
}

void CKAlertViewController::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    // The height of 175 is a starting value that viewDidLayoutSubviews replaces with the real
    // content height.
    shadowView = new platform::View(QRectF(0, 0, contentViewWidth, 175), view());
    platform::View::Shadow shadow;
    shadow.color = QColor(0, 0, 0, 64);
    shadow.radius = 20;
    shadow.opacity = 1;
    shadow.offset = QPointF(0, 10);
    shadowView->setShadow(shadow);

    contentView = new platform::View(shadowView->bounds(), shadowView);
    contentView->setBackgroundColor(QColor(250, 251, 252));
    contentView->setCornerRadius(13);
    contentView->setClipsToBounds(true);

    for (int i = 0; i < mutableActions.size(); ++i) {
        auto *button = new CKHighLightButton(contentView);
        button->setTag(buttonTagBase + i);
        button->setTitle(mutableActions.at(i)->title());
        button->titleLabel()->setFont(platform::Font::system(14));
        button->setTitleColor(textColor);
        button->highlightedColor = QColor::fromRgbF(0.97f, 0.97f, 0.97f);
        // The index is captured, so the tap reaches didClickButton with the same tag the button
        // was given.
        connect(button, &platform::Button::touchUpInside, this,
                [this, i] { didClickButton(buttonTagBase + i); });
    }
    for (int j = 0; j < separatorCount(); ++j) {
        auto *line = new platform::View(contentView);
        line->setTag(separatorTagBase + j);
        line->setBackgroundColor(QColor::fromRgbF(0.94f, 0.94f, 0.94f));
    }
    // Both labels are created here even when their text is empty; layout frames only those with
    // text.
    titleLabel()->setText(title());
    messageLabel()->setText(message_);
}

// The buttons start 15 below the lower of the shown labels, or at 0 when there is no text.
double CKAlertViewController::firstButtonY() const {
    double y = 0;
    if (!title().isEmpty()) y = titleLabel_->frame().bottom();
    if (!message_.isEmpty()) y = messageLabel_->frame().bottom();
    return y > 0 ? y + 15 : y;
}

void CKAlertViewController::viewDidLayoutSubviews() {
    platform::ViewController::viewDidLayoutSubviews();
    view()->setBackgroundColor(Qt::transparent);
    const double textWidth = contentViewWidth - 2 * marginSide_;
    auto fitted = [textWidth](platform::Label *label) {
        return label->sizeThatFits(QSizeF(textWidth, 1e6)).height();
    };
    if (!title().isEmpty())
        titleLabel_->setFrame(QRectF(marginSide_, marginTop_, textWidth, fitted(titleLabel_)));
    if (!message_.isEmpty()) {
        // The message sits 20 below the title, or at the top margin when there is no title.
        const double y = title().isEmpty() ? marginTop_ : titleLabel_->frame().bottom() + 20;
        messageLabel_->setFrame(QRectF(marginSide_, y, textWidth, fitted(messageLabel_)));
    }
    const double y0 = firstButtonY();
    const int n = int(mutableActions.size());
    for (int i = 0; i < n; ++i) {
        auto *button = contentView->viewWithTag(buttonTagBase + i);
        // One or two buttons share a row: with two, each is 142.5 wide. Three or more stack at
        // full width, one button height apart.
        if (n <= 2) {
            const double width = contentViewWidth / n;
            button->setFrame(QRectF(i * width, y0, width, buttonHeight));
        } else {
            button->setFrame(QRectF(0, y0 + buttonHeight * i, contentViewWidth, buttonHeight));
        }
    }
    const int separators = separatorCount();
    const int skip = hasNoText() ? 1 : 0;
    for (int j = 0; j < separators; ++j) {
        // With no text, separator j sits above button j + 1, so the top button has no line. A lone
        // separator is inset by the side margins; several run full width.
        const double y = contentView->viewWithTag(buttonTagBase + j + skip)->frame().y();
        auto *line = contentView->viewWithTag(separatorTagBase + j);
        line->setFrame(separators == 1 ? QRectF(marginSide_, y, textWidth, 0.5)
                                       : QRectF(0, y, contentViewWidth, 0.5));
    }
    // The card height is the text block plus one row, or plus n rows when stacked. For example,
    // three buttons give y0 + 135.
    const double buttons = n == 0 ? 0 : (n <= 2 ? buttonHeight : buttonHeight * n);
    const QRectF shadowFrame = shadowView->frame();
    shadowView->setFrame(QRectF(shadowFrame.x(), shadowFrame.y(), shadowFrame.width(), y0 + buttons));
    shadowView->setCenter(view()->bounds().center());
    contentView->setFrame(shadowView->bounds());
    // Layout may run many times, but only the first one animates the entrance.
    if (firstDisplay) showAppearAnimation();
}

void CKAlertViewController::showAppearAnimation() {
    firstDisplay = false;
    shadowView->setAlpha(0);
    shadowView->setScale(1.1);
    platform::animate(this, appearDuration, [this] {
        shadowView->setScale(1);
        shadowView->setAlpha(1);
    });
}

// The tag is turned back into an action index, and out-of-range tags are ignored.
void CKAlertViewController::didClickButton(int tag) {
    const int index = tag - buttonTagBase;
    // A second tap while the card fades would run a handler twice.
    if (disappearing_ || index < 0 || index >= mutableActions.size()) return;
    disappearing_ = true;
    const std::shared_ptr<CKAlertAction> action = mutableActions.at(index);
    // The handler runs before the fade starts, and the dismissal waits until the fade ends, with
    // no animation of its own.
    if (action->actionHandler) action->actionHandler(action.get());
    platform::animate(
        this, disappearDuration, [this] { contentView->setAlpha(0); },
        [this](bool) { dismissViewController(false); });
}
