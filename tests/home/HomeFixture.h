#pragma once

#include "home/OVMainVC.h"
#include "support/FakeMapService.h"
#include "support/LaunchFixture.h"
#include "support/ScopedEnvironment.h"
#include "uikit/CKAlertViewController.h"

#include <QJsonObject>
#include <QTemporaryFile>
#include <future>
#include <memory>

namespace platform {
class Button;
}

namespace hometest {

// The calls the notice tests hold and answer under the notice.
inline const QString kReview = QStringLiteral("harlo.erp.scene.tickets_review");
inline const QString kGates = QStringLiteral("harlo.erp.appticket.ticket_entrance_list");
inline const QString kGetWelfare = QStringLiteral("harlo.erp.vrk.getUserWelfare");

// The staff member 10001, signed in on an earlier run: a launch goes straight to the home screen. The
// city is known unless a test forgets it, so the home screen locates nothing by default.
class HomeFixture : public orvotest::LaunchFixture {
protected:
    static constexpr char kAccount[] = "10001";
    static QString cityKey();

    void SetUp() override;
    void TearDown() override;

    // Saves the sign-in, launches and waits for the server switches' answer (the grid is rebuilt then).
    OVMainVC &launchHome(const QJsonObject &switches = {});
    // "is_open" answered with these fields under "data".
    void replySwitches(const QJsonObject &data);
    void forgetCity();
    // The replayed position source: fixes at Shanghai, or sentences without a fix.
    void replayPosition(bool withFix);
    // The titles of the grid's buttons, in order.
    QStringList gridTitles() const;
    // The grid's button of a feature.
    platform::Button *gridButton(const QString &title) const;
    void tapGrid(const QString &title);
    OVMainVC &home() const;
    // The "新版本" notice shown in the window, while it is up.
    CKAlertViewController *versionNotice() const;
    // The server offers version 1.0.1 (newer); the first version check's answer waits until
    // answerVersion(), later checks are answered at once.
    void holdNewerVersion();
    void answerVersion();

    orvotest::FakeMapService map;

private:
    std::promise<void> versionAnswer_;
    bool versionAnswered_ = true;
    std::unique_ptr<QTemporaryFile> nmea_;
    std::unique_ptr<orvotest::ScopedEnvironment> nmeaVariable_;
};

}  // namespace hometest
