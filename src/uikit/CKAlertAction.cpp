/*
 * Builds a shared alert action from its title and an optional handler.
 */
#include "uikit/CKAlertAction.h"

std::shared_ptr<CKAlertAction> CKAlertAction::actionWithTitle(const QString &title, Handler handler) {
    auto action = std::make_shared<CKAlertAction>();
    action->title_ = title;
    action->actionHandler = std::move(handler);
    return action;
}
