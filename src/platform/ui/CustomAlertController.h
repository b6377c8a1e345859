#pragma once

#include "platform/ui/AlertAction.h"
#include "platform/ui/ViewController.h"

namespace platform {

class Button;
class Label;

// An alert or action sheet built around views of the caller's: as the whole alert, or as a header
// above the action rows. The alert is a card centred over a dimmed screen, kept a minimum
// distance from the screen's edges; the sheet rises from the bottom, its cancel row apart.
class CustomAlertController : public ViewController {
    Q_OBJECT
public:
    enum class Style { ActionSheet, Alert };
    // Shrink: the card starts at 1.1 times its size and transparent and settles to its own.
    enum class Animation { Default, Shrink };
    static constexpr double appearDuration = 0.3;

    // The custom view keeps its frame size (its width cut to what the edges allow).
    static CustomAlertController *alertWithCustomView(View *view, Animation animation = Animation::Default);
    static CustomAlertController *alertWithHeaderView(View *header, Animation animation = Animation::Default);
    static CustomAlertController *actionSheet(const QString &title, const QString &message,
                                              Animation animation = Animation::Default);
    ~CustomAlertController() override;

    Style style() const { return style_; }
    void addAction(const AlertAction &action);
    const QList<AlertAction> &actions() const { return actions_; }
    Button *buttonForAction(int index) const { return buttons_.value(index); }

    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius) { cornerRadius_ = radius; }
    bool dismissesOnBackgroundTap() const { return backgroundTapDismisses_; }
    void setDismissesOnBackgroundTap(bool dismisses) { backgroundTapDismisses_ = dismisses; }
    double minimumDistanceToEdges() const { return minDistance_; }
    void setMinimumDistanceToEdges(double distance) { minDistance_ = distance; }
    Animation animation() const { return animation_; }
    // Where the alert's card sits: its centre this far below the screen's centre (negative: above).
    double centerYOffset() const { return centerYOffset_; }
    void setCenterYOffset(double offset) { centerYOffset_ = offset; }

    // The card that holds the custom view and the rows.
    View *contentView() const { return card_; }

protected:
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    CustomAlertController(Style style, Animation animation);
    void actionTapped(int index);
    void backgroundTapped();

    Style style_;
    Animation animation_;
    QPointer<View> custom_;
    QSizeF customSize_;
    bool customIsHeader_ = false;
    QString sheetTitle_, sheetMessage_;
    QList<AlertAction> actions_;
    QList<Button *> buttons_;
    QList<View *> separators_;
    QList<Label *> sheetLabels_;
    View *card_ = nullptr;
    double cornerRadius_ = 6;
    double minDistance_ = 70;
    double centerYOffset_ = 0;
    bool backgroundTapDismisses_ = true;
    bool closing_ = false;
};

}  // namespace platform
