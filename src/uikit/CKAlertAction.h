#pragma once

#include <QString>
#include <functional>
#include <memory>

// One button of the centred alert card; the handler, when there is one, gets the action.
class CKAlertAction {
public:
    using Handler = std::function<void(CKAlertAction *action)>;

    static std::shared_ptr<CKAlertAction> actionWithTitle(const QString &title, Handler handler = {});

    QString title() const { return title_; }
    Handler actionHandler;

private:
    QString title_;
};
