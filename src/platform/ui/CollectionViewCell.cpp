/*
 * Gives a collection cell a content view that always fills it, and turns a left-button press and
 * release on the cell into a tap reported to its owning collection. While a press is in progress,
 * the highlight is driven through a callback handed to press_, and prepareForReuse() puts the
 * press, highlight and selection back to their plain state.
 */
#include "platform/ui/CollectionViewCell.h"

#include "platform/ui/CollectionView.h"

#include <QMouseEvent>

namespace platform {

CollectionViewCell::CollectionViewCell(const QString &reuseIdentifier) : reuseIdentifier_(reuseIdentifier) {
    // The content view is a Qt child of the cell, so it is deleted with the cell; layoutSubviews()
    // resizes it to the cell's bounds.
    contentView_ = new View(this);
}

void CollectionViewCell::setSelected(bool selected) {
    selected_ = selected;
}

void CollectionViewCell::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
}

// Any press still in progress is dropped, so the next item starts with no press, highlight or
// selection.
void CollectionViewCell::prepareForReuse() {
    press_.reset();
    setHighlighted(false);
    setSelected(false);
}

// Only a cell whose direct parent widget is a CollectionView has a collection; for any other cell
// this is nullptr, so its presses are ignored and no tap is reported.
CollectionView *CollectionViewCell::collectionView() const {
    return qobject_cast<CollectionView *>(parentWidget());
}

void CollectionViewCell::layoutSubviews() {
    View::layoutSubviews();
    contentView_->setFrame(bounds());
}

void CollectionViewCell::mousePressEvent(QMouseEvent *event) {
    CollectionView *collection = collectionView();
    // An ignored press goes on to the parent widget, as Qt does for mouse events.
    if (event->button() != Qt::LeftButton || !collection || !collection->allowsSelection()) {
        event->ignore();
        return;
    }
    event->accept();
    press_.press([this](bool on) { setHighlighted(on); });
}

void CollectionViewCell::mouseReleaseEvent(QMouseEvent *event) {
    // Only a release that press_ accepts counts as a tap; cellTapped is private to the collection
    // and reachable because the cell is its friend.
    if (!press_.release(this, event, [this](bool on) { setHighlighted(on); })) return;
    if (CollectionView *collection = collectionView()) collection->cellTapped(this);
}

}  // namespace platform
