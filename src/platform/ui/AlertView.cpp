#include "platform/ui/AlertView.h"

#include "platform/ui/AlertController.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/Window.h"

namespace platform {

AlertView::AlertView(const QString &title, const QString &message, const QString &cancelButtonTitle,
                     const QStringList &otherButtonTitles, QObject *parent)
    : QObject(parent), title_(title), message_(message), cancelTitle_(cancelButtonTitle) {
    if (!cancelButtonTitle.isEmpty()) titles_.append(cancelButtonTitle);
    titles_ += otherButtonTitles;
    controller_ = new AlertController(title, message, AlertController::Style::Alert, this);
    for (int i = 0; i < titles_.size(); ++i) {
        const bool cancel = i == cancelButtonIndex();
        controller_->addAction(
            {titles_.at(i), cancel ? AlertAction::Style::Cancel : AlertAction::Style::Default, [this, i] {
                 if (!visible_) return;
                 // Answered: what the answer opens is not held back by the question.
                 overlay::closed(this);
                 buttonClicked(i);
                 Q_EMIT clickedButtonAtIndex(i);
                 close();
             }});
    }
}

AlertView::~AlertView() = default;

void AlertView::show() {
    Window *window = Window::keyWindow();
    if (visible_ || !window) return;
    visible_ = true;
    // Shown, the window keeps the alert alive until it closes.
    setParent(window);
    // A question of the screen on show, which goes with it; nothing of that screen stays over it.
    ViewController *screen = overlay::topScreen(window);
    overlay::cover(window->rootViewController());
    overlay::open(this, screen, overlay::Kind::Card, [this] { close(); });
    View *view = controller_->view();
    overlay::addCardView(window, view);
    view->setFrame(window->bounds());
    controller_->beginAppearanceTransition(true, false);
    controller_->endAppearanceTransition();
}

void AlertView::dismissWithClickedButtonIndex(int, bool) {
    close();
}

void AlertView::close() {
    if (!visible_) return;
    visible_ = false;
    overlay::closed(this);
    if (controller_ && controller_->isViewLoaded()) controller_->view()->hide();
    deleteLater();
}

}  // namespace platform
