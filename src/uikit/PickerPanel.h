#pragma once

#include "platform/ui/View.h"

#include <functional>

// The bottom panel the pickers share: a dimmed area with a white 40-point bar on top of a 216-point
// picker at the bottom. It slides in when built, slides out when hidden (then moves itself below
// the screen, staying a subview) and slides back when shown again.
class PickerPanel : public platform::View {
    Q_OBJECT
public:
    static constexpr double kPickerHeight = 216;
    static constexpr double kBarHeight = 40;
    static constexpr double kSlideDuration = 0.2;

    // Below the screen after hiding, until shown again.
    bool isPanelHidden() const { return moved_; }

protected:
    PickerPanel(const QRectF &frame, QWidget *parent);

    // Pins the picker to the bottom, builds the bar above it with its separator and slides both in.
    void setupPanel(platform::View *picker);
    platform::View *panelBar() const { return bar_; }
    void showPanel();
    void hidePanel(std::function<void()> hidden = {});
    // A touch on the dimmed area, not on the bar or the picker.
    virtual void dimmedAreaTouched() = 0;

    void mousePressEvent(QMouseEvent *event) override;

private:
    void slideIn();
    void place(double pickerOffset, double barOffset);
    void slide(double pickerOffset, double barOffset, std::function<void()> done = {});

    platform::View *picker_ = nullptr;
    platform::View *bar_ = nullptr;
    bool moved_ = false;
};
