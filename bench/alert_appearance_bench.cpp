// An alert's appearance should cost about what drawing the alert once does: the frames of its fade (and
// of its card's shrink) draw one rendering of it. Compares drawing every frame of an alert's appearance,
// on the window as the app draws it, with drawing the same alert, already up, once.
#include "platform/foundation/VirtualClock.h"
#include "platform/ui/CustomAlertController.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <cmath>

namespace {

using platform::CustomAlertController;

// A window with a screen on the virtual clock, so that the frames come when told.
struct Stage {
    Stage() {
        platform::Scheduler::install(&clock);
        window.makeKeyAndVisible();
        screen = new platform::ViewController;
        window.setRootViewController(new platform::NavigationController(screen));
        flush();
    }
    ~Stage() { platform::Scheduler::install(nullptr); }
    static void flush() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    platform::VirtualClock clock;
    platform::Window window;
    platform::ViewController *screen = nullptr;
};

Stage *stage = nullptr;

// A confirmation as the app shows one: a title, two lines of message and two actions.
CustomAlertController *makeAlert(CustomAlertController::Animation animation) {
    auto *body = new platform::View(QRectF(0, 0, 270, 130));
    body->setBackgroundColor(Qt::white);
    auto *title = new platform::Label(QStringLiteral("确认核销"), body);
    title->setFrame(QRectF(16, 20, 238, 24));
    auto *message = new platform::Label(
        QStringLiteral("核销后礼品将发放给业主，且不可撤销。请核对业主信息与礼品数量后再确认。"), body);
    message->setNumberOfLines(0);
    message->setFrame(QRectF(16, 52, 238, 60));
    auto *alert = CustomAlertController::alertWithCustomView(body, animation);
    alert->addAction({QStringLiteral("取消"), platform::AlertAction::Style::Cancel, {}});
    alert->addAction({QStringLiteral("确认"), platform::AlertAction::Style::Default, {}});
    return alert;
}

void dismiss() {
    stage->screen->dismissViewController(false);
    Stage::flush();
}

// Presents the alert and draws each frame of its appearance as the clock reaches it.
void Appearance(benchmark::State &state) {
    const auto animation = CustomAlertController::Animation(state.range(0));
    const int frames = int(std::ceil(CustomAlertController::appearDuration * 60));
    for (auto _ : state) {
        state.PauseTiming();
        CustomAlertController *alert = makeAlert(animation);
        state.ResumeTiming();
        stage->screen->presentViewController(alert, true);
        Stage::flush();
        for (int i = 0; i <= frames; ++i) {
            stage->clock.advance(1.0 / 60);
            Stage::flush();
        }
        state.PauseTiming();
        dismiss();
        state.ResumeTiming();
    }
}

// The same alert, already up, drawn once.
void DrawnOnce(benchmark::State &state) {
    for (auto _ : state) {
        state.PauseTiming();
        CustomAlertController *alert = makeAlert(CustomAlertController::Animation::Default);
        stage->screen->presentViewController(alert, false);
        Stage::flush();
        state.ResumeTiming();
        alert->view()->update();
        Stage::flush();
        state.PauseTiming();
        dismiss();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(Appearance)->ArgName("shrink")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(DrawnOnce)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Stage onStage;
    stage = &onStage;
    // Fonts and styles load on first use: pay for them before measuring.
    stage->screen->presentViewController(makeAlert(CustomAlertController::Animation::Default), false);
    Stage::flush();
    dismiss();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
