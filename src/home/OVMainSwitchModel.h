#pragma once

#include <QJsonArray>

// What the server switches on for the home screen: the homeowner check in the shortcut row, the grid's
// optional features, and the prize-redemption notes handed on to the redemption screen.
struct OVMainSwitchModel {
    bool checkTicketShow = false;  // "is_open"
    bool redeemShow = false;       // "dui_jiang_state"
    bool saleTicketShow = false;   // "entry_sell"
    bool booksShow = false;        // "draw_list"
    int duijiangNoteState = 0;     // "duijiang_note_state"
    QJsonArray duijiangNoteList;   // "duijiang_sel_note"
};
