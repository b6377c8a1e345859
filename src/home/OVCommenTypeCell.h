#pragma once

#include "platform/ui/TableViewCell.h"

namespace platform {
class ImageView;
class Label;
}  // namespace platform

// A row of the settings list: a title, an optional disclosure arrow and an optional line under it. The
// red badge keeps its place in the layout but nothing shows it.
class OVCommenTypeCell : public platform::TableViewCell {
    Q_OBJECT
public:
    explicit OVCommenTypeCell(Style style = Style::Value1, const QString &reuseIdentifier = {});

    void configCommenTypeCell(const QString &title, bool isIndicatorViewShow, bool isLineViewShow);

    platform::Label *titleLabel = nullptr;
    platform::Label *redLabel = nullptr;
    platform::View *lineView = nullptr;
    platform::ImageView *cellIndicatorView = nullptr;

private:
    void createUI();
};
