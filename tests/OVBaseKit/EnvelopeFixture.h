/*
 * Gives envelope tests a fake organiser server and a way to set or clear the shared user's sid,
 * skey and agent; TearDown clears all three, so a signed-in state never carries into the next
 * test. post sends params through PXNetWorking to the given address, or to the interface's common
 * domain when none is given. It then runs the event loop until either callback has fired and
 * returns what was heard.
 */
#pragma once

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVInterface.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/PXNetWorking.h"
#include "account/GeneralProperty.h"
#include "support/EventLoop.h"
#include "support/FakeOrganiserServer.h"

#include <gtest/gtest.h>
#include <optional>

// A fake organiser server and the one user, signed in or not, for tests of the envelope.
class EnvelopeFixture : public ::testing::Test {
protected:
    // calls counts callbacks from both the success and the failure path, so a test can check that
    // exactly one ran; done turns true after the first.
    struct Outcome {
        std::optional<QByteArray> reply;
        std::optional<platform::net::Error> error;
        int calls = 0;
        bool done() const { return calls > 0; }
    };

    void TearDown() override { signIn({}, {}, {}); }

    static void signIn(const QString &sid, const QString &skey, const QString &agent) {
        const std::shared_ptr<OVUser> user = orvoUser();
        user->sid = sid;
        user->skey = skey;
        user->currentAgent = agent;
    }

    // Posts params to the API address and waits for the request to end.
    Outcome post(const QVariantMap &params, const QString &url = {}) {
        Outcome outcome;
        PXNetWorking::postWithUrl(url.isEmpty() ? OVInterface::sharedInterface().commonDomain() : url, false,
                                  params, record(outcome), fail(outcome));
        EXPECT_TRUE(orvotest::waitUntil([&] { return outcome.done(); }));
        return outcome;
    }

    // The block captures outcome by reference, and post keeps outcome on its stack until waitUntil
    // returns, so the block writes into the value that post returns.
    static PXNetWorking::Success record(Outcome &outcome) {
        return [&outcome](const QByteArray &reply) {
            outcome.reply = reply;
            ++outcome.calls;
        };
    }
    static PXNetWorking::Failure fail(Outcome &outcome) {
        return [&outcome](const platform::net::Error &error) {
            outcome.error = error;
            ++outcome.calls;
        };
    }

    orvotest::FakeOrganiserServer server;
};
