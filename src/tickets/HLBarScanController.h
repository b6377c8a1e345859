#pragma once

#include "platform/ui/ViewController.h"
#include "tickets/OVTicketEntrance.h"

#include <QString>
#include <functional>
#include <optional>

namespace platform {
class Button;
class Label;
}  // namespace platform

// The scan hub: reads codes and routes each by its scan type. This screen covers the hand-back route and
// web addresses; the camera and the business routes of the other scan types come with the tickets screens.
class HLBarScanController : public platform::ViewController {
    Q_OBJECT
public:
    explicit HLBarScanController(QObject *parent = nullptr);

    qint64 codeScanFromType = 0;
    // Called with a read text for scan types without a route of their own, before the scanner closes.
    std::function<void(const QString &text)> scanFinishBlock;
    // The top bar's title; "扫一扫" when none is set.
    QString topBarTitle;
    // The gate chosen for a gate check; absent when the fair has no gate.
    std::optional<OVTicketEntrance> ticketEntrance;

    // The router: every decoded code arrives here.
    void didFinishScan(const QString &text);
    // The top bar's back button: closes the scanner and hands nothing back.
    void clickNavLeftBtn();
    // The card gate's "蓝牙扫码": a scanner gun types the codes instead of the camera reading them.
    void didClickBlueScanBtn();

    platform::Label *titleLabel = nullptr;
    platform::Button *backButton = nullptr;
    platform::Button *blueScanButton = nullptr;  // card gate only

protected:
    void viewDidLoad() override;
};
