#pragma once

#include "platform/ui/View.h"

#include <QPointer>

namespace platform {

class Timer;

// The look shared by the pull-to-refresh header and the load-more footer: a line of grey text, with a
// turning spinner or an arrow before it.
class RefreshStatusView : public View {
    Q_OBJECT
public:
    enum class Mark { None, ArrowDown, ArrowUp, Spinner };

    explicit RefreshStatusView(QWidget *parent = nullptr);
    ~RefreshStatusView() override;

protected:
    void showStatus(const QString &text, Mark mark);
    void paintEvent(QPaintEvent *event) override;

private:
    QString text_;
    Mark mark_ = Mark::None;
    int spinnerStep_ = 0;
    QPointer<Timer> spinner_;
};

}  // namespace platform
