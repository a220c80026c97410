// The dispatcher's steps for what rides on any reply (private messages, the
// lobby lists) and the answers of chat and game windows.

#include "foundations/numbered_tags.h"
#include "foundations/protocol.h"
#include "foundations/tag_record.h"
#include "serverlink/dispatcher.h"
#include "serverlink/ports/window_text.h"
#include "serverlink/whole_number.h"

namespace dorva {

namespace {

// Own posted messages are added in this blue; received messages are added without a colour
// argument.
constexpr Colour kOwnMessageBlue{0, 0, 255};

// A message as its chat view shows it: the text and, in brackets, its date.
std::string WithDate(std::string text, std::string_view date) {
    // For example, WithDate("hi", "D") gives "hi (D)". The date is appended in place to the
    // moved-in text.
    text += " (";
    text += date;
    text += ')';
    return text;
}

}  // namespace

// Acts only when the reply says messages are waiting. For each of the count numbered message
// records, a message not yet in shownMessageIds_ is shown in its sender's chat window and kept in
// its history. Every record, shown or skipped, then gets a delete request queued.
void Dispatcher::NewMessages(const Reply& reply) {
    if (reply.ReplyField(key::kNewMessages) != value::kMessagesWaiting) return;
    const long long count = reply.CountField(key::kNewMessagesCount);
    // A record that Find cannot produce is read as an empty message, so its id, sender and text
    // come out empty.
    const NumberedTags messages(reply.Text(), key::kMessage, static_cast<std::size_t>(count));
    for (long long n = 1; n <= count; ++n) {
        const std::string message(messages.Find(static_cast<std::size_t>(n)).value_or(std::string_view()));
        const std::string id = GetTag(message, key::kMessageId);
        // The brackets bound the id, so id 1 is not found inside id 12: ">1<" is not a substring
        // of ">12<".
        const std::string mark = ">" + id + "<";
        if (shownMessageIds_.find(mark) == std::string::npos) {
            const std::string from = GetTag(message, key::kMessageFrom);
            // A slot of 0 is taken as no window; the chat pointer is only looked up for a nonzero
            // slot.
            const int slot = ports_.windows.ShowChat(from, false);
            ChatPort* chat = slot != 0 ? ports_.windows.ChatWindow(slot) : nullptr;
            // No chat window free: the message stays on the server, which
            // sends it again with a later reply.
            if (chat == nullptr) continue;
            const std::string text = GetTag(message, key::kMessageText);
            const std::string date = GetTag(message, key::kMessageDate);
            chat->AddMsg(from, WithDate(text, date));
            chat->AddToHistory(from, text, date);
            // The id is recorded only after the message is shown. A message skipped for lack of a
            // window is therefore shown when the server sends it again.
            shownMessageIds_ += mark;
        }
        // Also for a message shown before: its first deletion may not have
        // reached the server yet.
        Queue(MakeTag(key::kCommand, cmd::kDeleteMessage) + MakeTag(key::kDeleteId, id), cmd::kDeleteMessage);
    }
}

// Splits the users field into entries that each end at '<' and strips each entry's first and last
// character. For example, ">ann<>bob<" gives "ann" and "bob". Entries shorter than two characters
// are skipped, and text after the last '<' is ignored.
void Dispatcher::UserList(const Reply& reply) {
    // A missing or unreadable count becomes the fallback 0, which is reported to the directory
    // twice: before and after the names.
    const long long total = WholeNumber(reply.ReplyField(key::kCount), 0);
    ports_.directory.SetServerUserCount(total);
    const std::string users = reply.ReplyField(key::kUsers);
    std::string_view rest = users;
    for (std::size_t end = rest.find('<'); end != std::string_view::npos; end = rest.find('<')) {
        const std::string_view entry = rest.substr(0, end + 1);
        rest.remove_prefix(end + 1);
        if (entry.size() >= 2) ports_.directory.AddKnownUser(std::string(entry.substr(1, entry.size() - 2)));
    }
    // The total, the save and the redraw come only after every known user has been added.
    ports_.directory.SetUsersTotal(total);
    ports_.directory.SaveUserDirectory();
    ports_.directory.UpdateList();
}

void Dispatcher::UserCount(const Reply& reply) {
    ports_.directory.SetServerUserCount(WholeNumber(reply.ReplyField(key::kCount), 0));
}

// Stores the list's new mark and tells the lobby timers that the list arrived. It then clears the
// players list and adds count records in order.
void Dispatcher::PlayersPresent(const Reply& reply, const std::string& mark) {
    session_.SetOlCheck(mark);
    lobby_.PlayersListArrived();
    const long long count = reply.CountField(key::kPlayersCount);
    session_.SetPlayerCount(count);
    ports_.players.OLClear();
    const NumberedTags players(reply.Text(), key::kPlayer, static_cast<std::size_t>(count));
    // One buffer for every record: the list reads each while it draws it.
    std::string record;
    for (long long n = 1; n <= count; ++n) {
        record.assign(players.Find(static_cast<std::size_t>(n)).value_or(std::string_view()));
        // The second argument is true only for the last record (n == count), which tells the list
        // that filling is finished.
        ports_.players.OLAddUser(record, n == count);
    }
    lobby_.UpdateTT();
}

// Keeps the Top 3 mark and its text as the session port's current values.
void Dispatcher::Top3(const Reply& reply, const std::string& mark) {
    session_.SetT3Check(mark);
    session_.SetTop3(reply.ReplyField(key::kTop3));
}

void Dispatcher::Top100(const Reply& reply) {
    session_.SetTop100(reply.ReplyField(key::kTop100));
}

// Works like PlayersPresent for the open games, then sets the count label. Three games give
// "Počet: 3".
void Dispatcher::OpenGames(const Reply& reply, const std::string& mark) {
    session_.SetGlCheck(mark);
    lobby_.GamesListArrived();
    const long long count = reply.CountField(key::kGamesCount);
    ports_.games.Clear();
    const NumberedTags games(reply.Text(), key::kGame, static_cast<std::size_t>(count));
    std::string record;
    for (long long n = 1; n <= count; ++n) {
        record.assign(games.Find(static_cast<std::size_t>(n)).value_or(std::string_view()));
        ports_.games.AddGame(record, n == count);
    }
    ports_.games.SetCountLabel(QStringLiteral("Počet: %1").arg(count));
}

// Does nothing when the slot has no chat window. On OK, it shows the server's accepted text and
// time in the own-message blue, keeps them in history and clears the input. Input is re-enabled on
// any answer, so a failed post keeps the typed text for another try.
void Dispatcher::PostedMessage(const Reply& reply, int slot) {
    ChatPort* chat = ports_.windows.ChatWindow(slot);
    if (chat == nullptr) return;
    if (reply.ReplyField(key::kCommand) == value::kOk) {
        const std::string added = reply.ReplyField(key::kAdded);
        const std::string when = reply.ReplyField(key::kDateTime);
        chat->AddMsg(UserName(), WithDate(added, when), kOwnMessageBlue);
        chat->AddToHistory(UserName(), added, when);
        chat->ClearInput();
    }
    chat->EnableInput();
}

bool Dispatcher::GameAnswer(const Reply& reply, int slot) {
    GamePort* game = ports_.windows.GameWindow(slot);
    if (game == nullptr) return false;
    // Re-enabled before the answer is examined, so any answer for an open window unlocks
    // refreshing.
    game->EnableRefresh();
    const std::string co = reply.ReplyField(key::kCommand);
    if (co == value::kError) {
        // An error of any other type shows nothing.
        if (reply.ReplyField(key::kErrorType) == value::kNoGame)
            ports_.bars.ShowError(QStringLiteral("Chyba, hra neexistuje..."));
    } else if (co == value::kOk) {
        game->ApplyAnswer(reply.Text());
    } else {
        ports_.bars.ShowError(QStringLiteral("Neznámá chyba..."));
    }
    return true;
}

void Dispatcher::LobbyRefreshed() {
    lobby_.EnableRefresh();
}

// A create-game error of a type other than the two named ones shows no message, yet the form is
// still re-enabled.
void Dispatcher::CreatedGame(const Reply& reply) {
    const std::string co = reply.ReplyField(key::kCommand);
    BarsPort& window = ports_.bars;
    // The box comes back whatever happens, even if a step below fails.
    struct Reenable {
        BarsPort& window;
        // The destructor runs when CreatedGame leaves scope, on the normal path or when a step
        // throws.
        ~Reenable() { window.RCFormEnabled(true); }
    } reenable{window};
    if (co == value::kError) {
        const std::string type = reply.ReplyField(key::kErrorType);
        if (type == value::kExists) window.ShowError(QStringLiteral("Hra už existuje, zvolte jiný název"));
        if (type == value::kDatabase) window.ShowError(QStringLiteral("Chyba databáze, zkuste znovu"));
    } else if (co == value::kOk) {
        ports_.windows.ShowGame(reply.ReplyField(key::kGameId));
        window.ClearNewGameName();
    } else {
        window.ShowError(QStringLiteral("Neznámá chyba"));
    }
}

}  // namespace dorva
