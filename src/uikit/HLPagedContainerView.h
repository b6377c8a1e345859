#pragma once

#include "platform/ui/View.h"

#include <QHash>
#include <QPointer>
#include <functional>

namespace platform {
class ViewController;
}
class HLCollectionView;

// Pages side by side, one screen wide, swiped sideways and settling on a whole page. A page is made
// when it first comes into sight and stays alive with the container.
class HLPagedContainerView : public platform::View {
    Q_OBJECT
public:
    explicit HLPagedContainerView(QWidget *parent = nullptr);

    std::function<int()> numberOfLists;
    // The page at index; the container takes it as a child of its own.
    std::function<platform::ViewController *(int index)> initListAtIndex;
    // The pages moved: the offset in pages.
    std::function<void(double position)> didScroll;
    // A swipe settled on a page.
    std::function<void(int index)> didSelectIndex;

    HLCollectionView *scrollView() const { return scrollView_; }
    void reloadData();
    void scrollToIndex(int index);
    int currentIndex() const { return current_; }
    // The page made for index, or nullptr while it has not been shown.
    platform::ViewController *listAtIndex(int index) const { return pages_.value(index); }

    void layoutSubviews() override;

private:
    void placePages();
    void loadPage(int index);
    void loadVisiblePages();

    HLCollectionView *scrollView_ = nullptr;
    QHash<int, QPointer<platform::ViewController>> pages_;
    int current_ = 0;
};
