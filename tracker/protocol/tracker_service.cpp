#include "tracker/protocol/tracker_service.h"

#include <sodium.h>

#include <array>
#include <stdexcept>

#include "foundations/tag_record.h"
#include "tracker/protocol/request_record.h"
#include "tracker/protocol/secrets.h"
#include "tracker/protocol/service_core.h"

namespace dorva::tracker {

namespace {

struct Element {
    std::string_view key;
    std::size_t maxLength = 0;
    bool required = false;
};

struct Command {
    std::string_view word;
    bool hasSlot = false;
    bool signedRequest = true;
    std::array<Element, 9> elements{};
};

constexpr std::size_t kNameLength = 64;
constexpr std::size_t kSecretLength = 64;
constexpr std::size_t kPasswordLength = 256;

// Every command with the elements it may carry and their longest accepted
// values. Longer values, or missing required ones, make a bad request.
constexpr std::array<Command, 17> kCommands{{
    {"PRICHOD",
     false,
     false,
     {{{"V1", 9},
       {"V2", 9},
       {"V3", 9},
       {"UNM", kNameLength},
       {"UPW", kPasswordLength},
       {"CST", kSecretLength}}}},
    {"LOGIN",
     false,
     true,
     {{{"JMENO", kNameLength}, {"PASSWORD", kPasswordLength}, {"NHSH", kSecretLength}, {"UNLOG", 1}}}},
    {"REGISTRACE",
     false,
     true,
     {{{"JMENO", kNameLength, true},
       {"PASSWORD", kPasswordLength, true},
       {"POHLAVI", 1, true},
       {"EMAIL", kNameLength}}}},
    {"REFRESH", false, true, {{{"IV", 1}, {"AWAY", 3}}}},
    {"GETOL", false, true, {}},
    {"GETGL", false, true, {}},
    {"GETTOP100", false, true, {}},
    {"GETULST", false, true, {{{"LAST", 18}}}},
    {"GETUC", false, true, {}},
    {"CHECKAV", false, true, {}},
    {"CGAME", false, true, {{{"NAZEV", 20, true}}}},
    {"RFSHGAME",
     true,
     true,
     {{{"GAMEID", 20, true},
       {"N", 20},
       {"Q", 1},
       {"1ST", 1},
       {"TO", 3},
       {"CHAT", 1000},
       {"SetMeAs", 1},
       {"START", 1},
       {"HRAJ", 4}}}},
    {"LEFTGAME", true, true, {{{"GAMEID", 20, true}}}},
    {"POSTMSG", true, true, {{{"USR", kNameLength, true}, {"MSG", 4000, true}}}},
    {"DELMSG", false, true, {{{"MSGID", 20, true}}}},
    {"UPDATED", false, true, {{{"LV", 18}}}},
    {"ODCHOD", false, true, {}},
}};

// The command word of "CO": the word itself, or for window commands the word
// followed by the window's slot (one or two digits).
const Command* FindCommand(std::string_view co) {
    for (const Command& command : kCommands) {
        if (!co.starts_with(command.word)) continue;
        const std::string_view slot = co.substr(command.word.size());
        if (slot.empty()) return &command;
        if (!command.hasSlot || slot.size() > 2) continue;
        if (slot.find_first_not_of("0123456789") == std::string_view::npos) return &command;
    }
    return nullptr;
}

bool ElementsFit(std::string_view record, const Command& command) {
    for (const Element& element : command.elements) {
        if (element.key.empty()) break;
        const auto value = FindTag(record, element.key);
        if (!value) {
            if (element.required) return false;
        } else if (value->size() > element.maxLength) {
            return false;
        }
    }
    return true;
}

bool IsSignIn(const ServiceRequest& request) {
    return request.command == "LOGIN" && request.Get("UNLOG") != "A";
}

}  // namespace

TrackerService::TrackerService(Store& store, ServiceConfig config, ServiceClock& clock, LogSink log)
    : clock_(clock), config_(config) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot be initialised");
    core_ = std::make_unique<ServiceCore>(store, std::move(config), clock_.SteadySeconds(), std::move(log));
}

TrackerService::~TrackerService() = default;

bool TrackerService::IsSlow(std::string_view record) const {
    if (record.size() > kMaxRecordSize) return false;
    const auto co = FindTag(record, "CO");
    if (!co) return false;
    if (*co == "PRICHOD") return FindTag(record, "UPW").has_value();
    if (*co == "LOGIN") return GetTag(record, "UNLOG") != "A" && !GetTag(record, "JMENO").empty();
    return *co == "REGISTRACE";
}

void TrackerService::Tick() {
    const double now = clock_.SteadySeconds();
    const LocalTime local = clock_.LocalNow();
    std::lock_guard lock(mutex_);
    core_->Begin(now, local);
}

std::string TrackerService::Handle(std::string_view record, const RequestContext& context) {
    if (record.size() > kMaxRecordSize || HasBinaryBytes(record)) return core_->BadRequest();
    const auto co = FindTag(record, "CO");
    const Command* command = co ? FindCommand(*co) : nullptr;
    if (command == nullptr || !ElementsFit(record, *command)) return core_->BadRequest();

    ServiceRequest request;
    request.record = record;
    request.co = std::string(*co);
    request.command = std::string(command->word);
    request.chck = std::string(FindLastTag(record, "CHCK").value_or("")).substr(0, 3);
    request.chck.resize(3, ' ');
    request.address = context.peerAddress;
    if (command->signedRequest) {
        const auto cst = FindLastTag(record, "CST");
        const auto unm = FindLastTag(record, "UNM");
        if ((cst && cst->size() > kSecretLength) || (unm && unm->size() > kNameLength))
            return core_->BadRequest();
        request.cst = std::string(cst.value_or(""));
        request.unm = std::string(unm.value_or(""));
        if (!request.cst.empty()) request.cstHash = HashSecret(request.cst);
    }
    if (request.command == "PRICHOD" || request.command == "REGISTRACE" || IsSignIn(request)) {
        return HandleSlow(request);
    }

    const double now = clock_.SteadySeconds();
    const LocalTime local = clock_.LocalNow();
    std::lock_guard lock(mutex_);
    ServiceCore& core = *core_;
    core.Begin(now, local);
    if (auto refusal = core.CheckSession(request)) return *refusal;
    const std::string& word = request.command;
    if (word == "LOGIN") return core.SignOut(request);
    if (word == "REFRESH") return core.Refresh(request);
    if (word == "GETTOP100") return core.Top100(request);
    if (word == "GETULST") return core.UserList(request);
    if (word == "GETUC") return core.UserCount(request);
    if (word == "CGAME") return core.CreateGame(request);
    if (word == "RFSHGAME") return core.RefreshGame(request);
    if (word == "LEFTGAME") return core.LeaveGame(request);
    if (word == "POSTMSG") return core.PostMessage(request);
    if (word == "DELMSG") return core.DeleteMessage(request);
    if (word == "UPDATED") return core.Updated(request);
    if (word == "ODCHOD") return core.Leave(request);
    return core.Plain(request);  // "GETOL", "GETGL", "CHECKAV"
}

// The password work runs between two turns of the lock; the second turn
// checks the session again, since it may have ended meanwhile.
std::string TrackerService::HandleSlow(ServiceRequest& request) {
    std::string passwordHash;
    std::string password;
    {
        std::lock_guard lock(mutex_);
        core_->Begin(clock_.SteadySeconds(), clock_.LocalNow());
        if (request.command == "PRICHOD") {
            if (auto refusal = core_->VersionRefusal(request); !refusal.empty()) return refusal;
            if (request.Has("UPW")) {
                passwordHash = core_->PasswordHashOf(request.Get("UNM"));
                password = request.Get("UPW");
            }
        } else {
            if (auto refusal = core_->CheckSession(request)) return *refusal;
            if (request.command == "REGISTRACE") {
                if (auto refusal = core_->RegistrationRefusal(request)) return *refusal;
            } else if (request.Get("JMENO").empty()) {
                return core_->SignIn(request, false);
            } else {
                passwordHash = core_->PasswordHashOf(request.Get("JMENO"));
            }
            password = request.Get("PASSWORD");
        }
    }

    bool passwordRight = false;
    std::string newHash;
    if (request.command == "REGISTRACE") {
        newHash = HashPassword(password, config_.hashOpsLimit, config_.hashMemLimit);
    } else {
        passwordRight = VerifyPassword(password, passwordHash);
    }
    sodium_memzero(password.data(), password.size());

    std::lock_guard lock(mutex_);
    core_->Begin(clock_.SteadySeconds(), clock_.LocalNow());
    if (request.command == "PRICHOD") return core_->Enter(request, passwordRight);
    if (auto refusal = core_->CheckSession(request)) return *refusal;
    if (request.command == "REGISTRACE") return core_->Register(request, newHash);
    return core_->SignIn(request, passwordRight);
}

}  // namespace dorva::tracker
