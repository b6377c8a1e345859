/*
 * Sets the spinner up grey, hidden and ignoring touches; the cell then toggles it and centres it
 * over the thumbnail.
 */
#include "photopicker/HLThumbnailSpinner.h"

HLThumbnailSpinner::HLThumbnailSpinner(QWidget *parent) : ActivityIndicator(parent) {
    setColor(QColor(0x99, 0x99, 0x99));
    setUserInteractionEnabled(false);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setHidden(true);
}

void HLThumbnailSpinner::setLoading(bool loading) {
    setHidden(!loading);
    if (loading)
        startAnimating();
    else
        stopAnimating();
}

void HLThumbnailSpinner::centreIn(const QRectF &thumbnail) {
    const QSizeF size = intrinsicContentSize();
    // Origin is the centre minus half the natural size.
    setFrame(QRectF(thumbnail.center() - QPointF(size.width(), size.height()) / 2, size));
}
