#pragma once

#include <QObject>
#include <QPointer>

namespace platform {

class TextField;
class View;

// The return key of a screen's one-line fields: it moves the keyboard to the next field, in the order
// the fields stand on screen, and on the last field it is the done key and ends editing. Fields are
// looked up when the key is pressed, so rows a table makes later take part. Lives as long as its view.
class KeyboardReturnKeyHandler : public QObject {
    Q_OBJECT
public:
    explicit KeyboardReturnKeyHandler(View *root);
    ~KeyboardReturnKeyHandler() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TextField *fieldOf(QObject *watched) const;
    void returnPressed(TextField *field);

    QPointer<View> root_;
};

}  // namespace platform
