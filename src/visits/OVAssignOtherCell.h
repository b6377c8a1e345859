#pragma once

#include "platform/ui/TableViewCell.h"

#include <QPointer>
#include <functional>

struct OVAssignMember;
namespace platform {
class Button;
}

// A row of the sharing list: the colleague's name and a delete button.
class OVAssignOtherCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static const QString kIdentifier;

    explicit OVAssignOtherCell(Style style = Style::Default, const QString &reuseIdentifier = kIdentifier);

    // Sets everything the row shows.
    void configure(const OVAssignMember &member);

    // Runs on a tap on the delete button, with this cell.
    std::function<void(OVAssignOtherCell *)> deleteHandle;

    QPointer<platform::Button> deleteButton;

private:
    void setupViews();
};
