#pragma once

#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

#include <QPointer>
#include <functional>

// The search header of the compound search and the map place chooser: a white rounded field in a
// 50-point band. Every report is an optional block; text changes are reported once no composing
// (input-method) text remains.
class OVTopSearchView : public platform::View, public platform::TextFieldDelegate {
    Q_OBJECT
public:
    explicit OVTopSearchView(const QString &placeholder, QWidget *parent = nullptr);
    ~OVTopSearchView() override;

    QPointer<platform::TextField> searchBar;

    std::function<void(const QString &)> searchBarTextDidChangedBlcok;
    std::function<void(const QString &)> searchBarBeginEditingBlock;
    std::function<void(const QString &)> searchBarSearchClickBlock;
    std::function<void()> searchBarEndEditingBlock;

    bool textFieldShouldBeginEditing(platform::TextField *) override;
    void textFieldDidEndEditing(platform::TextField *) override;
    bool textFieldShouldReturn(platform::TextField *) override;

private:
    void textDidChange();
};
