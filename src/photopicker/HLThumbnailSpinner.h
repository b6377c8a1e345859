#pragma once

#include "platform/ui/ActivityIndicator.h"

// The spinner a thumbnail shows while its picture is on its way: grey on the cell's light ground, centred in
// the thumbnail, taking no touches. A large picture decodes for long, and a cell that shows nothing
// meanwhile looks broken.
class HLThumbnailSpinner : public platform::ActivityIndicator {
    Q_OBJECT
public:
    explicit HLThumbnailSpinner(QWidget *parent);

    // Turning and seen, or hidden and still.
    void setLoading(bool loading);
    // Centred in the thumbnail's frame.
    void centreIn(const QRectF &thumbnail);
};
