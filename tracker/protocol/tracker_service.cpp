/*
 * Dispatches tracker protocol records. Parse checks each record against the fixed command table
 * and fills a ServiceRequest. Handle then answers ordinary commands under the one mutex, after
 * Begin and, for signed commands, the session check. Commands whose `slowWhen` holds take three
 * steps: `prepare` under the lock, the hash or verify with the lock released, then `finish` under
 * the lock after a fresh Begin and session check. Admit and ReleasePlace count the admitted slow
 * records against config.passwordQueue. FindGame serves a running board from memory and anything
 * else from the store.
 */
#include "tracker/protocol/tracker_service.h"

#include <sodium.h>

#include <array>
#include <stdexcept>

#include "foundations/protocol.h"
#include "foundations/tag_record.h"
#include "tracker/protocol/commands.h"
#include "tracker/protocol/request_record.h"
#include "tracker/protocol/secrets.h"
#include "tracker/protocol/service_request.h"
#include "tracker/protocol/service_state.h"
#include "tracker/rules/elo.h"

namespace dorva::tracker {

// An element with an empty key ends a row's list, because ElementsFit stops at the first one.
struct CommandElement {
    std::string_view key;
    std::size_t maxLength = 0;
    bool required = false;
};

using Handler = std::string (*)(ServiceState&, const ServiceRequest&);
using SlowWhen = bool (*)(std::string_view record);
using Prepare = PasswordWork (*)(ServiceState&, const ServiceRequest&);
using Finish = std::string (*)(ServiceState&, const ServiceRequest&, const PasswordOutcome&);

// One command: its word, the elements it may carry with their longest
// accepted values (longer values, or missing required ones, make a bad
// request), and how it is answered. Records for which `slowWhen` holds need
// password work: `prepare` under the lock, the work without it, `finish`
// under it again. All others get `handle`.
struct CommandRow {
    std::string_view word;
    // Set for window commands, whose "CO" is the word followed by a slot.
    bool hasSlot = false;
    // Signed rows read the session token and user name in Parse and must pass CheckSession before
    // their handler runs.
    bool signedRequest = true;
    // Nine is the longest list any row uses (the game refresh); shorter lists leave trailing
    // entries with empty keys.
    std::array<CommandElement, 9> elements{};
    // May be null when `slowWhen` always holds, as for registration, since such a row never
    // reaches `handle`.
    Handler handle = nullptr;
    SlowWhen slowWhen = nullptr;
    Prepare prepare = nullptr;
    Finish finish = nullptr;
};

namespace {

constexpr std::size_t kNameLength = 64;
constexpr std::size_t kSecretLength = 64;
constexpr std::size_t kPasswordLength = 256;

// Any password tag, even an empty one, sends an entry down the slow path.
bool EntryWithPassword(std::string_view record) {
    return FindTag(record, key::kPassword).has_value();
}

// A sign-out, or a sign-in with an empty name, stays on the fast path and goes to Login.
bool SignInWithName(std::string_view record) {
    return GetTag(record, key::kSignOut) != value::kSignOut && !GetTag(record, key::kSignInName).empty();
}

bool Always(std::string_view) {
    return true;
}

// The array size must match the rows given; FindCommand returns the first row that matches.
constexpr std::array<CommandRow, 17> kCommands{{
    {cmd::kEntry,
     false,
     false,
     {{{key::kVersionMajor, 9},
       {key::kVersionMinor, 9},
       {key::kVersionRevision, 9},
       {key::kUserName, kNameLength},
       {key::kPassword, kPasswordLength},
       {key::kSessionToken, kSecretLength}}},
     Enter,
     EntryWithPassword,
     PrepareEntry,
     FinishEntry},
    {cmd::kLogin,
     false,
     true,
     {{{key::kSignInName, kNameLength},
       {key::kSignInPassword, kPasswordLength},
       {key::kGuestKey, kSecretLength},
       {key::kSignOut, 1}}},
     Login,
     SignInWithName,
     PrepareSignIn,
     FinishSignIn},
    {cmd::kRegister,
     false,
     true,
     {{{key::kSignInName, kNameLength, true},
       {key::kSignInPassword, kPasswordLength, true},
       {key::kSex, 1, true},
       {key::kEmail, kNameLength}}},
     nullptr,
     Always,
     PrepareRegistration,
     FinishRegistration},
    {cmd::kRefresh, false, true, {{{key::kInvisible, 1}, {key::kAway, 3}}}, Refresh},
    {cmd::kPlayers, false, true, {}, Players},
    {cmd::kGames, false, true, {}, GameList},
    {cmd::kTop100, false, true, {}, Top100},
    {cmd::kUserList, false, true, {{{key::kLast, 18}}}, UserList},
    {cmd::kUserCount, false, true, {}, UserCount},
    {cmd::kCheckAvailability, false, true, {}, Plain},
    {cmd::kCreateGame, false, true, {{{key::kGameName, 20, true}}}, CreateGame},
    {cmd::kRefreshGame,
     true,
     true,
     {{{key::kGameId, 20, true},
       {key::kBoardNumber, 20},
       {key::kChatMark, 1},
       {key::kFirstRefresh, 1},
       {key::kTimeout, 3},
       {key::kChat, 1000},
       {key::kSeat, 1},
       {key::kStart, 1},
       {key::kMove, 4}}},
     RefreshGame},
    {cmd::kLeaveGame, true, true, {{{key::kGameId, 20, true}}}, LeaveGame},
    {cmd::kPostMessage,
     true,
     true,
     {{{key::kRecipient, kNameLength, true}, {key::kMessageBody, 4000, true}}},
     PostMessage},
    {cmd::kDeleteMessage, false, true, {{{key::kDeleteId, 20, true}}}, DeleteMessage},
    {cmd::kUpdated, false, true, {{{key::kLocalVersion, 18}}}, Updated},
    {cmd::kLeave, false, true, {}, Leave},
}};

// The command of "CO": the word itself, or for window commands the word
// followed by the window's slot (one or two digits).
const CommandRow* FindCommand(std::string_view co) {
    // Each row first tries an exact word match, then the slot form when the row allows it.
    for (const CommandRow& command : kCommands) {
        if (co == command.word || (command.hasSlot && SlotOfTask(co, command.word))) return &command;
    }
    return nullptr;
}

// Checks only the first occurrence of each listed element, and tags a row does not list pass
// unchecked. This is why Parse measures the last session token and user name again itself.
bool ElementsFit(std::string_view record, const CommandRow& command) {
    for (const CommandElement& element : command.elements) {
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

// A row with no predicate is never slow.
bool IsSlowCommand(const CommandRow& command, std::string_view record) {
    return command.slowWhen != nullptr && command.slowWhen(record);
}

}  // namespace

// `config_` is copied from the parameter before the body moves it into the state, so both hold the
// configuration.
TrackerService::TrackerService(Store& store, ServiceConfig config, ServiceClock& clock, LogSink log)
    : store_(store), clock_(clock), log_(log), config_(config) {
    // libsodium must be initialised before any password hashing or secret wiping.
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot be initialised");
    state_ = std::make_unique<ServiceState>(store, std::move(config), clock_.SteadySeconds(), log);
}

TrackerService::~TrackerService() = default;

// Touches only the constant table, so it takes no lock. It repeats Parse's size limit but not its
// binary or element checks.
bool TrackerService::IsSlow(std::string_view record) const {
    if (record.size() > kMaxRecordSize) return false;
    const auto co = FindTag(record, key::kCommand);
    const CommandRow* command = co ? FindCommand(*co) : nullptr;
    return command != nullptr && IsSlowCommand(*command, record);
}

// The clock is read before locking, so the lock covers only the sweep.
void TrackerService::Tick() {
    const double now = clock_.SteadySeconds();
    const LocalTime local = clock_.LocalNow();
    std::lock_guard lock(mutex_);
    state_->Begin(now, local);
}

std::optional<std::string> TrackerService::EnterInside(const std::string& name) {
    const double now = clock_.SteadySeconds();
    const LocalTime local = clock_.LocalNow();
    std::lock_guard lock(mutex_);
    state_->Begin(now, local);
    Identities& identities = state_->identities;
    const UserRecord* user = identities.FindUser(name);
    // A name that has a password belongs to a person and is refused.
    if (user != nullptr && !user->passwordHash.empty()) return std::nullopt;
    // An existing passwordless user keeps the name exactly as stored.
    const std::string held = user != nullptr ? user->name : name;
    if (user == nullptr) {
        const UserRecord sealed{name,         "", "N", "",
                                kStartRating, 0,  0,   static_cast<long long>(identities.Users().size()) + 1};
        // A failed Add, such as a refused store write, gives no session.
        if (!identities.Add(sealed)) return std::nullopt;
    }
    const auto token = identities.Open(Identity{held, true}, std::nullopt, "", 0, now);
    // Marked present only when a session opened, with an empty address and version 0.
    if (token) state_->MarkPresent(held, "", 0);
    return token;
}

const CommandRow* TrackerService::Parse(std::string_view record, const RequestContext& context,
                                        ServiceRequest& request) const {
    // Oversized or binary records are rejected before any tag is searched.
    if (record.size() > kMaxRecordSize || HasBinaryBytes(record)) return nullptr;
    const auto co = FindTag(record, key::kCommand);
    const CommandRow* command = co ? FindCommand(*co) : nullptr;
    if (command == nullptr || !ElementsFit(record, *command)) return nullptr;

    request.record = record;
    request.co = std::string(*co);
    request.command = std::string(command->word);
    // The last list marks, cut to three characters and padded with spaces. For example, "1"
    // becomes "1  " and a missing tag becomes three spaces.
    request.chck = std::string(FindLastTag(record, key::kListMarks).value_or("")).substr(0, 3);
    request.chck.resize(3, ' ');
    request.address = context.peerAddress;
    request.admitted = context.admitted;
    if (command->signedRequest) {
        // The last occurrence wins here, while ElementsFit checked the first, so these lengths are
        // bounded again.
        const auto cst = FindLastTag(record, key::kSessionToken);
        const auto unm = FindLastTag(record, key::kUserName);
        if ((cst && cst->size() > kSecretLength) || (unm && unm->size() > kNameLength)) return nullptr;
        request.cst = std::string(cst.value_or(""));
        request.unm = std::string(unm.value_or(""));
        // Hashed here, before any lock is taken, so CheckSession can compare hashes under the
        // lock.
        if (!request.cst.empty()) request.cstHash = HashSecret(request.cst);
    }
    return command;
}

std::string TrackerService::Handle(std::string_view record, const RequestContext& context) {
    ServiceRequest request;
    const CommandRow* command = Parse(record, context, request);
    if (command == nullptr) return BadRequestRecord();
    // Must come before taking `mutex_`: HandleSlow locks it itself, and a std::mutex cannot be
    // locked twice by one thread.
    if (IsSlowCommand(*command, record)) return HandleSlow(*command, request);

    const double now = clock_.SteadySeconds();
    const LocalTime local = clock_.LocalNow();
    std::lock_guard lock(mutex_);
    state_->Begin(now, local);
    if (command->signedRequest) {
        // A failed session check replaces the command's reply.
        if (auto refusal = state_->CheckSession(request)) return *refusal;
    }
    return command->handle(*state_, request);
}

// Takes no lock and reads only the store. A StoreError is logged and the games gathered before it
// are returned.
std::vector<ArchivedGame> TrackerService::RecentGames(std::size_t limit) {
    std::vector<ArchivedGame> games;
    try {
        for (const ResultRecord& result : store_.RecentResults(limit)) games.push_back(ArchivedOf(result));
    } catch (const StoreError& error) {
        LogStoreFailure(log_, error);
    }
    return games;
}

std::optional<ArchivedGame> TrackerService::FindGame(long long gameId, long long board) {
    {
        std::lock_guard lock(mutex_);
        const LiveGame* live = state_->games.Find(std::to_string(gameId));
        // Only a running board whose number matches is served live. A finished board, or one the
        // game has moved past, comes from the store.
        if (live != nullptr && live->rules.BoardNumber() == board && live->rules.Running()) {
            ArchivedGame game;
            game.gameId = gameId;
            game.board = board;
            game.name = live->row.name;
            game.noughts = live->rules.Noughts();
            game.crosses = live->rules.Crosses();
            game.running = true;
            game.startedAt = live->row.startedAt;
            game.moves = live->rules.Moves();
            game.moveMillis = live->row.moveMillis;
            return game;
        }
    }
    try {
        if (const auto result = store_.Result(gameId, board)) return ArchivedOf(*result);
    } catch (const StoreError& error) {
        LogStoreFailure(log_, error);
    }
    return std::nullopt;
}

std::optional<std::string> TrackerService::Admit(std::string_view record, const RequestContext& context) {
    ServiceRequest request;
    const CommandRow* command = Parse(record, context, request);
    // Answered here, or the router would give back a place never taken.
    if (command == nullptr) return BadRequestRecord();
    // Ordinary commands are answered at once by Handle, which parses the record again.
    if (!IsSlowCommand(*command, record)) return Handle(record, context);
    std::lock_guard lock(mutex_);
    // This prepared work is only used to decide admission and is then dropped, so its password
    // copy is wiped straight away.
    PasswordWork work = PrepareLocked(*command, request);
    sodium_memzero(work.password.data(), work.password.size());
    // A reply means nothing is left to hash, for example a guess during its delay or a failed
    // session, so no place is taken.
    if (!work.reply.empty()) return std::move(work.reply);
    if (pending_ >= config_.passwordQueue) {
        state_->Refused("password queue full", request);
        return BusyRecord();
    }
    // Every nullopt return holds one place until ReleasePlace gives it back.
    ++pending_;
    return std::nullopt;
}

void TrackerService::ReleasePlace() {
    std::lock_guard lock(mutex_);
    // Never goes below zero, even on an extra release.
    if (pending_ > 0) --pending_;
}

// The first half of a slow command; its reply is set when nothing is left
// to hash or verify.
PasswordWork TrackerService::PrepareLocked(const CommandRow& command, const ServiceRequest& request) {
    // The caller must hold `mutex_`. Begin is given fresh clock readings, so the sweep and session
    // check see the current time.
    state_->Begin(clock_.SteadySeconds(), clock_.LocalNow());
    if (command.signedRequest) {
        if (auto refusal = state_->CheckSession(request)) {
            PasswordWork answered;
            answered.reply = std::move(*refusal);
            return answered;
        }
    }
    // The command's prepare step either sets a reply or says whether to hash a new password or
    // verify against a stored hash.
    return command.prepare(*state_, request);
}

// The second turn of the lock checks the session again, since it may have
// ended while the password was worked on.
std::string TrackerService::HandleSlow(const CommandRow& command, const ServiceRequest& request) {
    PasswordWork work;
    {
        std::lock_guard lock(mutex_);
        work = PrepareLocked(command, request);
        // The guard unlocks on this return, and no password work is done.
        if (!work.reply.empty()) return work.reply;
    }

    PasswordOutcome outcome;
    // Only one field of the outcome is meaningful: the new hash when hashing, `right` when
    // verifying.
    if (work.hashNew) {
        outcome.newHash = HashPassword(work.password, config_.hashOpsLimit, config_.hashMemLimit);
    } else {
        outcome.right = VerifyPassword(work.password, work.storedHash);
    }
    sodium_memzero(work.password.data(), work.password.size());

    std::lock_guard lock(mutex_);
    // Time has passed during the hashing, so expiry is swept again before finishing.
    state_->Begin(clock_.SteadySeconds(), clock_.LocalNow());
    if (command.signedRequest) {
        if (auto refusal = state_->CheckSession(request)) return *refusal;
    }
    return command.finish(*state_, request, outcome);
}

}  // namespace dorva::tracker
