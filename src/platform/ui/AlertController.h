#pragma once

#include "platform/ui/AlertAction.h"
#include "platform/ui/ViewController.h"

#include <memory>

namespace platform {

class Button;
class Label;
class TextField;
class WaitedCall;

// The system's alert (a centred card) and action sheet (rows at the bottom, cancel apart). It
// presents over its presenter without hiding it; a tapped action closes it and then runs its
// handler; a tap beside an action sheet counts as its cancel action.
class AlertController : public ViewController {
    Q_OBJECT
public:
    enum class Style { ActionSheet = 0, Alert = 1 };

    AlertController(const QString &title, const QString &message, Style style, QObject *parent = nullptr);

    Style preferredStyle() const { return style_; }
    QString message() const { return message_; }
    void addAction(const AlertAction &action);
    const QList<AlertAction> &actions() const { return actions_; }
    // Alerts only; each field is configured once it exists.
    void addTextField(const std::function<void(TextField *)> &configure = {});
    QList<TextField *> textFields() const { return textFields_; }
    Button *buttonForAction(int index) const { return buttons_.value(index); }

protected:
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void actionTapped(int index);
    void layoutAlert();
    void layoutSheet();

    Style style_;
    QString message_;
    QList<AlertAction> actions_;
    QList<TextField *> textFields_;
    QList<Button *> buttons_;
    View *card_ = nullptr;
    View *cancelCard_ = nullptr;
    QList<View *> separators_;
    Label *titleLabel_ = nullptr;
    Label *messageLabel_ = nullptr;
    bool closing_ = false;
    // Opened from a call's ending, the alert keeps that call's wait until it is answered.
    std::shared_ptr<WaitedCall> answerWait_;
};

}  // namespace platform
