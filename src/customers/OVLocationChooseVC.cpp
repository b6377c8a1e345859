/*
 * Lets a person pick a place on a map, either the phone's own position turned into a named place
 * by reverse geocoding, or a result of a keyword search typed in the header. It then hands the
 * place back or, in chooseType 1, creates a residential compound there. viewDidLoad starts the
 * location manager, while viewWillAppear and viewWillDisappear attach and detach its callbacks. A
 * valid fix flows through didUpdateLocation into reverseGeocode, which sets currentPoiInfo and
 * pins the place. Header typing runs a delayed search that fills dataSource and an overlay table;
 * choosing a row sets placePicked_, which keeps later fixes and geocoding answers from overwriting
 * the choice. The done button calls didFinishChooseLocationBlock, or opens a create card whose
 * confirm calls reqForAddGarden.
 */
#include "customers/OVLocationChooseVC.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Channel.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Map.h"
#include "account/GeneralProperty.h"
#include "customers/CustomerResources.h"
#include "customers/OVCreateGardenView.h"
#include "customers/OVTopSearchView.h"
#include "platform/device/DeviceInfo.h"
#include "platform/foundation/Guard.h"
#include "platform/foundation/Scheduler.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/location/LocationManager.h"
#include "platform/map/MapView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "uikit/OVAlertView.h"
#include "uikit/OVSystemSettingHelper.h"
#include "uikit/UIBarButtonItem+HLCreate.h"
#include "uikit/UIColor+HLHexString.h"
#include "uikit/UIView+HLProgressHUD.h"
#include "uikit/UIView+VQPlaceholderView.h"

using namespace Qt::StringLiterals;
using platform::ConstraintMaker;

namespace {

// Object name given to every pin view made in viewForAnnotation.
const QString kPinReuseName = u"myAnnotation"_s;

// A non-zero bottom safe-area inset counts as a home indicator; the relocate button then sits 88
// above the bottom instead of 64.
bool hasHomeIndicator() {
    return platform::DeviceInfo::safeAreaInsets().bottom() > 0;
}

}  // namespace

OVLocationChooseVC::OVLocationChooseVC(QObject *parent) : platform::ViewController(parent) {}

void OVLocationChooseVC::viewDidLoad() {
    loadCustomerResources();
    // chooseType must be set before the view loads, since the title and, later, doneHandle's
    // branch both read it.
    setTitle(chooseType == 1 ? u"新增小区"_s : u"现居住地"_s);
    platform::BarButtonItem *done = itemWithTarget(
        this, [this] { doneHandle(); }, u"完成"_s);
    navigationItem()->setRightBarButtonItem(done);
    doneItem = done;
    // Runs after doneItem is set, so the done button starts disabled until a named place exists.
    setCurrentPoiInfo(std::nullopt);
    // The map takes horizontal drags; only a drag from the very edge goes back.
    setBackSwipeEdgeWidth(30);
    createUI();

    auto *manager = new platform::location::LocationManager(this);
    manager->desiredAccuracy = platform::location::LocationManager::Accuracy::BestForNavigation;
    manager->locationTimeout = 5;
    locationManager = manager;
    // Updates start here, but the update and failure callbacks are only attached in
    // viewWillAppear.
    manager->startUpdatingLocation();
}

void OVLocationChooseVC::createUI() {
    auto *header = new OVTopSearchView(u"输入地点名称搜索"_s, view());
    ConstraintMaker::make(header)
        .top(view()->anchors().top)
        .left(view()->anchors().left)
        .right(view()->anchors().right)
        .height(50);
    header->searchBarTextDidChangedBlcok =
        platform::guard(this, [this](const QString &text) { searchTextDidChange(text); });
    // The search button does nothing; searching follows the typed text through
    // searchTextDidChange.
    header->searchBarSearchClickBlock = [](const QString &) {};
    topSearchView = header;

    auto *map = new platform::MapView(view());
    map->setZoomLevel(platform::MapView::kMaximumZoomLevel);
    ConstraintMaker::make(map)
        .top(header->anchors().bottom)
        .left(view()->anchors().left)
        .right(view()->anchors().right)
        .bottom(view()->anchors().bottom);
    mapView = map;

    auto *reloc = new platform::Button(platform::Button::Type::System, view());
    reloc->setImage(platform::Image::named(u"OV_locChoose_reloc"_s));
    reloc->setImage(platform::Image::named(u"OV_locChoose_reloc_high"_s), platform::Button::Highlighted);
    ConstraintMaker::make(reloc)
        .left(view()->anchors().left, 15)
        .bottom(view()->anchors().bottom, hasHomeIndicator() ? -88 : -64)
        .size({50, 50});
    // The person asks for their own place again: the located place may replace a picked one.
    connect(reloc, &platform::Button::touchUpInside, this, [this] {
        placePicked_ = false;
        relocation();
    });
    relocationButton = reloc;

    // The overlay covers the map below the header and stays hidden until text is typed; it holds
    // the result table and the placeholder views.
    auto *overlay = new platform::View(view());
    ConstraintMaker::make(overlay)
        .top(header->anchors().bottom)
        .left(view()->anchors().left)
        .right(view()->anchors().right)
        .bottom(view()->anchors().bottom);
    overlay->setHidden(true);
    searchBgView = overlay;

    auto *table = new platform::TableView(platform::TableView::Style::Plain, overlay);
    table->setSeparatorColor(QColor(222, 223, 225));
    table->setSeparatorInset({0, 0, 0, 0});
    table->setBackgroundColor(colorWithHexString(u"F8F8F8"_s));
    table->setTableFooterView(new platform::View);
    table->setRowHeight(44);
    ConstraintMaker::make(table).edges(overlay->anchors());
    table->dataSource.numberOfRows = [this](platform::TableView *, int) { return int(dataSource.size()); };
    table->dataSource.cellForRow = [this](platform::TableView *tv, platform::IndexPath path) {
        // The cell is dequeued by identifier without registration, so a new default cell is made
        // whenever none comes back.
        platform::TableViewCell *cell = tv->dequeueReusableCell(u"placeCell"_s);
        if (!cell)
            cell = new platform::TableViewCell(platform::TableViewCell::Style::Default, u"placeCell"_s);
        // A row past the end of dataSource shows empty text instead of reading out of range.
        cell->textLabel()->setText(path.row < dataSource.size() ? dataSource[path.row].name : QString());
        return cell;
    };
    table->delegate.didSelectRow = [this](platform::TableView *tv, platform::IndexPath path) {
        tv->deselectRow(path, true);
        if (path.row < dataSource.size()) didChooseResult(path.row);
    };
    // Dragging the results puts the keyboard away.
    table->scrollDelegate.willBeginDragging = [this](platform::ScrollView *) {
        topSearchView->searchBar->resignFirstResponder();
    };
    searchResultTable = table;
}

void OVLocationChooseVC::viewWillAppear(bool) {
    // The map and the location service report only while the screen is shown.
    mapView->viewForAnnotation = [](platform::MapView *,
                                    const platform::MapAnnotation &) -> platform::View * {
        auto *pin = new platform::ImageView(platform::Image::named(u"OV_LocChoose_mark"_s));
        pin->setObjectName(kPinReuseName);
        pin->sizeToFit();
        return pin;
    };
    locationManager->didUpdateLocation = platform::guard(
        this, [this](const QGeoPositionInfo &location) { didUpdateLocation(location.coordinate()); });
    locationManager->didFailWithError = platform::guard(this, [this](int code) { didFailWithError(code); });
}

void OVLocationChooseVC::viewWillDisappear(bool) {
    // Clearing the three callbacks means that fixes, failures and pin requests are not handled
    // while the screen is covered; viewWillAppear sets them again.
    mapView->viewForAnnotation = nullptr;
    locationManager->didUpdateLocation = nullptr;
    locationManager->didFailWithError = nullptr;
}

void OVLocationChooseVC::setCurrentPoiInfo(const std::optional<platform::MapPlace> &place) {
    currentPoiInfo = place;
    // The button is enabled only for a place with a non-empty name. A geocoding answer whose place
    // has an empty name leaves it disabled, and doneHandle checks the same rule.
    if (doneItem && doneItem->customView())
        doneItem->customView()->setEnabled(place && !place->name.isEmpty());
}

void OVLocationChooseVC::didUpdateLocation(const QGeoCoordinate &coordinate) {
    // Invalid fixes are ignored and updates keep running.
    if (!coordinate.isValid()) return;
    // Updates stop at the first valid fix; relocation starts them again.
    locationManager->stopUpdatingLocation();
    userLocation = coordinate;
    mapView->updateUserLocation(coordinate);
    // After a pick, the user's own dot still moves, but the map is not recentred and no geocoding
    // replaces the picked place.
    if (placePicked_) return;
    mapView->setCenterCoordinate(coordinate, true);
    reverseGeocode(coordinate);
}

void OVLocationChooseVC::reverseGeocode(const QGeoCoordinate &coordinate) {
    requests_.own(OVBaseReq::other_requestForPoiSearchWithLocationCoorDinate(
        coordinate, platform::guard(this, [this](bool success, const QList<platform::MapPlace> &,
                                                 const std::optional<platform::MapPlace> &place,
                                                 const QString &city, const QString &) {
            // An answer that comes after the person picked a place neither replaces it nor retries.
            if (placePicked_) return;
            // A failed geocoding retries 0.3 later through relocation: a new fix, then a new
            // geocoding. This repeats until it succeeds, a place is picked, or typing cancels the
            // pending call.
            if (!success) {
                // A delayed call of this screen: a text change in the header cancels it.
                platform::dispatch::after(0.3, this, [this] { relocation(); });
                return;
            }
            setCurrentPoiInfo(place);
            // The city goes both to the user object and to the user defaults; searchPlaces reads
            // poiSearchCity to scope keyword searches.
            if (!city.isEmpty()) {
                orvoUser()->setPoiSearchCity(city);
                platform::UserDefaults &defaults = platform::UserDefaults::standard();
                defaults.setValue(ov_userDefaluts(u"OVUserDefaultsKeyOfLocationCityS"_s), city);
                defaults.synchronize();
            }
            // No place at all: nothing to pin.
            if (place) showPin(*place);
        })));
}

void OVLocationChooseVC::relocation() {
    locationManager->stopUpdatingLocation();
    locationManager->startUpdatingLocation();
}

void OVLocationChooseVC::didFailWithError(int code) {
    if (code == platform::location::LocationManager::Denied) {
        auto *alert = new OVAlertView(
            u"定位服务被禁用"_s, u"请在iPhone的\"设置-隐私-定位服务\"中允许欧沃使用定位服务"_s,
            [](OVAlertView *, bool, qint64) { OVSystemSettingHelper::ov_gotoSystermSettings(); }, u"去设置"_s,
            {});
        alert->show();
    }
    locationManager->stopUpdatingLocation();
}

void OVLocationChooseVC::showPin(const platform::MapPlace &place) {
    // All earlier pins are removed, so at most one pin shows.
    mapView->removeAnnotations();
    const platform::MapAnnotation pin{place.coordinate, place.name};
    mapView->addAnnotation(pin);
    mapView->showAnnotations({pin}, false);
}

void OVLocationChooseVC::searchTextDidChange(const QString &text) {
    // The pending keyword search and a pending relocation alike.
    platform::dispatch::cancelPreviousPerformRequests(this);
    // Cleared text hides the overlay after the pending calls are cancelled, so no late search
    // reopens it.
    if (text.isEmpty()) {
        searchBgView->setHidden(true);
        return;
    }
    searchBgView->setHidden(false);
    // Each keystroke cancels the previous scheduled search, so only text left unchanged for 0.1 is
    // searched; typing "ab" quickly gives one search, for "ab".
    platform::dispatch::after(0.1, this, [this, text] { searchPlaces(text); });
}

void OVLocationChooseVC::searchPlaces(const QString &text) {
    vq_showPlaceholderViewWithType(searchBgView, 0, u"加载中"_s, {});
    // Each search takes a new serial. For example, "a" gets 1 and "ab" gets 2, and an answer for 1
    // that arrives after 2 was sent is dropped.
    const quint64 serial = ++searchSerial_;
    requests_.own(OVBaseReq::other_requestforSearchWithCity(
        orvoUser()->poiSearchCity(), text, 15,
        platform::guard(this, [this, serial](bool success, const QList<platform::MapPlace> &places,
                                             const QString &message) {
            if (serial != searchSerial_) return;
            if (!success) {
                // A failure shows the server's message in the overlay and keeps the previous
                // dataSource.
                vq_showPlaceholderViewWithType(searchBgView, 1, message, {});
                return;
            }
            dataSource = places;
            searchResultTable->reloadData();
            if (places.isEmpty())
                vq_showPlaceholderViewWithType(searchBgView, 2, u"暂无内容"_s, {});
            else
                vq_removePlaceholderView(searchBgView);
        })));
}

void OVLocationChooseVC::didChooseResult(int row) {
    topSearchView->searchBar->resignFirstResponder();
    // Copied before dataSource is cleared below.
    const platform::MapPlace place = dataSource[row];
    // The person's choice ends the automatic locating: no retry and no later answer may replace it.
    placePicked_ = true;
    // Cancels a pending geocoding retry and a pending keyword search alike.
    platform::dispatch::cancelPreviousPerformRequests(this);
    locationManager->stopUpdatingLocation();
    setCurrentPoiInfo(place);
    showPin(place);
    dataSource.clear();
    searchResultTable->reloadData();
    searchBgView->setHidden(true);
}

void OVLocationChooseVC::doneHandle() {
    if (!currentPoiInfo || currentPoiInfo->name.isEmpty()) return;
    // Any mode but 1 hands back the name and the coordinate, then leaves.
    if (chooseType != 1) {
        if (didFinishChooseLocationBlock)
            didFinishChooseLocationBlock(currentPoiInfo->name, currentPoiInfo->coordinate.latitude(),
                                         currentPoiInfo->coordinate.longitude());
        if (navigationController()) navigationController()->popViewController(true);
        return;
    }
    // At most one create card at a time; a second tap on done while it is shown does nothing.
    if (createGardenView) return;
    auto *card = new OVCreateGardenView(u"新增小区"_s, u"小区名称"_s, currentPoiInfo->name, u"小区地址"_s,
                                        currentPoiInfo->address, view());
    ConstraintMaker::make(card).edges(view()->anchors());
    card->didClickCancelBtnBlock = platform::guard(this, [this] {
        // Deletes the card and clears the pointer, so a later done builds a new one.
        if (createGardenView) createGardenView->deleteLater();
        createGardenView = nullptr;
    });
    card->didClickDoneBtnBlock = platform::guard(this, [this] { reqForAddGarden(); });
    createGardenView = card;
}

void OVLocationChooseVC::reqForAddGarden() {
    // Returns at once when no place is set or a create request is already under way;
    // addingGarden_.end wraps the answer handler below.
    if (!currentPoiInfo || !addingGarden_.begin()) return;
    // Copied, so the answer handler uses the place that was submitted.
    const platform::MapPlace place = *currentPoiInfo;
    hl_showActivityMessage(view(), u"正在请求，请稍后"_s);
    // asprintf formats in the C locale whatever the phone's language: the server reads a point.
    const QString mapPoint =
        QString::asprintf("%f,%f", place.coordinate.longitude(), place.coordinate.latitude());
    requests_.own(OVBaseReq::customerReqForGardenAdd(
        place.name, place.address, mapPoint,
        addingGarden_.end(platform::guard(
            this, [this, place](bool success, const QString &message, const QString &gardenId) {
                if (!success) {
                    // On failure the card stays open, so the person can confirm again.
                    hl_showError(view(), message);
                    return;
                }
                hl_hideHUD(view());
                // The creator is told before any screen is popped.
                if (didFinishCreateGardenBlock)
                    didFinishCreateGardenBlock(place.name, place.address, gardenId);
                platform::NavigationController *navigation = navigationController();
                if (!navigation) return;
                const QList<platform::ViewController *> screens = navigation->viewControllers();
                // Back to the screen that opened the compound search; on a shorter stack, to the root.
                if (screens.size() >= 3)
                    navigation->popToViewController(screens[screens.size() - 3], true);
                else
                    navigation->popToRootViewController(true);
            }))));
}
