/*
 * Small view helpers: a hairline view, a clipped rounded border, and a tap hook. The tap hook
 * keeps one TapBlock child per view, found again by its object name, and every tap handler reads
 * that holder's shared block when the tap comes.
 */
#include "uikit/UIView+XXKit.h"

#include <memory>

namespace {

using Block = std::shared_ptr<std::function<void()>>;

// The view's one stored block, shared by every handler the calls added.
class TapBlock : public QObject {
public:
    explicit TapBlock(platform::View *view)
        : QObject(view), block(std::make_shared<std::function<void()>>()) {
        // The object name is how ov_tapHandle finds this holder on later calls.
        setObjectName(name());
    }
    static QString name() { return QStringLiteral("ov_tapHandle"); }
    Block block;
};

}  // namespace

platform::View *initLineViewWithFrame(const QRectF &frame) {
    auto *line = new platform::View(frame);
    line->setBackgroundColor(QColor(222, 223, 225));
    return line;
}

void addCornerWithCornerRadius(platform::View *view, double cornerRadius, const QColor &color) {
    view->setClipsToBounds(true);
    view->setBorderWidth(0.5);
    view->setBorderColor(color);
    view->setCornerRadius(cornerRadius);
}

void ov_tapHandle(platform::View *view, std::function<void()> block) {
    view->setUserInteractionEnabled(true);
    QObject *found = view->findChild<QObject *>(TapBlock::name(), Qt::FindDirectChildrenOnly);
    auto *holder = found ? static_cast<TapBlock *>(found) : new TapBlock(view);
    *holder->block = std::move(block);
    // Handlers keep only a weak pointer: once the holder, a child of view, is destroyed, taps do
    // nothing; an empty block is skipped too.
    view->addTapHandler([stored = std::weak_ptr<std::function<void()>>(holder->block)] {
        if (auto block = stored.lock(); block && *block) (*block)();
    });
}
