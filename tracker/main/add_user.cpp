/*
 * Implements the add-user command. It checks the name against the reserved and valid-name rules,
 * then compares it with every stored name by NameKey. It then reads a password and stores a new
 * user with its hash. On a terminal the password is asked twice with echo off, which HiddenInput
 * switches off and restores when it leaves scope; any other input gives one line. The typed text
 * is converted from UTF-8 to Windows-1250 before it is hashed, and the plaintext buffers are wiped
 * with sodium_memzero after use.
 */
#include "tracker/main/add_user.h"

#include <sodium.h>
#include <termios.h>
#include <unistd.h>

#include <optional>
#include <stdexcept>
#include <string_view>

#include "foundations/protocol.h"
#include "foundations/windows1250.h"
#include "tracker/protocol/request_record.h"
#include "tracker/protocol/secrets.h"
#include "tracker/protocol/service_config.h"
#include "tracker/rules/elo.h"
#include "tracker/sqlite/sqlite_store.h"

namespace dorva::tracker {
namespace {

void Write(int fd, std::string_view text) {
    // A prompt that cannot be shown changes nothing about the answer.
    [[maybe_unused]] const auto written = ::write(fd, text.data(), text.size());
}

// One line without its end; nothing at the end of the input.
std::optional<std::string> ReadLine(int fd) {
    std::string line;
    char c = 0;
    ssize_t got = 0;
    while ((got = ::read(fd, &c, 1)) == 1 && c != '\n') line += c;
    // A read error, or end of input before any byte, gives nothing. A last line without a newline
    // is still returned.
    if (got < 0 || (got == 0 && line.empty())) return std::nullopt;
    // Dropping a trailing carriage return makes CRLF input give the same password as LF input.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// Turns the terminal's echo off while it lives.
class HiddenInput {
public:
    explicit HiddenInput(int fd) : fd_(fd) {
        // On a descriptor that is not a terminal, tcgetattr fails and hidden_ stays false, so the
        // destructor leaves the settings alone.
        if (::tcgetattr(fd_, &saved_) != 0) return;
        termios quiet = saved_;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // TCSAFLUSH also discards input typed but not yet read, so type-ahead from before the
        // prompt cannot end up in the password.
        hidden_ = ::tcsetattr(fd_, TCSAFLUSH, &quiet) == 0;
    }
    ~HiddenInput() {
        if (hidden_) ::tcsetattr(fd_, TCSAFLUSH, &saved_);
    }
    // Copies are deleted so that only one object restores the saved settings.
    HiddenInput(const HiddenInput&) = delete;
    HiddenInput& operator=(const HiddenInput&) = delete;

private:
    int fd_;
    termios saved_{};
    bool hidden_ = false;
};

std::string AskHidden(int input, int prompts, std::string_view prompt) {
    std::optional<std::string> line;
    {
        // Echo goes off before the prompt shows, so nothing typed after it is seen.
        HiddenInput hidden(input);
        Write(prompts, prompt);
        line = ReadLine(input);
    }
    // The user's Enter was not echoed, so this newline moves the next output past the prompt.
    Write(prompts, "\n");
    if (!line) throw std::runtime_error("no password given");
    return *line;
}

}  // namespace

std::string ReadNewPassword(int input, int prompts) {
    // Input that is not a terminal, such as a pipe, gives one line with no confirmation.
    if (::isatty(input) == 0) {
        auto line = ReadLine(input);
        if (!line) throw std::runtime_error("no password on standard input");
        return std::move(*line);
    }
    std::string first = AskHidden(input, prompts, "password: ");
    std::string second = AskHidden(input, prompts, "the same password again: ");
    // The comparison is made before wiping, so the second copy can be cleared in either case.
    const bool same = first == second;
    sodium_memzero(second.data(), second.size());
    if (!same) {
        sodium_memzero(first.data(), first.size());
        throw std::runtime_error("the two passwords differ");
    }
    return first;
}

void AddUser(const AddUserCommand& command, int input, int prompts) {
    // libsodium must be initialised before its functions are used; a negative result means the
    // initialisation failed.
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot be initialised");
    // The name is held in Windows-1250; this UTF-8 copy is only used in error messages.
    const std::string shown = Cp1250ToUtf8(command.name);
    if (IsReservedName(command.name))
        throw std::runtime_error("the name " + shown + " belongs to the server");
    if (!IsValidUserName(command.name)) {
        throw std::runtime_error("a user name is 1-20 letters, digits, \".\", \"_\" or \"@\", not \"" +
                                 shown + "\"");
    }
    SqliteStore store(command.database);
    const StoreSnapshot snapshot = store.Load();
    // Duplicates are judged by NameKey rather than by the raw bytes, so two names with equal keys
    // collide even when they are spelled differently.
    const std::string key = NameKey(command.name);
    for (const auto& user : snapshot.users) {
        if (NameKey(user.name) == key) throw std::runtime_error("the name " + shown + " is taken");
    }

    // The client sends passwords in Windows-1250; the hash must be of those bytes.
    std::string typed = ReadNewPassword(input, prompts);
    std::string password = Utf8ToCp1250(typed);
    sodium_memzero(typed.data(), typed.size());
    // Validity is checked and the hash made before the plaintext is wiped, so both errors below
    // are thrown only after it is gone.
    const bool valid = IsValidPassword(password);
    const ServiceConfig defaults;
    const std::string hash =
        valid ? HashPassword(password, defaults.hashOpsLimit, defaults.hashMemLimit) : std::string();
    sodium_memzero(password.data(), password.size());
    if (!valid) throw std::runtime_error("a password is 1-32 characters");
    // An empty hash from HashPassword is taken as failure.
    if (hash.empty()) throw std::runtime_error("the password cannot be hashed (out of memory)");

    UserRecord user;
    user.name = command.name;
    user.passwordHash = hash;
    user.sex = std::string(value::kSexUnknown);  // not asked: the players list shows it as unknown
    user.rating = kStartRating;
    // The new user's order is one past the number of loaded users: with 4 stored, it gets 5.
    user.order = static_cast<long long>(snapshot.users.size()) + 1;
    store.AddUser(user);
}

}  // namespace dorva::tracker
