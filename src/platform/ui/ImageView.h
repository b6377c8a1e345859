#pragma once

#include "platform/foundation/Scheduler.h"
#include "platform/ui/AnimatedImage.h"
#include "platform/ui/ContentMode.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <QPointer>
#include <vector>

namespace platform {

// Shows one picture placed by its content mode (stretched by default). Takes no touches by default.
class ImageView : public View {
    Q_OBJECT
public:
    explicit ImageView(QWidget *parent = nullptr);
    explicit ImageView(const Image &image, QWidget *parent = nullptr);

    const Image &image() const { return image_; }
    // Replaces the picture, an animated one included.
    void setImage(const Image &image);
    // Shows the first frame as the picture and plays the frames over and over until another picture is
    // set; the frames become the animation images.
    void setAnimatedImage(const AnimatedImage &animated);
    const AnimatedImage &animatedImage() const { return animatedImage_; }
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode);

    QSizeF intrinsicContentSize() const override;

    // Frames shown in turn in place of the image while animating; the duration is one pass through
    // them, and a repeat count of 0 repeats until stopAnimating().
    const std::vector<Image> &animationImages() const { return animationImages_; }
    void setAnimationImages(const std::vector<Image> &images);
    double animationDuration() const { return animationDuration_; }
    void setAnimationDuration(double seconds) { animationDuration_ = seconds; }
    int animationRepeatCount() const { return animationRepeatCount_; }
    void setAnimationRepeatCount(int count) { animationRepeatCount_ = count; }
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animation_ != nullptr; }
    // The frame on show while animating, else -1.
    int animationFrame() const { return isAnimating() ? frame_ : -1; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void nextFrame();

    Image image_;
    AnimatedImage animatedImage_;
    std::vector<Image> animationImages_;
    double animationDuration_ = 0;
    int animationRepeatCount_ = 0;
    QPointer<Timer> animation_;
    int frame_ = 0;
    int framesShown_ = 0;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
};

}  // namespace platform
