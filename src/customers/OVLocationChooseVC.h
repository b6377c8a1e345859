#pragma once

#include "platform/foundation/SubmitGuard.h"
#include "platform/map/MapPlace.h"
#include "platform/net/RequestOwner.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <QGeoCoordinate>
#include <QList>
#include <QPointer>
#include <functional>
#include <optional>

class OVCreateGardenView;
class OVTopSearchView;
namespace platform {
class MapView;
class BarButtonItem;
namespace location {
class LocationManager;
}
}  // namespace platform

// Picks a place on the map: the phone's own place once located, or a place found by keyword.
// chooseType 1 creates a residential compound at the place; any other value hands the place back.
class OVLocationChooseVC : public platform::ViewController {
    Q_OBJECT
public:
    explicit OVLocationChooseVC(QObject *parent = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void setCurrentPoiInfo(const std::optional<platform::MapPlace> &place);
    void doneHandle();
    void reqForAddGarden();
    // Stops and starts the location updates: a new fix, then a new reverse geocoding.
    void relocation();

    uint chooseType = 0;
    std::function<void(const QString &name, double latitude, double longitude)> didFinishChooseLocationBlock;
    std::function<void(const QString &name, const QString &addr, const QString &gardenId)>
        didFinishCreateGardenBlock;

    std::optional<platform::MapPlace> currentPoiInfo;
    QList<platform::MapPlace> dataSource;
    QPointer<platform::MapView> mapView;
    QPointer<platform::location::LocationManager> locationManager;
    std::optional<QGeoCoordinate> userLocation;
    QPointer<OVTopSearchView> topSearchView;
    QPointer<platform::View> searchBgView;
    QPointer<platform::TableView> searchResultTable;
    QPointer<platform::Button> relocationButton;
    QPointer<OVCreateGardenView> createGardenView;
    QPointer<platform::BarButtonItem> doneItem;

private:
    void createUI();
    void didUpdateLocation(const QGeoCoordinate &coordinate);
    void didFailWithError(int code);
    void reverseGeocode(const QGeoCoordinate &coordinate);
    void searchTextDidChange(const QString &text);
    void searchPlaces(const QString &text);
    void showPin(const platform::MapPlace &place);
    void didChooseResult(int row);

    // A place picked from the search holds until the relocation button is tapped.
    bool placePicked_ = false;
    // Only the latest keyword search may fill the list.
    quint64 searchSerial_ = 0;
    // "新增小区"'s "确定" creates one compound at a time.
    platform::SubmitGuard addingGarden_;
    platform::net::RequestOwner requests_{this};
};
