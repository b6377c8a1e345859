#pragma once

#include "platform/ui/ViewController.h"
#include "uikit/CKAlertAction.h"

#include <memory>

namespace platform {
class Label;
}

// A centred alert card: title, message and one or more action buttons, with a springy entrance
// and a quick fade when an action is tapped. Present it from the visible screen without
// animation (the card animates itself). It always presents in the custom style.
class CKAlertViewController : public platform::ViewController {
    Q_OBJECT
public:
    static constexpr double contentViewWidth = 285;
    static constexpr double buttonHeight = 45;
    static constexpr double appearDuration = 0.5;
    static constexpr double disappearDuration = 0.1;

    static CKAlertViewController *alertControllerWithTitle(const QString &title, const QString &message);

    void addAction(const std::shared_ptr<CKAlertAction> &action);
    QList<std::shared_ptr<CKAlertAction>> actions() const { return mutableActions; }
    void setTitle(const QString &title);
    QString message() const { return message_; }
    void setMessage(const QString &message);
    Qt::Alignment messageAlignment() const { return messageAlignment_; }
    void setMessageAlignment(Qt::Alignment alignment);

    platform::ModalPresentationStyle modalPresentationStyle() const override {
        return platform::ModalPresentationStyle::Custom;
    }

    platform::View *shadowView = nullptr;
    platform::View *contentView = nullptr;
    bool firstDisplay = true;
    platform::Label *titleLabel();
    platform::Label *messageLabel();

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    CKAlertViewController();
    void didClickButton(int tag);
    int separatorCount() const;
    bool hasNoText() const;
    double firstButtonY() const;
    void showAppearAnimation();

    QString message_;
    Qt::Alignment messageAlignment_ = Qt::AlignHCenter;
    platform::Label *titleLabel_ = nullptr;
    platform::Label *messageLabel_ = nullptr;
    QList<std::shared_ptr<CKAlertAction>> mutableActions;
    bool disappearing_ = false;
    // The text inside the card: top 25, left 20, right 20.
    const double marginTop_ = 25, marginSide_ = 20;
};
