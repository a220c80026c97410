// The dispatcher's steps for what rides on any reply (private messages, the
// lobby lists) and the answers of chat and game windows.

#include "foundations/numbered_tags.h"
#include "foundations/tag_record.h"
#include "serverlink/dispatcher.h"
#include "serverlink/ports/window_text.h"
#include "serverlink/whole_number.h"

namespace dorva {

namespace {

constexpr Colour kOwnMessageBlue{0, 0, 255};

// A message as its chat view shows it: the text and, in brackets, its date.
std::string WithDate(std::string text, std::string_view date) {
    text += " (";
    text += date;
    text += ')';
    return text;
}

}  // namespace

void Dispatcher::NewMessages() {
    if (Field("NEWMSG") != "A") return;
    const long long count = CountField("NMCNT");
    const NumberedTags messages(reply_, "MSG-", static_cast<std::size_t>(count));
    for (long long n = 1; n <= count; ++n) {
        const std::string message(messages.Find(static_cast<std::size_t>(n)).value_or(std::string_view()));
        const std::string id = GetTag(message, "ID");
        const std::string mark = ">" + id + "<";
        if (shownMessageIds_.find(mark) == std::string::npos) {
            const std::string from = GetTag(message, "OD");
            const int slot = ports_.windows.ShowChat(from, false);
            ChatPort* chat = slot != 0 ? ports_.windows.ChatWindow(slot) : nullptr;
            // No chat window free: the message stays on the server, which
            // sends it again with a later reply.
            if (chat == nullptr) continue;
            const std::string text = GetTag(message, "TX");
            const std::string date = GetTag(message, "DT");
            chat->AddMsg(from, WithDate(text, date));
            chat->AddToHistory(from, text, date);
            shownMessageIds_ += mark;
        }
        // Also for a message shown before: its first deletion may not have
        // reached the server yet.
        Queue(MakeTag("CO", "DELMSG") + MakeTag("MSGID", id), "DELMSG");
    }
}

void Dispatcher::UserList() {
    const long long total = WholeNumber(Field("POCET"), 0);
    ports_.directory.SetServerUserCount(total);
    const std::string users = Field("USERS");
    std::string_view rest = users;
    for (std::size_t end = rest.find('<'); end != std::string_view::npos; end = rest.find('<')) {
        const std::string_view entry = rest.substr(0, end + 1);
        rest.remove_prefix(end + 1);
        if (entry.size() >= 2) ports_.directory.AddKnownUser(std::string(entry.substr(1, entry.size() - 2)));
    }
    ports_.directory.SetUsersTotal(total);
    ports_.directory.SaveUserDirectory();
    ports_.directory.UpdateList();
}

void Dispatcher::PlayersPresent() {
    session_.SetOlCheck(Field("OLCK"));
    lobby_.PlayersListArrived();
    const long long count = CountField("CNT");
    session_.SetPlayerCount(count);
    ports_.players.OLClear();
    const NumberedTags players(reply_, "U", static_cast<std::size_t>(count));
    // One buffer for every record: the list reads each while it draws it.
    std::string record;
    for (long long n = 1; n <= count; ++n) {
        record.assign(players.Find(static_cast<std::size_t>(n)).value_or(std::string_view()));
        ports_.players.OLAddUser(record, n == count);
    }
    lobby_.UpdateTT();
}

void Dispatcher::OpenGames() {
    session_.SetGlCheck(Field("GLCK"));
    lobby_.GamesListArrived();
    const long long count = CountField("GCNT");
    ports_.games.Clear();
    const NumberedTags games(reply_, "G", static_cast<std::size_t>(count));
    std::string record;
    for (long long n = 1; n <= count; ++n) {
        record.assign(games.Find(static_cast<std::size_t>(n)).value_or(std::string_view()));
        ports_.games.AddGame(record, n == count);
    }
    ports_.games.SetCountLabel(QStringLiteral("Počet: %1").arg(count));
}

void Dispatcher::PostedMessage(const std::string& cmd) {
    ChatPort* chat = ports_.windows.ChatWindow(SlotOf(cmd, 7));
    if (chat == nullptr) return;
    if (Field("CO") == "OK") {
        const std::string added = Field("ADDED");
        const std::string when = Field("DTM");
        chat->AddMsg(UserName(), WithDate(added, when), kOwnMessageBlue);
        chat->AddToHistory(UserName(), added, when);
        chat->ClearInput();
    }
    chat->EnableInput();
}

bool Dispatcher::GameAnswer(const std::string& cmd) {
    GamePort* game = ports_.windows.GameWindow(SlotOf(cmd, 8));
    if (game == nullptr) return false;
    game->EnableRefresh();
    const std::string co = Field("CO");
    if (co == "ERROR") {
        if (Field("TYP") == "NOEXISTS") ports_.window.ShowError(QStringLiteral("Chyba, hra neexistuje..."));
    } else if (co == "OK") {
        game->ApplyAnswer(reply_);
    } else {
        ports_.window.ShowError(QStringLiteral("Neznámá chyba..."));
    }
    return true;
}

void Dispatcher::CreatedGame() {
    const std::string co = Field("CO");
    MainWindowPort& window = ports_.window;
    // The box comes back whatever happens, even if a step below fails.
    struct Reenable {
        MainWindowPort& window;
        ~Reenable() { window.RCFormEnabled(true); }
    } reenable{window};
    if (co == "ERROR") {
        const std::string type = Field("TYP");
        if (type == "EXISTS") window.ShowError(QStringLiteral("Hra už existuje, zvolte jiný název"));
        if (type == "DB") window.ShowError(QStringLiteral("Chyba databáze, zkuste znovu"));
    } else if (co == "OK") {
        ports_.windows.ShowGame(Field("GAMEID"));
        window.ClearNewGameName();
    } else {
        window.ShowError(QStringLiteral("Neznámá chyba"));
    }
}

}  // namespace dorva
