#include "uikit/HLCollectionView.h"

// The back-swipe is shared only while the content sits at or left of its start; any other
// recognizer is not shared.
bool HLCollectionView::shouldRecognizeSimultaneouslyWithGestureRecognizer(Recognizer other) const {
    return contentOffset().x() <= 0 && other == Recognizer::BackSwipe;
}
