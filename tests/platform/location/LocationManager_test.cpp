/*
 * Tests LocationManager against NMEA replay files. Each test writes sentences with their checksums
 * to a temporary file, points ORVO_NMEA_FILE at it, requests a location and advances the fixture's
 * clock. A request's completion is called once: with a coordinate when a sentence carries a
 * position, or empty at the time-out. It is never called after a newer request has replaced it or
 * the manager has been destroyed.
 */
#include "platform/location/LocationManager.h"
#include "support/ClockFixture.h"
#include "support/EventLoop.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>
#include <QTemporaryFile>

using platform::location::LocationManager;

namespace {

class Location : public orvotest::ClockFixture {
protected:
    // Points the position source at a replay of these NMEA sentences (checksums added).
    void replay(const QList<QByteArray> &bodies) {
        ASSERT_TRUE(file_.open());
        for (const QByteArray &body : bodies) {
            quint8 sum = 0;
            // The checksum is the XOR of every byte between '$' and '*', written as two upper-case
            // hex digits; a sum of 0x0A, for example, becomes "0A" through the padding.
            for (char c : body) sum ^= quint8(c);
            file_.write('$' + body + '*' + QByteArray::number(sum, 16).toUpper().rightJustified(2, '0') +
                        "\r\n");
        }
        file_.flush();
        // variable_ is declared after file_, so the variable is restored before the temporary file
        // is removed.
        variable_ =
            std::make_unique<orvotest::ScopedEnvironment>("ORVO_NMEA_FILE", file_.fileName().toLocal8Bit());
    }

    struct Answer {
        int calls = 0;
        std::optional<QGeoCoordinate> coordinate;
    };

    // Captures the answer by reference, so the Answer must outlive the request; each call is
    // counted and the last coordinate kept.
    static LocationManager::Completion recordInto(Answer &answer) {
        return [&answer](const std::optional<QGeoCoordinate> &coordinate) {
            ++answer.calls;
            answer.coordinate = coordinate;
        };
    }

private:
    QTemporaryFile file_;
    std::unique_ptr<orvotest::ScopedEnvironment> variable_;
};

const QByteArray kFix = "GPRMC,020000.00,A,3113.8240,N,12128.4220,E,0.0,0.0,131226,,,A";
const QByteArray kNoFix = "GPRMC,020000.00,V,,,,,,,131226,,,N";

TEST_F(Location, TheFirstFixOfTheReplayAnswersOnce) {
    ASSERT_NO_FATAL_FAILURE(replay({kFix, "GPRMC,020001.00,A,3113.8240,N,12128.4220,E,0.0,0.0,131226,,,A"}));
    LocationManager manager;
    Answer answer;
    manager.requestLocation(recordInto(answer));
    ASSERT_TRUE(orvotest::waitUntil([&] { return answer.calls > 0; }));
    ASSERT_TRUE(answer.coordinate.has_value());
    EXPECT_NEAR(answer.coordinate->latitude(), 31.2304, 1e-4);
    EXPECT_NEAR(answer.coordinate->longitude(), 121.4737, 1e-4);
    EXPECT_FALSE(manager.isLocating());
    // The second sentence's time stamp is a second after the first's, so it has been replayed by
    // now, yet it must not call the completion again.
    clock.advance(1.5);  // the replay's second fix comes now
    clock.advance(10);
    // Once the source is gone nothing can answer any more.
    ASSERT_TRUE(
        orvotest::waitUntil([&] { return manager.findChildren<QGeoPositionInfoSource *>().isEmpty(); }));
    EXPECT_EQ(answer.calls, 1);
}

TEST_F(Location, NoFixAnswersNothingAtTheTimeOut) {
    ASSERT_NO_FATAL_FAILURE(replay({kNoFix}));
    LocationManager manager;
    // In seconds of the fixture's clock: nothing at 4.9 s, one empty answer at 5.1 s.
    manager.locationTimeout = 5;
    Answer answer;
    manager.requestLocation(recordInto(answer));
    clock.advance(4.9);
    EXPECT_EQ(answer.calls, 0);
    EXPECT_TRUE(manager.isLocating());
    clock.advance(0.2);
    EXPECT_EQ(answer.calls, 1);
    EXPECT_FALSE(answer.coordinate.has_value());
    EXPECT_FALSE(manager.isLocating());
}

TEST_F(Location, TheReplayKeepsThePaceOfItsTimeStamps) {
    ASSERT_NO_FATAL_FAILURE(
        replay({kNoFix, "GPRMC,020003.00,A,3113.8240,N,12128.4220,E,0.0,0.0,131226,,,A"}));
    LocationManager manager;
    Answer answer;
    manager.requestLocation(recordInto(answer));
    // The position comes in a sentence stamped three seconds after the first, so it arrives
    // between 2.9 s and 3.1 s.
    clock.advance(2.9);
    EXPECT_EQ(answer.calls, 0);
    clock.advance(0.2);
    ASSERT_TRUE(orvotest::waitUntil([&] { return answer.calls > 0; }));
    EXPECT_TRUE(answer.coordinate.has_value());
}

TEST_F(Location, ANewRequestReplacesTheRunningOne) {
    ASSERT_NO_FATAL_FAILURE(replay({kNoFix}));
    LocationManager manager;
    manager.locationTimeout = 5;
    Answer first, second;
    manager.requestLocation(recordInto(first));
    // The second request at 3 s replaces the first. At 6 s the first's five-second time-out would
    // have fallen due, but it is void; the second's falls due at 8 s, giving one empty answer.
    clock.advance(3);
    manager.requestLocation(recordInto(second));
    clock.advance(3);
    EXPECT_EQ(first.calls, 0) << "the first request's time-out is void";
    EXPECT_EQ(second.calls, 0);
    clock.advance(2);
    EXPECT_EQ(first.calls, 0);
    EXPECT_EQ(second.calls, 1);
}

// The replay file shipped with the application must carry a position.
TEST_F(Location, TheShippedReplayHasAFix) {
    orvotest::ScopedEnvironment variable("ORVO_NMEA_FILE",
                                         LocationManager::shippedReplayFile().toLocal8Bit());
    LocationManager manager;
    Answer answer;
    manager.requestLocation(recordInto(answer));
    ASSERT_TRUE(orvotest::waitUntil([&] { return answer.calls > 0; }));
    EXPECT_TRUE(answer.coordinate.has_value());
}

TEST_F(Location, AManagerDestroyedWhileLocatingCallsNothing) {
    ASSERT_NO_FATAL_FAILURE(replay({kNoFix}));
    Answer answer;
    {
        LocationManager manager;
        manager.requestLocation(recordInto(answer));
    }
    // Twenty seconds lies well past any time-out, yet the manager was destroyed inside the block
    // above, so nothing answers.
    clock.advance(20);
    EXPECT_EQ(answer.calls, 0);
}

}  // namespace
