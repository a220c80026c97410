#pragma once
// A TrackerService on a memory store with a hand-driven clock, and a small
// client that signs its requests the way the real one does.

#include <gtest/gtest.h>
#include <sodium.h>

#include <memory>
#include <mutex>
#include <string>

#include "foundations/tag_record.h"
#include "tracker/protocol/secrets.h"
#include "tracker/protocol/tracker_service.h"
#include "tracker/store/memory_store.h"

namespace dorva::tracker::test {

class ManualClock : public ServiceClock {
public:
    double SteadySeconds() override { return now; }
    LocalTime LocalNow() override { return local; }
    void Advance(double seconds) {
        now += seconds;
        local.secondsOfDay += seconds;
    }

    double now = 5000;
    LocalTime local{2026, 12, 13, 9 * 3600 + 5 * 60 + 3};
};

// What a client keeps between requests.
struct Client {
    std::string name;
    std::string token;
    std::string guestKey;
    std::string chck = "   ";
};

class ServiceTest : public ::testing::Test {
protected:
    ServiceTest() {
        config.hashOpsLimit = crypto_pwhash_OPSLIMIT_MIN;
        config.hashMemLimit = crypto_pwhash_MEMLIMIT_MIN;
        config.administrators = {"Boss"};
        config.newestVersion = 200040003;
        // Tests enter dozens of players from one address; the rates have
        // their own tests, which set them.
        config.newGuestsPerAddress = {};
        config.gamesPerSession = config.gamesPerAddress = {};
        config.messagesPerSession = config.messagesPerAddress = {};
        config.chatPerSession = config.chatPerAddress = {};
        Restart();
    }

    // A new service on the same store, as after a kill and a restart.
    void Restart() {
        service.reset();
        service = std::make_unique<TrackerService>(store, config, clock, [this](std::string_view line) {
            std::lock_guard lock(logMutex);
            log += line;
        });
    }

    // Everything the service logged, and a fresh start of the log.
    std::string Log() {
        std::lock_guard lock(logMutex);
        return log;
    }
    void ClearLog() {
        std::lock_guard lock(logMutex);
        log.clear();
    }

    // As the HTTP layer asks: slow records are admitted first.
    std::string Ask(const std::string& record) {
        const RequestContext context{address};
        if (service->IsSlow(record)) {
            if (auto answer = service->Admit(record, context)) return *answer;
            const std::string reply = service->Handle(record, RequestContext{address, true});
            service->ReleasePlace();
            return reply;
        }
        return service->Handle(record, context);
    }

    // A signed request: the command's elements, then "CHCK", "CST", "UNM".
    std::string Send(Client& client, const std::string& co, const std::string& elements = {}) {
        const std::string reply = Ask(MakeTag("CO", co) + elements + MakeTag("CHCK", client.chck) +
                                      MakeTag("CST", client.token) + MakeTag("UNM", client.name));
        // The client keeps the marks of the lists it received.
        const char* marks[] = {"OLCK", "GLCK", "T3CK"};
        for (int i = 0; i < 3; ++i) {
            const std::string mark = GetTag(reply, marks[i]);
            if (mark.size() == 1) client.chck[static_cast<std::size_t>(i)] = mark[0];
        }
        return reply;
    }

    Client Enter(const std::string& elements = {}) {
        const std::string reply = Ask(MakeTag("CO", "PRICHOD") + MakeTag("V1", "2") + MakeTag("V2", "4") +
                                      MakeTag("V3", "3") + elements + MakeTag("CHCK", "   "));
        EXPECT_EQ(GetTag(reply, "CO"), "OK") << reply;
        return Client{GetTag(reply, "UNM"), GetTag(reply, "CSTR"), GetTag(reply, "NHSH")};
    }

    // A registered user, signed in on a session that began as a guest.
    Client Registered(const std::string& name, const std::string& password = "heslo1",
                      const std::string& sex = "M") {
        Client client = Enter();
        const std::string reg = Send(client, "REGISTRACE",
                                     MakeTag("JMENO", name) + MakeTag("PASSWORD", password) +
                                         MakeTag("POHLAVI", sex) + MakeTag("EMAIL", ""));
        EXPECT_EQ(GetTag(reg, "CO"), "REGOK") << reg;
        const std::string login =
            Send(client, "LOGIN", MakeTag("JMENO", name) + MakeTag("PASSWORD", password));
        EXPECT_EQ(GetTag(login, "CO"), "OK") << login;
        client.name = GetTag(login, "NAME");
        return client;
    }

    // The administrator "Boss", registered as "tracker add-user" does (no
    // request may register the name), then signed in. Restarts the service,
    // so it comes before anyone else enters.
    Client Administrator(const std::string& password = "heslo1") {
        const auto order = static_cast<long long>(store.Load().users.size()) + 1;
        store.AddUser(UserRecord{"Boss", HashPassword(password, config.hashOpsLimit, config.hashMemLimit),
                                 "M", "", 1000, 0, 0, order});
        Restart();
        Client client = Enter();
        const std::string login =
            Send(client, "LOGIN", MakeTag("JMENO", "Boss") + MakeTag("PASSWORD", password));
        EXPECT_EQ(GetTag(login, "CO"), "OK") << login;
        client.name = GetTag(login, "NAME");
        return client;
    }

    std::string PollGame(Client& client, const std::string& gameId, const std::string& extra = {},
                         const std::string& n = "2", const std::string& q = " ") {
        return Send(client, "RFSHGAME1",
                    MakeTag("GAMEID", gameId) + MakeTag("N", n) + MakeTag("Q", q) + extra);
    }

    // A new game with both seats taken and agreed: board 2 runs. Its id.
    std::string StartGame(Client& noughts, Client& crosses, const std::string& name) {
        const std::string gameId = GetTag(Send(noughts, "CGAME", MakeTag("NAZEV", name)), "GAMEID");
        EXPECT_FALSE(gameId.empty());
        PollGame(noughts, gameId, MakeTag("SetMeAs", "O"), "");
        PollGame(crosses, gameId, MakeTag("SetMeAs", "X"), "");
        PollGame(noughts, gameId, MakeTag("START", "1"));
        const std::string started = PollGame(crosses, gameId, MakeTag("START", "1"));
        EXPECT_EQ(GetTag(started, "QREF").substr(0, 3), "121");
        EXPECT_EQ(GetTag(started, "GAMENUM"), "2");
        return gameId;
    }

    static std::string Tag(const std::string& record, const std::string& key) { return GetTag(record, key); }

    static constexpr const char* kBadRequest = "<CO>ERROR</CO><TYP>BADREQUEST</TYP>";

    std::string address = "10.0.0.7";  // where the requests come from
    MemoryStore store;
    ManualClock clock;
    ServiceConfig config;
    std::mutex logMutex;
    std::string log;
    std::unique_ptr<TrackerService> service;
};

}  // namespace dorva::tracker::test
