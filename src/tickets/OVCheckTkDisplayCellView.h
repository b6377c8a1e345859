#pragma once

#include "platform/ui/View.h"

namespace platform {
class ImageView;
class Label;
}  // namespace platform

// One title/content row of the ticket-check header: a grey title, the black content with an optional mark
// after it, and at the right end an optional picture carrying a white text (the price tag).
class OVCheckTkDisplayCellView : public platform::View {
    Q_OBJECT
public:
    OVCheckTkDisplayCellView(const QRectF &frame, const QString &title, const QString &content,
                             const QString &indicatorImage, const QString &rightImage,
                             const QString &subContent, bool bottomLine, QWidget *parent = nullptr);

    // The main screen is wider than 320 points.
    static bool isBigScreen();

    platform::Label *leftTitleLabel = nullptr;
    platform::Label *leftContentLabel = nullptr;
    platform::Label *rightContentLabel = nullptr;
    platform::ImageView *indicatorImage = nullptr;
    platform::ImageView *rightImage = nullptr;
    platform::View *bottomLineView = nullptr;
    // The picture names the row was made with (empty: none shown).
    QString indicatorImageName;
    QString rightImageName;
};
