#pragma once

#include "gifts/HLRedeemListCtlDelegate.h"
#include "platform/ui/ViewController.h"

#include <QList>
#include <utility>

class HLRedeemListController;

// Plays the redemption screen's part for its lists: holds one list of each type 0 to 6, shows one at
// a time, and records what the lists ask of it.
class RedeemHostScreen : public platform::ViewController, public HLRedeemListCtlDelegate {
    Q_OBJECT
public:
    explicit RedeemHostScreen(QObject *parent = nullptr);

    // Puts the list of that type on screen, loading its view the first time.
    HLRedeemListController *showList(quint64 listType);
    HLRedeemListController *list(quint64 listType) const { return lists.at(int(listType)); }

    QString currentFireIds() override { return fairIds; }
    void shouldPopWithAccessDisable() override { ++popCount; }
    void shouldDisplaySuccessAlertCtl(quint64 alertType, const QVariantMap &backParamer) override {
        successAlerts.append({alertType, backParamer});
    }
    platform::NavigationController *fetchCurrentNavCtl() override { return navigationController(); }
    void shouldStopScanner() override {
        ++stopCount;
        scannerRunning = false;
    }
    void shouldStartScanner() override {
        ++startCount;
        scannerRunning = true;
    }

    QList<HLRedeemListController *> lists;
    QString fairIds = QStringLiteral("12,15");
    int popCount = 0;
    int stopCount = 0;
    int startCount = 0;
    bool scannerRunning = true;
    QList<std::pair<quint64, QVariantMap>> successAlerts;

protected:
    void viewDidLoad() override;
};
