/*
 * Gives QWidget a floating-point frame, a bounds origin that shifts subviews, painted background,
 * border and rounded corners, tap handlers, subview ordering and a deferred layout pass.
 * setFrame() keeps the exact frame and places the widget at its rounded pixels, shifted by the
 * parent's bounds origin. frame() returns that exact frame while the widget still sits there.
 * Alpha, scale and shadow go through ViewEffect, which is added only while one of them changes the
 * look. setNeedsLayout() merges requests into one queued layoutIfNeeded(), which runs
 * layoutSubviews() and recurses into child views; constraints resolve in constraintOrder_.
 */
#include "platform/ui/View.h"

#include "platform/ui/Animation.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

#include <QGraphicsEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Alpha, scale and shadow of a whole view tree, drawn from one rendering of it that frames of a fade
// or a scale share. Qt files a copy of the rendering in QPixmapCache and drops that copy whenever the
// view or anything in it is marked for repainting (an update, a child shown, hidden, moved or resized),
// so a kept rendering that shares its pixels with no one is out of date. Off screen nothing is marked
// dirty: a rendering is then made for each drawing, and one kept is dropped when the view is hidden.
class ViewEffect : public QGraphicsEffect {
public:
    // The filter sees the view's Hide event, so the kept rendering is dropped as soon as the view
    // is hidden.
    explicit ViewEffect(QWidget *view) : view_(view) { view->installEventFilter(this); }

    void setLook(double opacity, double scale, const View::Shadow &shadow) {
        // The blurred shadow depends only on colour, opacity and radius. A change of offset alone
        // reuses it.
        if (shadow.color != shadow_.color || shadow.opacity != shadow_.opacity ||
            shadow.radius != shadow_.radius)
            blurredShadow_ = QImage();
        opacity_ = opacity;
        scale_ = scale;
        shadow_ = shadow;
        updateBoundingRect();
        update();
    }

    QRectF boundingRectFor(const QRectF &rect) const override {
        const QPointF c = rect.center();
        // Only growth widens the bounds: a scale below 1 stays within the original rect. A 100×50
        // rect at scale 1.2 becomes 120×60 around the same centre.
        const double s = std::max(scale_, 1.0);
        QRectF bounds(c.x() - rect.width() * s / 2, c.y() - rect.height() * s / 2, rect.width() * s,
                      rect.height() * s);
        if (shadow_.opacity > 0) {
            const double r = shadow_.radius * 2;
            // The 2r margin matches the padding drawShadow() puts around the shape.
            bounds |= bounds.translated(shadow_.offset).adjusted(-r, -r, r, r);
        }
        return bounds;
    }

    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Hide) forget();
        return false;
    }

protected:
    void draw(QPainter *painter) override {
        // At zero opacity or zero scale nothing is drawn, not even the shadow.
        if (opacity_ <= 0 || scale_ <= 0) return;
        if (!isCurrent(*painter)) {
            forget();
            // NoPad renders just the source; offset_ receives where the pixmap goes in logical
            // coordinates.
            rendering_ = sourcePixmap(Qt::LogicalCoordinates, &offset_, QGraphicsEffect::NoPad);
        }
        const QRectF source = sourceBoundingRect(Qt::LogicalCoordinates);
        painter->save();
        painter->setOpacity(painter->opacity() * opacity_);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        // Scaling happens about the source centre, so the view grows or shrinks in place.
        painter->translate(source.center());
        painter->scale(scale_, scale_);
        painter->translate(-source.center());
        if (shadow_.opacity > 0) drawShadow(*painter);
        painter->drawPixmap(offset_, rendering_);
        painter->restore();
        if (!view_->isVisible()) forget();
    }

private:
    bool isCurrent(const QPainter &painter) const {
        return !rendering_.isNull() && !rendering_.isDetached() &&
               rendering_.devicePixelRatio() == painter.device()->devicePixelRatio();
    }

    void forget() {
        rendering_ = QPixmap();
        blurredShadow_ = QImage();
    }

    // The tree's shape in the shadow colour, blurred by shrinking and growing it again.
    void drawShadow(QPainter &painter) {
        // The radius is at least 1 so the shrink below never divides by zero.
        const double r = std::max(1.0, shadow_.radius);
        if (blurredShadow_.isNull()) {
            // The shape is padded by 2r on every side so the blur has room to spread past the
            // view's edges.
            QImage shape(rendering_.size() + QSize(int(4 * r), int(4 * r)),
                         QImage::Format_ARGB32_Premultiplied);
            shape.fill(Qt::transparent);
            QPainter p(&shape);
            p.drawPixmap(QPointF(2 * r, 2 * r), rendering_);
            // SourceIn keeps the rendering's alpha and replaces its colour, giving the tree's
            // silhouette in the shadow colour.
            p.setCompositionMode(QPainter::CompositionMode_SourceIn);
            QColor color = shadow_.color;
            color.setAlphaF(color.alphaF() * std::clamp(shadow_.opacity, 0.0, 1.0));
            p.fillRect(shape.rect(), color);
            p.end();
            // Shrinking by r and scaling back blurs more for a larger radius. A 120×80 shape with
            // r = 4 passes through 30×20.
            const QSize small(std::max(1, int(shape.width() / r)), std::max(1, int(shape.height() / r)));
            blurredShadow_ = shape.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                 .scaled(shape.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        // Subtracting the 2r padding puts the silhouette under the rendering, shifted by the
        // shadow offset.
        painter.drawImage(QPointF(offset_) + shadow_.offset - QPointF(2 * r, 2 * r), blurredShadow_);
    }

    QWidget *view_;
    double opacity_ = 1;
    double scale_ = 1;
    View::Shadow shadow_;
    QPixmap rendering_;
    QPoint offset_;
    QImage blurredShadow_;
};

// The pixels a frame covers: edges round to the nearest pixel, and a hairline (a positive extent that would
// round to nothing, such as a 0.5-point separator on a pixel edge) keeps the one pixel its edge falls in.
QRect pixelRect(const QRectF &shown) {
    int left = qRound(shown.left());
    int top = qRound(shown.top());
    int width = std::max(0, qRound(shown.right()) - left);
    int height = std::max(0, qRound(shown.bottom()) - top);
    // Example: a span from 9.6 to 10.1 rounds to 10 and 10, so its width is 0. It then keeps pixel
    // 9 with width 1.
    if (width == 0 && shown.width() > 0) {
        left = int(std::floor(shown.left()));
        width = 1;
    }
    if (height == 0 && shown.height() > 0) {
        top = int(std::floor(shown.top()));
        height = 1;
    }
    return QRect(left, top, width, height);
}

}  // namespace

View *rootView(const QWidget *widget) {
    // The root is the top-level window only when that window is a View; otherwise there is none.
    return widget ? qobject_cast<View *>(widget->window()) : nullptr;
}

QPointF originOf(const QWidget *widget) {
    auto *view = qobject_cast<const View *>(widget);
    // Widgets that are not Views have no bounds origin.
    return view ? view->boundsOrigin() : QPointF();
}

QRectF frameOf(const QWidget *widget) {
    if (auto *view = qobject_cast<const View *>(widget)) return view->frame();
    return QRectF(widget->geometry());
}

QRectF rectInAncestor(const QWidget *widget, const QWidget *ancestor) {
    QRectF rect(QPointF(0, 0), frameOf(widget).size());
    // Walks up adding each frame's top-left minus its parent's bounds origin, stopping at the
    // ancestor or a window. A frame at (10,20) in a parent with origin (0,5), whose own frame is
    // at (100,0), lands at (110,15).
    for (const QWidget *w = widget; w && w != ancestor && !w->isWindow(); w = w->parentWidget())
        rect.translate(frameOf(w).topLeft() - originOf(w->parentWidget()));
    return rect;
}

View::View(QWidget *parent) : QWidget(parent) {
    // Qt does not fill the background; paintBackground() draws what the view asks for.
    setAttribute(Qt::WA_NoSystemBackground);
    frame_ = QRectF(geometry());
    // Qt does not show a child created under a widget already on screen, so it is shown here.
    if (parent && parent->isVisible()) show();
}

View::View(const QRectF &frame, QWidget *parent) : View(parent) {
    setFrame(frame);
}

View::~View() = default;

QRectF View::frame() const {
    // Someone moved the widget without setFrame(): the widget's geometry is the truth then.
    const QPointF origin = originOf(parentWidget());
    // Rounding the stored frame the way applyGeometry() does tells whether the widget still sits
    // where setFrame() put it.
    const QRect placed = pixelRect(frame_.translated(-origin));
    return placed == geometry() ? frame_ : QRectF(geometry()).translated(origin);
}

void View::setFrame(const QRectF &frame) {
    frame_ = frame.normalized();
    applyGeometry();
}

void View::applyGeometry() {
    // Geometry is in the parent's pixels, shifted back by the parent's bounds origin.
    const QRect placed = pixelRect(frame_.translated(-originOf(parentWidget())));
    // A widget not on screen gets its resize event only when shown: layoutIfNeeded() lays it out before.
    if (placed.size() != size() && !isVisible()) needsLayout_ = true;
    setGeometry(placed);
}

void View::setBoundsOrigin(const QPointF &origin) {
    if (origin == boundsOrigin_) return;
    boundsOrigin_ = origin;
    // Only child Views move with the origin; plain widgets keep their geometry.
    for (QWidget *child : subviews())
        if (auto *view = qobject_cast<View *>(child)) view->applyGeometry();
}

void View::setCenter(const QPointF &center) {
    QRectF f = frame();
    f.moveCenter(center);
    setFrame(f);
}

QMarginsF View::safeAreaInsets() const {
    View *root = rootView(this);
    // The root view, or a view outside any View window, has no insets.
    if (!root || root == this) return {};
    const QRectF safe = root->safeAreaRect();
    const QRectF mine = rectInAncestor(this, root);
    // Each inset is how far the safe area reaches inside this view's edge, and never negative.
    return QMarginsF(std::max(0.0, safe.left() - mine.left()), std::max(0.0, safe.top() - mine.top()),
                     std::max(0.0, mine.right() - safe.right()),
                     std::max(0.0, mine.bottom() - safe.bottom()));
}

void View::setBackgroundColor(const QColor &color) {
    backgroundColor_ = color;
    update();
}

void View::setPresentationBackgroundColor(const std::optional<QColor> &color) {
    presentationBackground_ = color;
    update();
}

void View::setCornerRadius(double radius) {
    cornerRadius_ = std::max(0.0, radius);
    applyMask();
    update();
}

void View::setBorderWidth(double width) {
    borderWidth_ = std::max(0.0, width);
    update();
}

void View::setBorderColor(const QColor &color) {
    borderColor_ = color;
    update();
}

void View::setClipsToBounds(bool clips) {
    clipsToBounds_ = clips;
    applyMask();
}

void View::applyMask() {
    // A square clip needs no mask, because Qt already clips child widgets to their parent's
    // rectangle.
    if (!clipsToBounds_ || cornerRadius_ <= 0) {
        clearMask();
        return;
    }
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), cornerRadius_, cornerRadius_);
    // A region holds whole pixels, so the masked corner is not antialiased.
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void View::setAlpha(double alpha) {
    const bool animated = captureForAnimation(this);
    alpha_ = std::clamp(alpha, 0.0, 1.0);
    // When captureForAnimation() returns false, the value shows at once under a fresh generation
    // from beginAnimation().
    if (!animated) setPresentation(alpha_, scale_, beginAnimation());
    // A view below 1% alpha lets mouse events through, as does one with interaction disabled.
    applyTouchTransparency();
}

void View::setScale(double scale) {
    const bool animated = captureForAnimation(this);
    scale_ = scale;
    if (!animated) setPresentation(alpha_, scale_, beginAnimation());
}

void View::setPresentation(double alpha, double scale, quint64 generation) {
    // A presentation value from an older generation arriving after a newer one is dropped.
    if (generation != animationGeneration_) return;
    presentationAlpha_ = alpha;
    presentationScale_ = scale;
    applyEffect();
}

void View::setShadow(const Shadow &shadow) {
    shadow_ = shadow;
    applyEffect();
}

void View::applyEffect() {
    auto *effect = dynamic_cast<ViewEffect *>(graphicsEffect());
    // The effect is removed whenever it would change nothing: full alpha, scale 1 and no shadow.
    if (presentationAlpha_ >= 1 && presentationScale_ == 1 && shadow_.opacity <= 0) {
        if (effect) setGraphicsEffect(nullptr);
        return;
    }
    if (!effect) {
        effect = new ViewEffect(this);
        setGraphicsEffect(effect);
    }
    effect->setLook(presentationAlpha_, presentationScale_, shadow_);
}

void View::setUserInteractionEnabled(bool enabled) {
    userInteractionEnabled_ = enabled;
    applyTouchTransparency();
}

void View::applyTouchTransparency() {
    setAttribute(Qt::WA_TransparentForMouseEvents, !userInteractionEnabled_ || alpha_ < 0.01);
}

void View::addTapHandler(std::function<void()> handler) {
    tapHandlers_.push_back(std::move(handler));
}

void View::removeTapHandlers() {
    tapHandlers_.clear();
}

void View::mousePressEvent(QMouseEvent *event) {
    // Ignored presses go on to the parent widget, so views without tap handlers don't swallow
    // clicks.
    if (tapHandlers_.empty() || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    pressInside_ = true;
    event->accept();
}

void View::mouseReleaseEvent(QMouseEvent *event) {
    if (!pressInside_) {
        event->ignore();
        return;
    }
    pressInside_ = false;
    // A release outside the view cancels the tap.
    if (!rect().contains(event->position().toPoint())) return;
    // A handler may remove this view or add handlers: run a copy, stop once the view is gone.
    QPointer<View> self(this);
    const auto handlers = tapHandlers_;
    for (const auto &handler : handlers) {
        if (!self) return;
        handler();
    }
}

void View::addSubview(QWidget *view) {
    if (!view || view == this) return;
    // A view hidden by an explicit hide() stays hidden after being added.
    const bool hiddenOnPurpose = view->isHidden() && view->testAttribute(Qt::WA_WState_ExplicitShowHide);
    if (view->parentWidget() != this) view->setParent(this);
    // Raising makes the new subview the topmost, as if appended last.
    view->raise();
    if (!hiddenOnPurpose) view->show();
    setNeedsLayout();
}

void View::insertSubview(QWidget *view, int index) {
    addSubview(view);
    const QList<QWidget *> others = subviews();
    // After raising, the view is last. With subviews [a,b,c,v] and index 1, v goes under b, giving
    // [a,v,b,c]. An index at or past the others leaves it on top.
    if (index >= 0 && index < others.size() - 1 && others.at(index) != view)
        view->stackUnder(others.at(index));
}

void View::insertSubviewBelow(QWidget *view, QWidget *sibling) {
    addSubview(view);
    if (sibling && sibling->parentWidget() == this && sibling != view) view->stackUnder(sibling);
}

void View::insertSubviewAbove(QWidget *view, QWidget *sibling) {
    addSubview(view);
    if (!sibling || sibling->parentWidget() != this || sibling == view) return;
    const QList<QWidget *> all = subviews();
    const qsizetype above = all.indexOf(sibling) + 1;
    // When the sibling was directly below the raised view, the next entry is the view itself and
    // the order is already right.
    if (above < all.size() && all.at(above) != view) view->stackUnder(all.at(above));
}

void View::bringSubviewToFront(QWidget *view) {
    if (view && view->parentWidget() == this) view->raise();
}

void View::sendSubviewToBack(QWidget *view) {
    if (view && view->parentWidget() == this) view->lower();
}

void View::removeFromSuperview() {
    if (!parentWidget()) return;
    View *old = superview();
    hide();
    // The view is deleted later on the event loop, so it cannot be added again after removal.
    setParent(nullptr);
    deleteLater();
    if (old) old->setNeedsLayout();
}

View *View::superview() const {
    return qobject_cast<View *>(parentWidget());
}

QList<QWidget *> View::subviews() const {
    return findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
}

View *View::viewWithTag(int tag) {
    // Depth first, this view first: the first match in subview order wins.
    if (tag_ == tag) return this;
    for (QWidget *child : subviews()) {
        if (auto *view = qobject_cast<View *>(child)) {
            if (View *found = view->viewWithTag(tag)) return found;
        }
    }
    return nullptr;
}

bool View::isDescendantOfView(const QWidget *view) const {
    for (const QWidget *w = this; w; w = w->parentWidget())
        if (w == view) return true;
    return false;
}

bool View::endEditing(bool) {
    bool ended = false;
    // Every View descendant at any depth is checked, not just direct subviews.
    QList<View *> candidates = findChildren<View *>();
    candidates.prepend(this);
    for (View *view : candidates) {
        if (auto *field = qobject_cast<TextField *>(view); field && field->isEditing()) {
            field->resignFirstResponder();
            ended = true;
        } else if (auto *text = qobject_cast<TextView *>(view); text && text->isEditing()) {
            text->resignFirstResponder();
            ended = true;
        }
    }
    return ended;
}

QSizeF View::sizeThatFits(const QSizeF &) const {
    const QSizeF natural = intrinsicContentSize();
    const QSizeF current = frame().size();
    // A negative intrinsic dimension means none, so the current frame size is kept for it.
    return QSizeF(natural.width() >= 0 ? natural.width() : current.width(),
                  natural.height() >= 0 ? natural.height() : current.height());
}

void View::sizeToFit() {
    const QRectF f = frame();
    setFrame(QRectF(f.topLeft(), sizeThatFits(QSizeF(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX))));
}

void View::invalidateIntrinsicContentSize() {
    Q_EMIT intrinsicContentSizeInvalidated();
    // Only a view with constraints asks its superview to lay out again.
    if (!constraints_.empty())
        if (View *parent = superview()) parent->setNeedsLayout();
}

void View::layoutSubviews() {
    resolveConstraints();
}

void View::resolveConstraints() {
    QList<View *> constrained;
    for (QWidget *child : subviews()) {
        auto *view = qobject_cast<View *>(child);
        if (view && !view->constraints_.empty()) constrained.append(view);
    }
    // The stable sort keeps subview order among views with equal constraintOrder_.
    std::stable_sort(constrained.begin(), constrained.end(),
                     [](View *a, View *b) { return a->constraintOrder_ < b->constraintOrder_; });
    for (View *view : constrained) view->setFrame(ConstraintMaker::resolvedFrame(*view));
}

double View::fittingHeight(double width) {
    const QRectF saved = frame_;
    double needed = -1;
    {
        // Children are laid out at the requested width while measuring. The lowest bottom-pinned
        // child gives the height: a bottom at 180 with constant -12 needs 192. Without such a
        // child the result is -1.
        const ConstraintMaker::Measuring measuring;
        setFrame(QRectF(saved.topLeft(), QSizeF(width, saved.height())));
        resolveConstraints();
        for (QWidget *child : subviews()) {
            auto *view = qobject_cast<View *>(child);
            if (!view) continue;
            for (const Constraint &c : view->constraints_)
                if (ConstraintMaker::pinsToBottomEdge(*view, c))
                    needed = std::max(needed, view->frame().bottom() - c.constant);
        }
    }
    setFrame(saved);
    // Measuring left children at trial frames, so the whole tree is laid out again at the restored
    // frame.
    layoutTreeNow();
    return needed;
}

void View::layoutTreeNow() {
    runLayout();
    for (QWidget *child : subviews())
        if (auto *view = qobject_cast<View *>(child)) view->layoutTreeNow();
}

void View::setNeedsLayout() {
    needsLayout_ = true;
    // Any number of calls within one event-loop turn post a single layout.
    if (layoutPosted_) return;
    layoutPosted_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared first, so a request made during the layout posts a new one.
            layoutPosted_ = false;
            layoutIfNeeded();
        },
        Qt::QueuedConnection);
}

void View::runLayout() {
    needsLayout_ = false;
    inLayout_ = true;
    Q_EMIT willLayoutSubviews();
    layoutSubviews();
    Q_EMIT didLayoutSubviews();
    inLayout_ = false;
}

void View::layoutIfNeeded() {
    // The inLayout_ flag stops a layout re-entering itself. Children are visited even when this
    // view needed none.
    if (needsLayout_ && !inLayout_) runLayout();
    for (QWidget *child : subviews())
        if (auto *view = qobject_cast<View *>(child)) view->layoutIfNeeded();
}

void View::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    applyMask();
    // A resize lays out at once, unless it came from this view's own layout.
    if (!inLayout_) runLayout();
}

void View::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    paintBackground(painter);
}

void View::paintBackground(QPainter &painter) {
    const QColor background = presentationBackgroundColor();
    const bool fill = background.isValid() && background.alpha() > 0;
    const bool stroke = borderWidth_ > 0 && borderColor_.isValid();
    if (!fill && !stroke) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, cornerRadius_ > 0);
    // The stroke is centred on the path, so insetting by half the border keeps it inside the rect.
    // A radius of 10 with border 2 uses a path radius of 9, so the outer edge still follows 10.
    const QRectF area =
        QRectF(rect()).adjusted(borderWidth_ / 2, borderWidth_ / 2, -borderWidth_ / 2, -borderWidth_ / 2);
    const double radius = std::max(0.0, cornerRadius_ - borderWidth_ / 2);
    painter.setPen(stroke ? QPen(borderColor_, borderWidth_) : Qt::NoPen);
    painter.setBrush(fill ? QBrush(background) : Qt::NoBrush);
    painter.drawRoundedRect(area, radius, radius);
    painter.restore();
}

}  // namespace platform
