#pragma once

#include "platform/ui/CollectionView.h"

// A collection view that lets the stack's full-screen back swipe act while it is scrolled to its
// left edge, and keeps every other gesture to itself.
class HLCollectionView : public platform::CollectionView {
    Q_OBJECT
public:
    using CollectionView::CollectionView;

    // The kinds of gesture that may want to act together with this view's own scrolling.
    enum class Recognizer { BackSwipe, Other };

    bool shouldRecognizeSimultaneouslyWithGestureRecognizer(Recognizer other) const;
};
