/*
 * Builds a placeholder that shows a picture above grey wrapped text. Pictures are found by name in
 * a resource bundle, and the type decides whether the picture is the failure picture, the
 * empty-state picture or a set of loading frames. The frames turn only while the view has a
 * parent. The intrinsic size and the layout use the same picture size, gap and title width, so a
 * container that sizes the view by its intrinsic size gets exactly the space the layout fills.
 */
#include "uikit/VQPlaceholderView.h"

#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <QEvent>
#include <QFileInfo>

namespace {
// Added on each side of the intrinsic width only, so the width grows by 16; the layout itself
// centres and uses no margin.
constexpr double kSideMargin = 8;
constexpr double kTitleGap = 8;
constexpr double kTitleMaxWidth = 200;
// Passed to the image view as the duration of one run through the loading frames.
constexpr double kLoadingCycle = 0.1;
const QColor kLightGreyText(0x99, 0x99, 0x99);
}  // namespace

// Outside any namespace: the resource initialiser is declared where it is named.
static void loadPlaceholderResources() {
    // The pictures live in a static library: their initialiser runs only when called by name.
    static const bool loaded = [] {
        // The function-local static makes this registration run once, however often pictures are
        // looked up.
        Q_INIT_RESOURCE(placeholder);
        return true;
    }();
    Q_UNUSED(loaded);
}

VQPlaceholderView::VQPlaceholderView(QWidget *parent) : View(parent) {
    setupViews();
    // Sets the type first, so the picture is in place before the title is cleared.
    setPlaceholderType(kEmpty);
    titleLabel()->setText(QString());
}

VQPlaceholderView::VQPlaceholderView(qint64 type, const QString &title) {
    setupViews();
    setPlaceholderType(type);
    titleLabel()->setText(title);
}

VQPlaceholderView *VQPlaceholderView::placeholderViewWithType(qint64 type, const QString &title) {
    return new VQPlaceholderView(type, title);
}

void VQPlaceholderView::setupViews() {
    setBackgroundColor(Qt::white);
    indicatorImageView();
    titleLabel();
}

platform::ImageView *VQPlaceholderView::indicatorImageView() {
    if (!indicatorImageView_) {
        // Starts with the empty-state picture, so the view has an image before any type is set.
        indicatorImageView_ =
            new platform::ImageView(vq_bundleImageNamed(QStringLiteral("vq_Indicator_Success")), this);
        indicatorImageView_->setAnimationDuration(kLoadingCycle);
        indicatorImageView_->setAnimationRepeatCount(0);
    }
    return indicatorImageView_;
}

platform::Label *VQPlaceholderView::titleLabel() {
    if (!titleLabel_) {
        titleLabel_ = new platform::Label(this);
        titleLabel_->setNumberOfLines(0);
        titleLabel_->setFont(platform::Font::system(14));
        titleLabel_->setTextColor(kLightGreyText);
        titleLabel_->setTextAlignment(Qt::AlignHCenter);
    }
    return titleLabel_;
}

void VQPlaceholderView::setPlaceholderType(qint64 type) {
    placeholderType_ = type;
    platform::ImageView *indicator = indicatorImageView();
    indicator->stopAnimating();
    // Only 1 and 2 get a still picture; 0 and every other value get the loading frames.
    if (type == kFailure)
        indicator->setImage(vq_bundleImageNamed(QStringLiteral("vq_Indicator_Fail")));
    else if (type == kEmpty)
        indicator->setImage(vq_bundleImageNamed(QStringLiteral("vq_Indicator_Success")));
    else
        indicator->setAnimationImages(indicatorAnimationImages());
    // A new picture can change the picture height and so the intrinsic size.
    invalidateIntrinsicContentSize();
    setNeedsLayout();
}

std::vector<platform::Image> VQPlaceholderView::indicatorAnimationImages() {
    std::vector<platform::Image> frames;
    // Looks for frames 1 to 6. If only 1, 2 and 4 exist, the list holds three frames in that
    // order.
    for (int i = 1; i <= 6; ++i) {
        platform::Image frame = vq_bundleImageNamed(QStringLiteral("vq_Indicator_Loading_%1").arg(i));
        if (!frame.isNull()) frames.push_back(frame);
    }
    return frames;
}

std::optional<QString> VQPlaceholderView::vq_placeholderBundleURL() {
    loadPlaceholderResources();
    const QString url = QStringLiteral(":/VQPlaceholderView.bundle");
    // Without the bundle directory the result is nullopt, and every picture looked up through it
    // comes back null.
    if (!QFileInfo(url).isDir()) return std::nullopt;
    return url;
}

std::optional<QString> VQPlaceholderView::vq_placeholderBundle() {
    return vq_placeholderBundleURL();
}

platform::Image VQPlaceholderView::vq_bundleImageNamed(const QString &name) {
    return vq_imageNamed(name, vq_placeholderBundle());
}

platform::Image VQPlaceholderView::vq_imageNamed(const QString &name, const std::optional<QString> &bundle) {
    if (!bundle) return {};
    for (const QString &file :
         {name + QStringLiteral("@2x.png"), name + QStringLiteral(".png"), name + QStringLiteral(".svg")}) {
        const QString path = *bundle + u'/' + file;
        if (QFileInfo::exists(path)) return platform::Image::fromFile(path);
    }
    return {};
}

QSizeF VQPlaceholderView::titleSize() const {
    // The huge height means only the 200-point width limits wrapping.
    return titleLabel_ ? titleLabel_->sizeThatFits(QSizeF(kTitleMaxWidth, 1e6)) : QSizeF();
}

QSizeF VQPlaceholderView::intrinsicContentSize() const {
    const QSizeF picture = indicatorImageView_ ? indicatorImageView_->intrinsicContentSize() : QSizeF();
    // Negative sizes count as zero, so they cannot shrink the width or the height.
    const QSizeF indicator(std::max(0.0, picture.width()), std::max(0.0, picture.height()));
    const QSizeF title = titleSize();
    // Example: a 60×60 picture and a 120×20 title give max(60, 120) + 16 = 136 wide and 60 + 8 +
    // 20 = 88 tall.
    return QSizeF(std::max(indicator.width(), title.width()) + 2 * kSideMargin,
                  indicator.height() + kTitleGap + title.height());
}

void VQPlaceholderView::layoutSubviews() {
    View::layoutSubviews();
    // The picture on top, centred; the text 8 points under it, centred, at most 200 points wide.
    const double centreX = bounds().width() / 2;
    const QSizeF picture = indicatorImageView_->intrinsicContentSize();
    const QSizeF indicator(std::max(0.0, picture.width()), std::max(0.0, picture.height()));
    indicatorImageView_->setFrame(
        QRectF(centreX - indicator.width() / 2, 0, indicator.width(), indicator.height()));
    const QSizeF title = titleSize();
    // The title gets all the height left below the picture and the gap.
    titleLabel_->setFrame(QRectF(centreX - title.width() / 2, indicator.height() + kTitleGap, title.width(),
                                 bounds().height() - indicator.height() - kTitleGap));
}

bool VQPlaceholderView::event(QEvent *event) {
    // Loading frames turn only while the placeholder lies in a view.
    if (event->type() == QEvent::ParentChange && indicatorImageView_) {
        if (parentWidget()) {
            if (placeholderType_ == kLoading) indicatorImageView_->startAnimating();
        } else {
            // When the view leaves its parent, the frames are dropped, which also stops them.
            // Showing them again needs setPlaceholderType.
            indicatorImageView_->setAnimationImages({});
        }
    }
    return View::event(event);
}
