#pragma once

#include <QString>
#include <QtGlobal>

// What the redemption screen does with a scanned or typed code: decided by the code's length and digits,
// the screen's mode and the state of the list on show. A message means the code is refused with it.
struct HLRedeemCodeDispatch {
    enum class Action { Message, TicketLookup, PhoneLookup, OrderLookup, GiftLookup };

    // The list on show, as far as the decision needs it.
    struct State {
        bool announce = false;
        quint64 listType = 0;
        bool ticketInputed = false;
        bool enableGiftInput = false;
        int listOrderCount = 0;
    };

    Action action = Action::Message;
    QString message;

    static HLRedeemCodeDispatch decide(const QString &code, const State &state);

    bool isTicketLookup() const { return action == Action::TicketLookup || action == Action::PhoneLookup; }
    bool operator==(const HLRedeemCodeDispatch &) const = default;
};
