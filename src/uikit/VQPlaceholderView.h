#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <QPointer>
#include <optional>
#include <vector>

namespace platform {
class ImageView;
class Label;
}  // namespace platform

// The picture and text of a list's state: 0 loading (turning frames), 1 failure, 2 empty. Any other
// type gets the loading frames but never starts them, so it shows the first picture it was given.
class VQPlaceholderView : public platform::View {
    Q_OBJECT
public:
    static constexpr qint64 kLoading = 0;
    static constexpr qint64 kFailure = 1;
    static constexpr qint64 kEmpty = 2;

    // The empty type without a title.
    explicit VQPlaceholderView(QWidget *parent = nullptr);
    VQPlaceholderView(qint64 type, const QString &title);
    static VQPlaceholderView *placeholderViewWithType(qint64 type, const QString &title);

    qint64 placeholderType() const { return placeholderType_; }
    // Stops any running animation and shows the type's picture or loading frames.
    void setPlaceholderType(qint64 type);

    platform::ImageView *indicatorImageView();
    platform::Label *titleLabel();
    // The loading frames found in the bundle, in order; a missing frame is skipped.
    static std::vector<platform::Image> indicatorAnimationImages();

    // The pictures' bundle beside this class: ":/VQPlaceholderView.bundle".
    static std::optional<QString> vq_placeholderBundleURL();
    static std::optional<QString> vq_placeholderBundle();
    static platform::Image vq_bundleImageNamed(const QString &name);
    static platform::Image vq_imageNamed(const QString &name, const std::optional<QString> &bundle);

    // As tall as the picture, 8 points and the text; the text wraps at 200 points.
    QSizeF intrinsicContentSize() const override;

protected:
    void layoutSubviews() override;
    bool event(QEvent *event) override;

private:
    void setupViews();
    QSizeF titleSize() const;

    qint64 placeholderType_ = kEmpty;
    QPointer<platform::ImageView> indicatorImageView_;
    QPointer<platform::Label> titleLabel_;
};
