/*
 * Helpers for the picker fixture: they report whether the grid's progress overlay is showing, drag
 * one finger through the window with simulated mouse events, and answer pending thumbnail
 * requests. Each helper flushes the UI queue afterwards, so the grid has reacted before the test
 * checks.
 */
#include "PickerFixture.h"

#include "platform/ui/ProgressHUD.h"

#include <QTest>

bool PickerFixture::hudShown() const {
    platform::ProgressHUD *hud =
        grid && grid->isViewLoaded() ? platform::ProgressHUD::HUDForView(grid->view()) : nullptr;
    return hud && hud->isVisible() && !hud->isHidden();
}

void PickerFixture::swipeThrough(const std::vector<QPointF> &stops, int steps) {
    QWindow *handle = window->windowHandle();
    QTest::mousePress(handle, Qt::LeftButton, {}, stops.front().toPoint());
    for (size_t leg = 1; leg < stops.size(); ++leg)
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(handle, (stops[leg - 1] + (stops[leg] - stops[leg - 1]) * i / steps).toPoint());
    QTest::mouseRelease(handle, Qt::LeftButton, {}, stops.back().toPoint());
    ui.flush();
    settle();
}

void PickerFixture::deliverThumbnails() {
    int shade = 0;
    for (const orvotest::ScriptedImageManager::Request &request : library.images.requests()) {
        if (request.kind != orvotest::ScriptedImageManager::Kind::Image || request.cancelled) continue;
        QImage thumbnail(60, 60, QImage::Format_RGB32);
        // The hue moves 47 degrees per thumbnail and wraps at 360 (0, 47, 94, …), so neighbouring
        // cells get different colours.
        thumbnail.fill(QColor::fromHsv((shade++ * 47) % 360, 90, 220));
        library.images.deliverImage(request.id, platform::Image(thumbnail));
    }
    ui.flush();
}
