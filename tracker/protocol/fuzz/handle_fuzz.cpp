// Feeds arbitrary bytes to the service, both bare and signed with a live
// session, so that the command handlers behind the session check are
// reached too. A reply must always come back; sanitizers report the rest.

#include <sodium.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundations/tag_record.h"
#include "tracker/protocol/tracker_service.h"
#include "tracker/store/memory_store.h"

namespace {

using namespace dorva::tracker;

class FuzzClock : public ServiceClock {
public:
    double SteadySeconds() override { return now += 7; }  // time moves, so expiry paths run
    dorva::LocalTime LocalNow() override { return {}; }
    double now = 0;
};

struct Harness {
    Harness() : service(store, Config(), clock) {}
    static ServiceConfig Config() {
        ServiceConfig config;
        config.hashOpsLimit = crypto_pwhash_OPSLIMIT_MIN;
        config.hashMemLimit = crypto_pwhash_MEMLIMIT_MIN;
        config.administrators = {"guest_1"};
        config.newGuestsPerAddress = {};  // every input enters anew, all from one address
        return config;
    }
    MemoryStore store;
    FuzzClock clock;
    TrackerService service;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Harness harness;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string entry = harness.service.Handle("<CO>PRICHOD</CO>", {"127.0.0.1"});
    const std::string signature = dorva::MakeTag("CHCK", "   ") +
                                  dorva::MakeTag("CST", dorva::GetTag(entry, "CSTR")) +
                                  dorva::MakeTag("UNM", dorva::GetTag(entry, "UNM"));
    if (harness.service.Handle(input, {"127.0.0.1"}).empty()) __builtin_trap();
    if (harness.service.Handle(input + signature, {"127.0.0.1"}).empty()) __builtin_trap();
    return 0;
}
