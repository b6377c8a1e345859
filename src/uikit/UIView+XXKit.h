#pragma once

#include "platform/ui/View.h"

#include <functional>

// A plain view of the hairline colour (222, 223, 225), for forms, pickers and login fields.
platform::View *initLineViewWithFrame(const QRectF &frame);
// Clips the view to rounded corners with a half-point border in the colour.
void addCornerWithCornerRadius(platform::View *view, double cornerRadius, const QColor &color);
// Turns touches on and runs the block on a tap. The view keeps one block, replaced by each call,
// but each call adds one more tap handler running it.
void ov_tapHandle(platform::View *view, std::function<void()> block);
