// The password queue on the real server (sockets, router, slow pool of one
// thread): with two records pending, the next one is answered at once, and
// the places come back when the work is done.

#include <gtest/gtest.h>
#include <sodium.h>

#include <cctype>
#include <condition_variable>
#include <future>
#include <mutex>

#include "foundations/tag_record.h"
#include "tests/support/tracker_process.h"
#include "tracker/http/http_server.h"
#include "tracker/protocol/tracker_service.h"
#include "tracker/store/memory_store.h"

namespace dorva::tracker {
namespace {
using namespace std::chrono_literals;

// Steady time stays at 1000 and local time never moves, so nothing in the run depends on the wall
// clock.
class FixedClock : public ServiceClock {
public:
    double SteadySeconds() override { return 1000; }
    LocalTime LocalNow() override { return {2026, 12, 13, 36000}; }
};

// The service as it is, except that the slow thread stops in each slow
// record until the test opens the gate; and the test sees each admission.
class GatedService : public RequestHandler {
public:
    explicit GatedService(TrackerService& service) : service_(service) {}

    bool IsSlow(std::string_view record) const override { return service_.IsSlow(record); }
    // Slow records count themselves in working_ and block until Open is called, or for at most 10
    // s, before reaching the real service. The timeout lets a held thread go even if the test
    // never opens the gate.
    std::string Handle(std::string_view record, const RequestContext& context) override {
        if (IsSlow(record)) {
            std::unique_lock lock(mutex_);
            ++working_;
            changed_.notify_all();
            changed_.wait_for(lock, 10s, [&] { return open_; });
        }
        return service_.Handle(record, context);
    }
    // An empty optional from the service means the record goes on to be handled, and only those
    // are counted as admitted. A returned answer is sent back at once.
    std::optional<std::string> Admit(std::string_view record, const RequestContext& context) override {
        auto answer = service_.Admit(record, context);
        std::lock_guard lock(mutex_);
        if (!answer) ++admitted_;
        changed_.notify_all();
        return answer;
    }
    void ReleasePlace() override { service_.ReleasePlace(); }

    // Waits until `admitted` records were admitted and `working` reached the slow thread.
    bool WaitFor(int admitted, int working) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 10s, [&] { return admitted_ >= admitted && working_ >= working; });
    }
    // The gate stays open once set, and notify_all wakes every record held in Handle.
    void Open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    TrackerService& service_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int admitted_ = 0, working_ = 0;
    bool open_ = false;
};

// Percent-encodes each byte that is not alphanumeric. For example, '<' (0x3C) gives hex[3] and
// hex[12], so it becomes "%3C".
std::string Target(const std::string& record) {
    std::string encoded;
    for (const unsigned char c : record) {
        if (std::isalnum(c) != 0) {
            encoded.push_back(static_cast<char>(c));
        } else {
            static const char* hex = "0123456789ABCDEF";
            encoded += {'%', hex[c >> 4], hex[c & 15]};
        }
    }
    return "/tracker.php?REQUEST=" + encoded;
}

class PasswordQueueE2e : public ::testing::Test {
protected:
    // Port 0 lets the system pick a free port, which Port() then reports. A single slow thread
    // makes the second slow record wait behind the first.
    PasswordQueueE2e() {
        HttpServerOptions options;
        options.port = 0;
        options.slowThreads = 1;
        server = std::make_unique<HttpServer>(router, options, [](std::string_view) {});
        server->Start();
    }
    // The gate opens before Stop, so a slow record still held in Handle can finish instead of
    // waiting out its 10 s.
    ~PasswordQueueE2e() override {
        gate.Open();
        server->Stop();
    }

    std::string Get(const std::string& record) {
        return test::HttpGet("127.0.0.1", server->Port(), Target(record)).body;
    }
    std::future<std::string> GetLater(const std::string& record) {
        return std::async(std::launch::async, [this, record] { return Get(record); });
    }

    static std::string Entry(const std::string& name) {
        return MakeTag("CO", "PRICHOD") + MakeTag("V1", "2") + MakeTag("V2", "4") + MakeTag("V3", "3") +
               MakeTag("UNM", name) + MakeTag("UPW", "heslo");
    }

    // The minimum libsodium work factors keep hashing quick. With passwordQueue at 2, the test
    // expects a third slow record to be refused while two are pending.
    static ServiceConfig Config() {
        ServiceConfig config;
        config.hashOpsLimit = crypto_pwhash_OPSLIMIT_MIN;
        config.hashMemLimit = crypto_pwhash_MEMLIMIT_MIN;
        config.passwordQueue = 2;
        return config;
    }

    // Members are built in declaration order, so store, clock and the log exist before service,
    // service before gate, and gate before router. The server is made last, in the constructor
    // body.
    MemoryStore store;
    FixedClock clock;
    std::mutex logMutex;
    std::string log;
    // The log callback takes logMutex because the service can log from the server's threads while
    // the test reads log.
    std::unique_ptr<TrackerService> service =
        std::make_unique<TrackerService>(store, Config(), clock, [this](std::string_view line) {
            std::lock_guard lock(logMutex);
            log += line;
        });
    GatedService gate{*service};
    Router router{gate, SiteContent{}};
    std::unique_ptr<HttpServer> server;
};

TEST_F(PasswordQueueE2e, AThirdSlowRecordIsAnsweredAtOnceWhileTwoArePending) {
    auto first = GetLater(Entry("Eva"));
    // One admitted record and one inside Handle: the first entry holds the only slow thread.
    ASSERT_TRUE(gate.WaitFor(1, 1)) << "the first record reached the slow thread";
    auto second = GetLater(Entry("Jan"));
    // The second entry is admitted but cannot start, so two places are taken.
    ASSERT_TRUE(gate.WaitFor(2, 1)) << "the second waits behind it";

    EXPECT_EQ(Get(Entry("Ota")), BusyRecord()) << "answered while the slow thread is held";
    EXPECT_EQ(Get(Entry("Ota")), BusyRecord());
    // Without UPW the entry does no password work, so it is answered even while the queue is full.
    EXPECT_EQ(GetTag(Get(MakeTag("CO", "PRICHOD") + MakeTag("V1", "2")), "CO"), "OK")
        << "an entry without a password is no slow work";
    {
        std::lock_guard lock(logMutex);
        EXPECT_NE(log.find("refused password queue full from 127.0.0.1"), std::string::npos) << log;
    }

    gate.Open();
    // Once the gate is open, both entries finish. The fresh MemoryStore has neither name, so each
    // ends as a guest.
    for (auto* reply : {&first, &second}) {
        ASSERT_EQ(reply->wait_for(10s), std::future_status::ready);
        const std::string body = reply->get();
        EXPECT_EQ(GetTag(body, "CO"), "OK") << body;
        EXPECT_EQ(GetTag(body, "UTP"), "HOST") << "no such user: a guest";
    }
    // Both finished records gave their places back, so the same entry is now accepted twice.
    EXPECT_EQ(GetTag(Get(Entry("Ota")), "CO"), "OK") << "the places came back";
    EXPECT_EQ(GetTag(Get(Entry("Ota")), "CO"), "OK");
}

}  // namespace
}  // namespace dorva::tracker
