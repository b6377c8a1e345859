#pragma once

#include "platform/ui/AlertController.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

namespace platform {

// The system's free-standing alert: shown over everything in the key window, not presented by a
// screen, so it never disturbs what screens present. It belongs to the screen on show when it is shown, past
// an alert or sheet that is closing (platform/ui/Overlay.h): a question of that screen that counts as a newer
// screen over it, closed unanswered when that screen leaves. Button 0 is the cancel button when there is one,
// the others follow in order. Once shown it lives until it is dismissed, then releases itself.
class AlertView : public QObject {
    Q_OBJECT
public:
    AlertView(const QString &title, const QString &message, const QString &cancelButtonTitle,
              const QStringList &otherButtonTitles, QObject *parent = nullptr);
    ~AlertView() override;

    void show();
    // Closes the alert as if by the program: clickedButtonAtIndex is not sent.
    void dismissWithClickedButtonIndex(int index, bool animated);

    QString title() const { return title_; }
    QString message() const { return message_; }
    // -1 without a cancel button.
    int cancelButtonIndex() const { return cancelTitle_.isEmpty() ? -1 : 0; }
    int numberOfButtons() const { return int(titles_.size()); }
    QString buttonTitleAtIndex(int index) const { return titles_.value(index); }
    bool isVisible() const { return visible_; }
    AlertController *controller() const { return controller_; }

Q_SIGNALS:
    // A button was tapped; the alert then closes.
    void clickedButtonAtIndex(int index);

protected:
    // Subclasses hear taps here before the signal goes out.
    virtual void buttonClicked(int index) { Q_UNUSED(index); }

private:
    void close();

    QString title_, message_, cancelTitle_;
    QStringList titles_;
    QPointer<AlertController> controller_;
    bool visible_ = false;
};

}  // namespace platform
