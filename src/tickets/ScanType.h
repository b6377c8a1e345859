#pragma once

#include <QtGlobal>

// What a code read by the scan hub is for; its opener chooses it. The hub's integer property carries the
// number: the two functions below are the only place where a number and a type meet.
enum class ScanType : qint64 {
    HandBack = 0,  // the text goes back to the opener's block (a form's ticket-number row)
    NewCustomer = 1,
    HomeownerGate = 2,
    CardGate = 3,
    ExhibitorGate = 4,
    Gifts = 5,
    TurnCash = 6,
    SellerGifts = 7,
    Welfare = 8,
    WebPage = 9,  // the text goes back to the web page that asked for a scanner
};

// The number the hub's property carries for the type.
constexpr qint64 scanTypeCode(ScanType type) {
    return static_cast<qint64>(type);
}

// The type of a number; a number the hub does not know hands the text back as HandBack does.
constexpr ScanType scanTypeFromCode(qint64 code) {
    const bool known = code >= scanTypeCode(ScanType::HandBack) && code <= scanTypeCode(ScanType::WebPage);
    return known ? static_cast<ScanType>(code) : ScanType::HandBack;
}
