#pragma once

#include "platform/ui/View.h"

#include <QList>
#include <QPointer>
#include <functional>

namespace platform {
class Button;
}

// The survey's three-way answer: "参加" (0), "不参加" (1), "不确定" (2), with an indicator that slides
// under the chosen one.
class OVVisitResultToggleView : public platform::View {
    Q_OBJECT
public:
    explicit OVVisitResultToggleView(QWidget *parent = nullptr);

    // The answer chosen; a plain value: setting it moves neither the highlight nor the indicator.
    qint64 currentIndex = 0;
    // Runs after each tap that changes the answer, with the new index.
    std::function<void(OVVisitResultToggleView *, qint64 index)> toggleHandle;

    // In index order; each button's tag is its index.
    QList<platform::Button *> typeButtons;
    QPointer<platform::View> indicatorLine;

    // A tap on another answer: the index and the handler change at once, the indicator slides for 0.4 s
    // and the highlight follows when it arrives.
    void typeButtonClicked(platform::Button *button);

private:
    void setupViews();
    void placeIndicatorUnder(platform::Button *button);
};
