#pragma once
// A fresh `tracker` process on its own database for each test, and the
// players a scenario needs. The program hashes passwords with its real
// (interactive) work factors, so scenarios register and sign in only as
// often as they must.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "foundations/tag_record.h"
#include "foundations/windows1250.h"
#include "tests/support/tracker_process.h"
#include "tests/tracker/integration/tracker_client.h"

namespace dorva::test {

class TrackerE2eTest : public ::testing::Test {
protected:
    void SetUp() override { tracker.Start(); }

    TrackerClient Guest() {
        TrackerClient client(tracker);
        const std::string reply = client.Enter();
        EXPECT_EQ(GetTag(reply, "CO"), "OK") << reply;
        return client;
    }

    // A registered user signed in on a session that began as a guest, as
    // the client's registration panel leaves it.
    TrackerClient Registered(const std::string& name, const std::string& password) {
        TrackerClient client = Guest();
        const std::string registered = client.Register(name, password);
        EXPECT_EQ(GetTag(registered, "CO"), "REGOK") << registered;
        const std::string signedIn = client.SignIn(name, password);
        EXPECT_EQ(GetTag(signedIn, "CO"), "OK") << signedIn;
        return client;
    }

    // Polls `condition` until it holds or `timeout` passes.
    static bool WaitUntil(const std::function<bool()>& condition,
                          std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return true;
    }

    static std::string Tag(const std::string& record, const std::string& key) { return GetTag(record, key); }
    static std::string Cz(const char* utf8) { return Utf8ToCp1250(utf8); }

    TrackerProcess tracker;
};

}  // namespace dorva::test
