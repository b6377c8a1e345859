#pragma once

#include "platform/ui/View.h"

#include <QList>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class ActivityIndicator;
class Label;
class WaitedCall;

// A box of progress or result over a view: a spinner, a custom view or nothing above a title and
// a details text. It covers the whole view; while it takes touches the view beneath gets none.
// Hidden, it counts as finished at once, leaves the view when its fade ends, and then runs its
// completion.
class ProgressHUD : public View {
    Q_OBJECT
public:
    enum class Mode { Indeterminate, CustomView, Text };
    enum class BezelStyle { SolidColor, Blur };
    static constexpr double animationDuration = 0.3;

    explicit ProgressHUD(View *view);

    static ProgressHUD *showHUDAddedTo(View *view, bool animated);
    // The HUDs among the view's own subviews that are not finished, the most recently added first.
    static QList<ProgressHUD *> HUDsForView(View *view);
    static ProgressHUD *HUDForView(View *view);  // the first of them
    static bool hideHUDForView(View *view, bool animated);

    void showAnimated(bool animated);
    void hideAnimated(bool animated);
    // Replaces any earlier timed hide.
    void hideAnimated(bool animated, double delay);
    // Drops a pending timed hide: the HUD stays until hidden again.
    void cancelTimedHide() { ++hideGeneration_; }
    bool isFinished() const { return finished_; }

    // A waiting HUD stays until hidden, and hides by itself once the calls it waits for have ended (see
    // WaitedCall). Shown waiting again, it keeps the calls it waits for; shown as anything else, it
    // waits for none.
    void setWaiting(bool waiting);
    bool isWaiting() const { return waiting_; }
    // Whether it waits for a call that has not ended.
    bool waitsForCall() const;

    Mode mode() const { return mode_; }
    void setMode(Mode mode);
    ActivityIndicator *indicator() const { return indicator_; }
    Label *label() const { return label_; }
    Label *detailsLabel() const { return detailsLabel_; }
    View *customView() const { return customView_; }
    // The HUD takes ownership; the old custom view is released.
    void setCustomView(View *view);

    View *bezelView() const { return bezel_; }
    BezelStyle bezelStyle() const { return bezelStyle_; }
    void setBezelStyle(BezelStyle style);
    QColor bezelColor() const { return bezelColor_; }
    void setBezelColor(const QColor &color);
    QColor contentColor() const { return contentColor_; }
    void setContentColor(const QColor &color);
    double margin() const { return margin_; }
    void setMargin(double margin);
    QSizeF minSize() const { return minSize_; }
    void setMinSize(const QSizeF &size);
    bool isSquare() const { return square_; }
    void setSquare(bool square);

    std::function<void()> completionBlock;

    void layoutSubviews() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class WaitedCall;
    void done();
    void applyBezel();

    Mode mode_ = Mode::Indeterminate;
    ActivityIndicator *indicator_;
    QPointer<View> customView_;
    View *bezel_;
    Label *label_;
    Label *detailsLabel_;
    BezelStyle bezelStyle_ = BezelStyle::Blur;
    QColor bezelColor_{204, 204, 204, 153};
    QColor contentColor_{0, 0, 0, 178};
    double margin_ = 20;
    QSizeF minSize_{0, 0};
    bool square_ = false;
    bool finished_ = false;
    quint64 hideGeneration_ = 0;
    bool waiting_ = false;
    std::vector<std::weak_ptr<WaitedCall>> calls_;
};

}  // namespace platform
