/*
 * Builds the host's seven lists, one for each type from 0 to 6, and shows one of them at a time,
 * filling the host's safe area.
 */
#include "RedeemHostScreen.h"

#include "gifts/HLRedeemListController.h"
#include "platform/ui/ConstraintMaker.h"

RedeemHostScreen::RedeemHostScreen(QObject *parent) : platform::ViewController(parent) {
    setTitle(QStringLiteral("兑奖"));
    // Lists are appended in type order, so an index equals its type, and list() depends on that.
    for (quint64 type = 0; type <= 6; ++type) {
        auto *list = new HLRedeemListController(this);
        list->setListType(type);
        list->setDelegate(this);
        lists.append(list);
    }
}

void RedeemHostScreen::viewDidLoad() {
    view()->setBackgroundColor(Qt::white);
}

HLRedeemListController *RedeemHostScreen::showList(quint64 listType) {
    HLRedeemListController *shown = list(listType);
    // Only views already loaded are hidden, so this check loads no other list.
    for (HLRedeemListController *other : lists)
        if (other != shown && other->isViewLoaded()) other->view()->setHidden(true);
    platform::View *page = shown->view();
    // The page is added and constrained only the first time, so repeat calls add no duplicate
    // constraints.
    if (page->superview() != view()) {
        view()->addSubview(page);
        platform::ConstraintMaker::make(page).edges(view()->safeArea());
    }
    page->setHidden(false);
    // Lays out at once, so frames are current when the list is returned.
    view()->layoutIfNeeded();
    return shown;
}
