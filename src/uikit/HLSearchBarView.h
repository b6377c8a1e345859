#pragma once

#include "platform/foundation/WeakDelegate.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

#include <QColor>
#include <QFont>
#include <functional>
#include <optional>

namespace platform {
class ImageView;
}
class HLSearchBarView;

// What the bar tells its owner; every report is optional.
class HLSearchBarViewDelegate {
public:
    virtual ~HLSearchBarViewDelegate() = default;
    virtual void hlSearchBarViewTextDidBeginEditing(HLSearchBarView *) {}
    virtual void hlSearchBarViewTextDidEndEditing(HLSearchBarView *) {}
    virtual void hlSearchBarViewTextDidChange(HLSearchBarView *, const QString &) {}
    virtual void hlSearchBarViewDidClickDone(HLSearchBarView *) {}
};

// A white capsule with a magnifier and a one-line field. Changes of the text are reported only once
// no composing (input-method) text remains; the search key reports a non-empty text.
class HLSearchBarView : public platform::View, public platform::TextFieldDelegate {
    Q_OBJECT
public:
    explicit HLSearchBarView(QWidget *parent = nullptr);
    explicit HLSearchBarView(const QRectF &frame, QWidget *parent = nullptr);

    QColor barBackgroundColor() const { return barBackgroundColor_; }
    void setBarBackgroundColor(const QColor &color);
    QColor barTextColor() const { return barTextColor_; }
    void setBarTextColor(const QColor &color);
    QFont barFont() const { return barFont_; }
    void setBarFont(const QFont &font);
    std::optional<QColor> borderColor() const { return borderColor_; }
    void setBorderColor(const QColor &color);
    double barCornerRadius() const { return barCornerRadius_; }
    void setBarCornerRadius(double radius);
    QString placeholder() const { return placeholder_; }
    // An empty text removes the placeholder.
    void setPlaceholder(const QString &placeholder);
    QString text() const;
    void setText(const QString &text);

    // Held weakly.
    void setBarDelegate(HLSearchBarViewDelegate *delegate) { barDelegate_.set(delegate); }
    HLSearchBarViewDelegate *barDelegate() const { return barDelegate_.get(); }

    std::function<void(const QString &)> textDidBeginEditingBlock;
    std::function<void(const QString &)> textDidEndEditingBlock;
    std::function<void(const QString &)> textDidChangedBlock;
    std::function<void(const QString &)> textDidClickDoneBlock;

    platform::View *inputContainerView();
    platform::ImageView *searchIconView();
    platform::TextField *inputView();

    // Shown above the keyboard while the field edits; the field owns it.
    void setAccessoryView(platform::View *view);
    void inputViewBecomeFirstResponder();
    void inputViewResignFirstResponder();
    // The field's left edge that far from the bar's left edge; the icon stays.
    void updateInputViewLeftMargin(double margin);
    // The capsule's left edge that far from the bar's left edge.
    void updateInputContainerViewLeftMargin(double margin);
    void addInputContainerViewBorderWithColor(const QColor &color);

    void textFieldDidBeginEditing(platform::TextField *) override;
    void textFieldDidEndEditing(platform::TextField *) override;
    bool textFieldShouldReturn(platform::TextField *) override;
    void textFieldDidChanged(platform::TextField *textField);

private:
    void commonInit();
    void makeInputContainerConstraints(double leftMargin);

    QColor barBackgroundColor_ = Qt::white;
    QColor barTextColor_ = Qt::black;
    QFont barFont_;
    std::optional<QColor> borderColor_;
    double barCornerRadius_ = 0;
    QString placeholder_;
    double containerLeftMargin_ = 16;
    platform::View *inputContainerView_ = nullptr;
    platform::ImageView *searchIconView_ = nullptr;
    platform::TextField *inputView_ = nullptr;
    platform::WeakDelegate<HLSearchBarViewDelegate> barDelegate_;
};
