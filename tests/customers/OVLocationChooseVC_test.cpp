/*
 * Tests drive the location chooser with a fake position source and a fake map service. A fix is
 * reverse-geocoded into a named place and the city is stored per account; a search overlay queries
 * the map service for places. Each place the person confirms goes back through
 * didFinishChooseLocationBlock, which the fixture records. Further tests cover a failed geocoding
 * that relocates on a timer and location errors. They also reach the chooser from the compound
 * search screen, where confirming a place opens a card that creates the compound on the server and
 * hands it to the search screen's delegate.
 */
#include "CustomerScreenFixture.h"
#include "NoPlaceSearchCity.h"

#include "account/GeneralProperty.h"
#include "customers/OVCreateGardenView.h"
#include "customers/OVGardenSearchVC.h"
#include "customers/OVLocationChooseVC.h"
#include "customers/OVTopSearchView.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/location/LocationManager.h"
#include "platform/map/MapView.h"
#include "platform/system/URLOpener.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "support/FakeMapService.h"
#include "support/FakePositionSource.h"
#include "support/SentRequests.h"
#include "uikit/OVAlertView.h"
#include "uikit/UIView+VQPlaceholderView.h"

#include <gtest/gtest.h>
#include <clocale>

using namespace Qt::StringLiterals;
using orvotest::FakeMapService;
using orvotest::FakePositionSource;
using orvotest::FakeReply;

namespace {

// Server method that creates a compound from the card's name, address and map point.
const QString kAdd = u"harlo.erp.xiaoqu.add"_s;
const QString kSearch = u"harlo.erp.xiaoqu.get_sel_list"_s;

// Follows the map service's point layout: x carries the longitude and y the latitude, so callers
// pass latitude first but it is stored second.
QJsonObject poi(const QString &name, const QString &addr, double latitude, double longitude) {
    return {{"name", name}, {"addr", addr}, {"point", QJsonObject{{"x", longitude}, {"y", latitude}}}};
}

// A null formatted leaves formatted_address out of the result, which forces the chooser to fall
// back on the pois. Status 0 marks the answer as a success.
QJsonObject geocoding(const QString &formatted, const QJsonArray &pois, const QString &city = u"上海市"_s) {
    QJsonObject result{{"addressComponent", QJsonObject{{"city", city}}}, {"pois", pois}};
    if (!formatted.isNull()) result.insert("formatted_address", formatted);
    return {{"status", 0}, {"result", result}};
}

class GardenReceiver : public QObject, public OVGardenSearchVCDelegate {
public:
    void didChooseGarden(const OVGardenModel &garden) override { chosen.append(garden); }
    QList<OVGardenModel> chosen;
};

class LocationChooser : public customertest::CustomerScreenFixture {
protected:
    // The account is set before any screen opens, because the city is stored under a key that ends
    // in this account (…_10001 below).
    void SetUp() override {
        CustomerScreenFixture::SetUp();
        orvoUser()->account = kAccount;
    }
    void TearDown() override {
        // Cleared before the base teardown, so the next test starts without an account.
        orvoUser()->account.clear();
        CustomerScreenFixture::TearDown();
    }

    // chooseType 0 is the plain location chooser. The block appends each hand-back, so a test can
    // check that exactly one happened.
    OVLocationChooseVC *open(uint chooseType = 0) {
        auto *chooser = new OVLocationChooseVC;
        chooser->chooseType = chooseType;
        chooser->didFinishChooseLocationBlock = [this](const QString &name, double latitude,
                                                       double longitude) {
            handedBack.append({name, latitude, longitude});
        };
        return push(chooser);
    }

    // The phone is located there and the map service's answer (naming a city) has been taken.
    void locate(double latitude, double longitude) {
        // Clears the stored city, so the wait below passes only once the answer to this fix has
        // been read and its city stored.
        noCity.forget();
        ASSERT_NE(FakePositionSource::latest(), nullptr);
        FakePositionSource::latest()->fix(latitude, longitude);
        ASSERT_TRUE(waitFor([&] { return !orvoUser()->poiSearchCity().isEmpty(); }));
        settle(1);
    }

    // A failing geocoding has been answered: its relocation is pending on the clock.
    void locateFailing(int pendingBefore) {
        FakePositionSource::latest()->fix(31.2, 121.5);
        // The request's time-out stays on the clock beside the relocation.
        ASSERT_TRUE(waitFor([&] { return clock.pendingCount() >= pendingBefore + 2; }));
    }

    bool doneEnabled(OVLocationChooseVC *chooser) const {
        // The done item's state is read from its custom view, which is what a tap reaches.
        return chooser->doneItem->customView()->isEnabled();
    }

    static inline const QString kAccount = u"10001"_s;

    // One hand-back from the chooser: the chosen name with its coordinates.
    struct Hand {
        QString name;
        double latitude, longitude;
    };

    // Installs the fake position source for the test's lifetime; FakePositionSource::latest() then
    // reaches the source the chooser created.
    FakePositionSource::Installer positions;
    FakeMapService map;
    customertest::NoPlaceSearchCity noCity{kAccount};
    QList<Hand> handedBack;
};

TEST_F(LocationChooser, ReverseGeocodingChoosesThePlaceAndStoresTheCity) {
    // A formatted address wins and keeps the fix's own point (31.2, 121.5). Without one, the first
    // poi's name and its own point are used. No pois, or a poi without a name, gives no place.
    const struct {
        const char *what;
        QJsonObject reply;
        QString name;  // empty: no place, "完成" stays off
        double latitude, longitude;
    } cases[] = {
        {"formatted address",
         geocoding(u"浦东新区世博馆路70号"_s, {poi(u"世博展览馆"_s, u"国展路"_s, 31.18, 121.49)}),
         u"浦东新区世博馆路70号"_s, 31.2, 121.5},
        {"nearby places only", geocoding(QString(), {poi(u"世博展览馆"_s, u"国展路"_s, 31.25, 121.25)}),
         u"世博展览馆"_s, 31.25, 121.25},
        {"nothing", geocoding(QString(), {}), QString(), 0, 0},
        {"a place without a name", geocoding(QString(), {poi(QString(), u"国展路"_s, 31.25, 121.25)}),
         QString(), 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        map.replyReverseGeocoding(c.reply);
        handedBack.clear();
        OVLocationChooseVC *chooser = open();
        EXPECT_EQ(chooser->title(), u"现居住地"_s);
        EXPECT_FALSE(doneEnabled(chooser));
        ASSERT_NO_FATAL_FAILURE(locate(31.2, 121.5));
        EXPECT_EQ(chooser->mapView->userLocation(), QGeoCoordinate(31.2, 121.5));
        EXPECT_TRUE(chooser->mapView->lastMoveAnimated() || !chooser->mapView->annotations().isEmpty());
        EXPECT_FALSE(chooser->locationManager->isUpdatingLocation()) << "one fix per start";
        EXPECT_EQ(orvoUser()->poiSearchCity(), u"上海市"_s);
        EXPECT_EQ(platform::UserDefaults::standard().string(u"OVUserDefaultsKeyOfLocationCityS_10001"_s),
                  u"上海市"_s);
        EXPECT_EQ(doneEnabled(chooser), !c.name.isEmpty());
        // Without a place, done cannot be tapped, so the chooser is popped by hand before the next
        // case opens a new one.
        if (c.name.isEmpty()) {
            EXPECT_TRUE(c.latitude != 0 || chooser->mapView->annotations().size() <= 1);
            navigation().popViewController(false);
            settle(1);
            continue;
        }
        ASSERT_EQ(chooser->mapView->annotations().size(), 1);
        EXPECT_EQ(chooser->mapView->annotations()[0].title, c.name);
        EXPECT_EQ(chooser->mapView->zoomLevel(), 18);
        EXPECT_EQ(chooser->mapView->annotationViews()[0]->objectName(), u"myAnnotation"_s);
        // Only the first case has latitude 31.2, so a single snapshot is taken.
        if (c.latitude == 31.2) ui.snapshot(u"location_chooser_pin"_s);
        ui.tap(u"完成"_s);
        settle(1);
        ASSERT_EQ(handedBack.size(), 1);
        EXPECT_EQ(handedBack[0].name, c.name);
        EXPECT_DOUBLE_EQ(handedBack[0].latitude, c.latitude);
        EXPECT_DOUBLE_EQ(handedBack[0].longitude, c.longitude);
        EXPECT_EQ(navigation().topViewController(), opener);
    }
    const QList<orvotest::RecordedRequest> asked = map.requests();
    ASSERT_FALSE(asked.isEmpty());
    // The first request sends the fix as "latitude,longitude" with six decimals.
    EXPECT_EQ(asked[0].query.value(u"location"_s), u"31.200000,121.500000"_s);
}

TEST_F(LocationChooser, AFailedGeocodingRetriesUntilTheUserTypes) {
    // Every reverse geocoding fails with HTTP 500 from here on, which starts the retry loop.
    map.reply(FakeMapService::reverseGeocodingPath(), FakeReply::httpError(500));
    OVLocationChooseVC *chooser = open();
    const int starts = FakePositionSource::starts();
    ASSERT_NO_FATAL_FAILURE(locateFailing(clock.pendingCount()));
    EXPECT_FALSE(doneEnabled(chooser));
    EXPECT_TRUE(orvoUser()->poiSearchCity().isEmpty());
    // The relocation is due 0.3 s after the failure: at 0.29 s nothing has restarted, and 0.02 s
    // later exactly one new start has happened.
    settle(0.29);
    EXPECT_EQ(FakePositionSource::starts(), starts);
    settle(0.02);
    EXPECT_EQ(FakePositionSource::starts(), starts + 1) << "relocated 0.3 s later";
    EXPECT_TRUE(chooser->locationManager->isUpdatingLocation());

    ASSERT_NO_FATAL_FAILURE(locateFailing(clock.pendingCount()));
    ui.type(chooser->topSearchView->searchBar, u"a"_s);
    settle(1);
    EXPECT_EQ(FakePositionSource::starts(), starts + 1) << "typing stops the retrying";
    // Exactly two geocoding requests went out, one for each fix, and none after the typing.
    EXPECT_TRUE(orvotest::nothingMoreSent(map, FakeMapService::reverseGeocodingPath(), 2));
}

// A place picked from the search is the person's choice: the retry loop of a failed geocoding stops, and
// neither a later fix nor a late answer replaces it; only the relocation button brings the located place.
TEST_F(LocationChooser, APickedPlaceOutlivesTheRetryLoop) {
    map.reply(FakeMapService::reverseGeocodingPath(), FakeReply::httpError(500));
    OVLocationChooseVC *chooser = open();
    const int starts = FakePositionSource::starts();
    ASSERT_NO_FATAL_FAILURE(locateFailing(clock.pendingCount()));
    settle(0.31);
    ASSERT_EQ(FakePositionSource::starts(), starts + 1) << "the retry loop restarted locating";

    // The default place search answers with two places, which is why the tests wait for
    // dataSource.size() == 2.
    map.replyPlaceSearch(FakeMapService::defaultPlaceSearch());
    ui.type(chooser->topSearchView->searchBar, u"b"_s);
    settle(0.1);
    ASSERT_TRUE(waitFor([&] { return chooser->dataSource.size() == 2; }));
    settle(1);
    ui.tap(u"世茂滨江花园"_s);
    settle(1);
    EXPECT_FALSE(chooser->locationManager->isUpdatingLocation()) << "the pick stops the locating";

    // The map service is back; a fix that was still on its way comes in.
    map.replyReverseGeocoding(geocoding(u"浦东新区世博馆路70号"_s, {}));
    const int asked = map.count(FakeMapService::reverseGeocodingPath());
    // The fix is delivered only if a source still exists, since the pick has stopped locating.
    if (FakePositionSource *source = FakePositionSource::latest()) source->fix(31.2, 121.5);
    settle(1);
    EXPECT_EQ(FakePositionSource::starts(), starts + 1);
    // No geocoding request follows the late fix, so the picked place cannot be overwritten by its
    // answer.
    EXPECT_TRUE(orvotest::nothingMoreSent(map, FakeMapService::reverseGeocodingPath(), asked));
    ui.tap(u"完成"_s);
    settle(1);
    ASSERT_EQ(handedBack.size(), 1);
    EXPECT_EQ(handedBack[0].name, u"世茂滨江花园"_s);
}

TEST_F(LocationChooser, TheRelocationButtonBringsTheLocatedPlaceBackAfterAPick) {
    map.replyReverseGeocoding(geocoding(u"浦东新区世博馆路70号"_s, {}));
    OVLocationChooseVC *chooser = open();
    ASSERT_NO_FATAL_FAILURE(locate(31.2, 121.5));
    map.replyPlaceSearch(FakeMapService::defaultPlaceSearch());
    ui.type(chooser->topSearchView->searchBar, u"b"_s);
    settle(0.1);
    ASSERT_TRUE(waitFor([&] { return chooser->dataSource.size() == 2; }));
    settle(1);
    ui.tap(u"世茂滨江花园"_s);
    settle(1);
    ASSERT_EQ(chooser->currentPoiInfo->name, u"世茂滨江花园"_s);

    // The button starts locating again. After the new fix is geocoded, the current place switches
    // from the pick back to the formatted address.
    ui.tap(chooser->relocationButton);
    ASSERT_NO_FATAL_FAILURE(locate(31.2, 121.5));
    ASSERT_TRUE(waitFor([&] { return chooser->currentPoiInfo->name == u"浦东新区世博馆路70号"_s; }));
    settle(1);
}

TEST_F(LocationChooser, LocationErrorsStopAndOnlyADenialAlerts) {
    OVLocationChooseVC *chooser = open();
    // ClosedError stops locating silently, with no alert shown.
    FakePositionSource::latest()->fail(QGeoPositionInfoSource::ClosedError);
    settle(1);
    EXPECT_FALSE(chooser->locationManager->isUpdatingLocation());
    EXPECT_EQ(OVAlertView::currentAlertView(), nullptr);

    ui.tap(chooser->relocationButton);
    ASSERT_TRUE(chooser->locationManager->isUpdatingLocation());
    // Only AccessError raises the alert about disabled location services. Its settings button
    // opens "app-settings:".
    FakePositionSource::latest()->fail(QGeoPositionInfoSource::AccessError);
    settle(1);
    EXPECT_FALSE(chooser->locationManager->isUpdatingLocation());
    EXPECT_TRUE(ui.showsText(u"定位服务被禁用"_s));
    EXPECT_TRUE(ui.showsText(u"请在iPhone的\"设置-隐私-定位服务\"中允许欧沃使用定位服务"_s));
    platform::system::clearOpenedURLs();
    ui.tap(u"去设置"_s);
    settle(1);
    EXPECT_EQ(platform::system::openedURLs(), QStringList{u"app-settings:"_s});
}

TEST_F(LocationChooser, AKeywordHeldATenthOfASecondSearchesAndAResultReplacesThePin) {
    map.replyReverseGeocoding(geocoding(u"世博馆路70号"_s, {}));
    OVLocationChooseVC *chooser = open();
    ASSERT_NO_FATAL_FAILURE(locate(31.2, 121.5));
    const QString searchPath = FakeMapService::placeSearchPath();

    // The overlay appears at the first character. The search itself waits until a keyword has been
    // held for 0.1 s.
    ui.type(chooser->topSearchView->searchBar, u"x"_s);
    EXPECT_FALSE(chooser->searchBgView->isHidden());
    // Deleting the character within the 0.1 s cancels the pending search and hides the overlay
    // again, so nothing reaches the map service.
    ui.backspace();
    settle(0.5);
    EXPECT_TRUE(orvotest::nothingSent(map, searchPath)) << "a character typed and deleted within 0.1 s";
    EXPECT_TRUE(chooser->searchBgView->isHidden());

    // A non-zero status is a failure: the overlay shows the failure text instead of results.
    map.replyPlaceSearch({{"status", 1}, {"message", "bad"}});
    // The & and # must go out as part of one q value. region must stay the stored city, not the
    // "x" smuggled in the keyword.
    ui.typeIntoFocus(u"a&region=x#"_s);
    settle(0.1);
    // The service counts the request before the screen reads the answer: wait for what it shows.
    ASSERT_TRUE(waitFor(
        [&] { return map.count(searchPath) == 1 && ui.showsText(u"获取周边信息失败，请稍后重试"_s); }));
    settle(1);
    const auto query = map.last(searchPath).query;
    EXPECT_EQ(query.value(u"q"_s), u"a&region=x#"_s);
    EXPECT_EQ(query.value(u"region"_s), u"上海市"_s);
    EXPECT_EQ(query.value(u"page_size"_s), u"15"_s);

    // A successful answer with an empty results array shows the empty text, and the bar keeps its
    // focus for another try.
    map.replyPlaceSearch({{"status", 0}, {"results", QJsonArray{}}});
    ui.backspace();
    settle(0.1);
    ASSERT_TRUE(waitFor([&] { return map.count(searchPath) == 2 && ui.showsText(u"暂无内容"_s); }));
    settle(1);
    EXPECT_TRUE(chooser->topSearchView->searchBar->isEditing()) << "the bar stays usable";
    ui.snapshot(u"location_chooser_overlay"_s);

    map.replyPlaceSearch(FakeMapService::defaultPlaceSearch());
    ui.typeIntoFocus(u"b"_s);
    settle(0.1);
    ASSERT_TRUE(waitFor([&] { return map.count(searchPath) == 3 && chooser->dataSource.size() == 2; }));
    settle(1);
    // Picking a place closes the overlay, empties its list and moves the single pin to that place.
    ui.tap(u"世茂滨江花园"_s);
    settle(1);
    EXPECT_TRUE(chooser->searchBgView->isHidden());
    EXPECT_TRUE(chooser->dataSource.isEmpty());
    ASSERT_EQ(chooser->mapView->annotations().size(), 1);
    EXPECT_EQ(chooser->mapView->annotations()[0].title, u"世茂滨江花园"_s);
    EXPECT_EQ(chooser->currentPoiInfo->name, u"世茂滨江花园"_s);
}

TEST_F(LocationChooser, ANewCompoundIsCreatedAndHandedToTheCompoundSearchsOpener) {
    // The formatted address 新路1号 becomes both the card's name and its address; the nearby poi is
    // ignored.
    map.replyReverseGeocoding(geocoding(u"新路1号"_s, {poi(u"别处"_s, u"别路"_s, 31.25, 121.25)}));
    server.reply(kSearch, orvotest::ok(QJsonObject{{"rows", QJsonArray{}}}));
    GardenReceiver receiver;
    auto *search = new OVGardenSearchVC;
    search->setDelegate(&receiver);
    push(search);
    ui.type(search->topSearchView->searchBar, u"新"_s);
    ui.pressReturn();
    // The search reply is an empty rows array, so the add button appears.
    ASSERT_TRUE(waitFor([&] { return search->addGardenBtn && !search->addGardenBtn->isHidden(); }));
    settle(1);
    ui.tap(u"新增小区"_s);
    settle(1);
    auto *chooser = top<OVLocationChooseVC>();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->title(), u"新增小区"_s);
    ASSERT_NO_FATAL_FAILURE(locate(31.2, 121.5));

    // The server reads a point whatever the phone's language.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    server.reply(kAdd, orvotest::failure(3, u"小区已存在"_s));
    // Tapping done twice still leaves a single card.
    ui.tap(u"完成"_s);
    ui.tap(u"完成"_s);
    settle(1);
    EXPECT_EQ(ui.findAll<OVCreateGardenView>().size(), 1);
    // Both labels carry a leading space before the place's text.
    EXPECT_EQ(chooser->createGardenView->titleContentLabel->text(), u" 新路1号"_s);
    EXPECT_EQ(chooser->createGardenView->subTitleContentLabel->text(), u" 新路1号"_s);
    ui.snapshot(u"location_chooser_card"_s);
    ui.tap(u"确定"_s);
    ASSERT_TRUE(waitFor([&] { return ui.hudText(chooser->view()).contains(u"小区已存在"_s); }));
    // The failure's toast lasts 1.2 s, and the card stays so confirm can be tapped again.
    settle(1.2);
    EXPECT_FALSE(ui.hudText(chooser->view()).contains(u"小区已存在"_s)) << "a toast of 1.2 s";
    EXPECT_NE(chooser->createGardenView, nullptr) << "the card stays for another try";

    // The id comes back as a number. The handed garden carries it as the string "4321" and has no
    // area or jp.
    server.reply(kAdd, orvotest::ok(QJsonObject{{"id", 4321}}));
    ui.tap(u"确定"_s);
    // Success pops both the chooser and the search screen, leaving the opener on top.
    ASSERT_TRUE(waitFor([&] { return navigation().topViewController() == opener; }));
    settle(1);
    std::setlocale(LC_NUMERIC, before.c_str());
    EXPECT_EQ(server.last(kAdd).params.value(u"map_point"_s), u"121.500000,31.200000"_s);
    EXPECT_EQ(server.last(kAdd).params.value(u"name"_s), u"新路1号"_s);
    EXPECT_EQ(server.last(kAdd).params.value(u"addr"_s), u"新路1号"_s);
    ASSERT_EQ(receiver.chosen.size(), 1);
    EXPECT_EQ(receiver.chosen[0].mId, u"4321"_s);
    EXPECT_EQ(receiver.chosen[0].name, u"新路1号"_s);
    EXPECT_EQ(receiver.chosen[0].addr, u"新路1号"_s);
    EXPECT_TRUE(receiver.chosen[0].area_code_name.isEmpty());
    EXPECT_TRUE(receiver.chosen[0].jp.isEmpty());
}

TEST_F(LocationChooser, CancelRemovesTheCardAndABareStackReturnsToTheRoot) {
    map.replyReverseGeocoding(geocoding(u"世博馆路70号"_s, {}));
    server.reply(kAdd, orvotest::ok(QJsonObject{{"id", "9"}}));
    // chooseType 1 opens the chooser directly, with no search screen before it. Done still opens
    // the creation card.
    OVLocationChooseVC *chooser = open(1);
    ASSERT_NO_FATAL_FAILURE(locate(31.2, 121.5));
    ui.tap(u"完成"_s);
    settle(1);
    // Cancel removes the card; the card's name field text is gone from the screen.
    ui.tap(u"取消"_s);
    settle(1);
    EXPECT_EQ(chooser->createGardenView, nullptr);
    EXPECT_FALSE(ui.showsText(u"小区名称"_s));
    ui.tap(u"完成"_s);
    settle(1);
    ui.tap(u"确定"_s);
    ASSERT_TRUE(waitFor([&] { return navigation().topViewController() == opener; }));
    settle(1);
    // The opener is then the only controller left on the stack.
    EXPECT_EQ(navigation().viewControllers().size(), 1);
}

}  // namespace
