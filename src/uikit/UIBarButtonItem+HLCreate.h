#pragma once

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/EdgeInsets.h"

#include <QFont>
#include <functional>
#include <optional>

// Bar items whose button sends `action` on a tap, for as long as `target` lives. A button that
// fits in less than 40 points across is widened to 40 high and proportionally wide; one higher
// than 40 is brought to 40 wide and proportionally high.
platform::BarButtonItem *itemWithTarget(QObject *target, std::function<void()> action,
                                        const platform::Image &image);
platform::BarButtonItem *itemWithTarget(QObject *target, std::function<void()> action,
                                        const platform::Image &image,
                                        const platform::EdgeInsets &imageEdgeInsets);
platform::BarButtonItem *itemWithTarget(QObject *target, std::function<void()> action,
                                        const platform::Image &nomalImage,
                                        const platform::Image &higeLightedImage,
                                        const platform::EdgeInsets &imageEdgeInsets);
platform::BarButtonItem *itemWithTarget(QObject *target, std::function<void()> action, const QString &title);
platform::BarButtonItem *itemWithTarget(QObject *target, std::function<void()> action, const QString &title,
                                        const platform::EdgeInsets &titleEdgeInsets);
// No font keeps the button's; no title colour is black; no highlighted colour keeps the button's.
platform::BarButtonItem *itemWithTarget(QObject *target, std::function<void()> action, const QString &title,
                                        const std::optional<QFont> &font, const QColor &titleColor,
                                        const QColor &highlightedColor,
                                        const platform::EdgeInsets &titleEdgeInsets);
platform::BarButtonItem *fixedSpaceWithWidth(double width);
