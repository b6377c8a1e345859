#pragma once

#include "platform/ui/CellPress.h"
#include "platform/ui/View.h"

namespace platform {

class CollectionView;

// One item of a collection: a content view filling the cell, into which the cell's owner puts its
// views. A cell that leaves the screen waits in its collection's reuse pool; prepareForReuse() runs
// before another item takes it.
class CollectionViewCell : public View {
    Q_OBJECT
public:
    explicit CollectionViewCell(const QString &reuseIdentifier = {});

    QString reuseIdentifier() const { return reuseIdentifier_; }
    View *contentView() const { return contentView_; }

    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);

    // Clears the selection; subclasses clear what they show.
    virtual void prepareForReuse();

    CollectionView *collectionView() const;

protected:
    void layoutSubviews() override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString reuseIdentifier_;
    View *contentView_ = nullptr;
    bool selected_ = false;
    bool highlighted_ = false;
    CellPress press_;
};

}  // namespace platform
