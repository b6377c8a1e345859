/*
 * Draws either a still picture or a list of frames. While the timer runs, paintEvent draws the
 * current frame in place of the image. setImage always stops any animation first. setAnimatedImage
 * builds on setImage and then starts the frames. nextFrame advances on each timer tick until the
 * repeat count is used up.
 */
#include "platform/ui/ImageView.h"

#include <QPainter>

namespace platform {

ImageView::ImageView(QWidget *parent) : View(parent) {
    setUserInteractionEnabled(false);
}

ImageView::ImageView(const Image &image, QWidget *parent) : ImageView(parent) {
    setImage(image);
    // The view starts at the picture's size in points.
    if (!image.isNull()) setFrame(QRectF(QPointF(0, 0), image.size()));
}

void ImageView::setImage(const Image &image) {
    if (!animatedImage_.isNull()) {
        animatedImage_ = {};
        setAnimationImages({});
    }
    image_ = image;
    update();
    invalidateIntrinsicContentSize();
}

void ImageView::setAnimatedImage(const AnimatedImage &animated) {
    setImage(animated.firstFrame());
    // With fewer than two frames, only the still first frame shows.
    if (animated.frames.size() < 2) return;
    animatedImage_ = animated;
    setAnimationImages(animated.frames);
    setAnimationDuration(animated.duration);
    // A count of 0 plays the frames until another picture is set.
    setAnimationRepeatCount(0);
    startAnimating();
}

void ImageView::setContentMode(ContentMode mode) {
    contentMode_ = mode;
    update();
}

QSizeF ImageView::intrinsicContentSize() const {
    return image_.isNull() ? QSizeF(-1, -1) : image_.size();
}

void ImageView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    paintBackground(painter);
    // frame_ stays in range because the frames can only be replaced through setAnimationImages,
    // which stops the animation first.
    const Image &shown = isAnimating() ? animationImages_[size_t(frame_)] : image_;
    shown.draw(painter, contentModeRect(contentMode_, shown.size(), bounds()));
}

void ImageView::setAnimationImages(const std::vector<Image> &images) {
    stopAnimating();
    animationImages_ = images;
}

void ImageView::startAnimating() {
    if (isAnimating() || animationImages_.empty()) return;
    frame_ = 0;
    framesShown_ = 1;
    // No duration given: a thirtieth of a second per frame.
    const double perFrame =
        animationDuration_ > 0 ? animationDuration_ / double(animationImages_.size()) : 1.0 / 30;
    animation_ = Timer::repeating(perFrame, this, [this] { nextFrame(); });
    update();
}

void ImageView::stopAnimating() {
    if (!animation_) return;
    animation_->invalidate();
    animation_ = nullptr;
    update();
}

void ImageView::nextFrame() {
    const int frames = int(animationImages_.size());
    // framesShown_ counts the first frame. With 4 frames and a count of 3, the animation stops on
    // the tick after the 12th frame.
    if (animationRepeatCount_ > 0 && framesShown_ >= frames * animationRepeatCount_) {
        stopAnimating();
        return;
    }
    frame_ = (frame_ + 1) % frames;
    ++framesShown_;
    update();
}

}  // namespace platform
