#pragma once

#include "TicketCheckFixture.h"
#include "customers/OVCustomersOpeners.h"
#include "platform/media/SoundRecorder.h"
#include "platform/scan/CodeReader.h"
#include "platform/scan/FrameCodeReader.h"
#include "tickets/HLBarScanController.h"
#include "welfare/HLWelfareOpeners.h"

#include <optional>

namespace tickettest {

// The scan hub pushed over a plain opener, reading the frames a test shows it, against the fake
// organiser server on the virtual clock.
class ScanHubFixture : public TicketCheckFixture {
protected:
    // The checks a gate sends, and the two sounds the hub plays for what a scan found.
    static inline const QString kReview = QString::fromLatin1(OVReqMethod::kTicketsReview);
    static inline const QString kExhibitor = QString::fromLatin1(OVReqMethod::kCheckSellerExhibitorCode);
    static inline const QStringList kBeep{QStringLiteral("scannedCodeBeep")};
    static inline const QStringList kMismatch{QStringLiteral("scannedCodeMismatch")};

    HLBarScanController *openHub(ScanType type, const std::optional<OVTicketEntrance> &gate = std::nullopt) {
        return openHubWithCode(scanTypeCode(type), gate);
    }
    // As an opener sets the number, one the hub may not know.
    HLBarScanController *openHubWithCode(qint64 code,
                                         const std::optional<OVTicketEntrance> &gate = std::nullopt) {
        // The hub reaches the new-customer and cash-back forms through the openers the application registers.
        OVCustomersOpeners::registerOpeners();
        HLWelfareOpeners::registerOpeners();
        opener = show(new platform::ViewController);
        auto *hub = new HLBarScanController;
        hub->codeScanFromType = code;
        hub->ticketEntrance = gate;
        navigation().pushViewController(hub, true);
        settle(1);
        return hub;
    }

    // Shows the code to the camera; true when the reader decoded it.
    bool scan(const QString &code) {
        const bool read = ui.scan(code);
        ui.flush();
        return read;
    }

    // Waits for the reply to the next call of the method, then for what the reply shows.
    bool scanAndWait(const QString &code, const QString &method, const std::function<bool()> &shown) {
        const int before = server.count(method);
        if (!scan(code)) return false;
        if (!waitFor([&] { return server.count(method) > before; })) return false;
        return waitFor(shown);
    }

    static OVTicketEntrance gate() {
        OVTicketEntrance entrance;
        entrance.entranceId = QStringLiteral("7");
        entrance.name = QStringLiteral("西广场");
        return entrance;
    }

    platform::media::SoundRecorder sounds;
};

}  // namespace tickettest
