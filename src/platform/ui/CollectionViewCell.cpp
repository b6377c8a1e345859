#include "platform/ui/CollectionViewCell.h"

#include "platform/ui/CollectionView.h"

#include <QMouseEvent>

namespace platform {

CollectionViewCell::CollectionViewCell(const QString &reuseIdentifier) : reuseIdentifier_(reuseIdentifier) {
    contentView_ = new View(this);
}

void CollectionViewCell::setSelected(bool selected) {
    selected_ = selected;
}

void CollectionViewCell::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
}

void CollectionViewCell::prepareForReuse() {
    pressed_ = false;
    setHighlighted(false);
    setSelected(false);
}

CollectionView *CollectionViewCell::collectionView() const {
    return qobject_cast<CollectionView *>(parentWidget());
}

void CollectionViewCell::layoutSubviews() {
    View::layoutSubviews();
    contentView_->setFrame(bounds());
}

void CollectionViewCell::mousePressEvent(QMouseEvent *event) {
    CollectionView *collection = collectionView();
    if (event->button() != Qt::LeftButton || !collection || !collection->allowsSelection()) {
        event->ignore();
        return;
    }
    event->accept();
    pressed_ = true;
    setHighlighted(true);
}

void CollectionViewCell::mouseReleaseEvent(QMouseEvent *event) {
    if (!pressed_) {
        event->ignore();
        return;
    }
    pressed_ = false;
    setHighlighted(false);
    if (!rect().contains(event->position().toPoint())) return;
    if (CollectionView *collection = collectionView()) collection->cellTapped(this);
}

}  // namespace platform
