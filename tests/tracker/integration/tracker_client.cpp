/*
 * Builds one player's side of the tracker protocol for tests. Each request is a string of tagged
 * elements, which Get percent-encodes into a query to the running tracker process; any status
 * other than 200 becomes an exception. Enter, SignIn and SignOut copy the session token, name,
 * guest name and guest key out of "OK" replies. Every reply from Enter and Send passes through
 * KeepMarks, so the next request echoes the latest three marks in "CHCK". Until Enter succeeds,
 * Send signs with an empty token and name, and RefreshGame folds one game refresh reply into a
 * caller-owned GameWindow.
 */
#include "tests/tracker/integration/tracker_client.h"

#include <cstdio>
#include <stdexcept>

#include "foundations/files.h"
#include "foundations/tag_record.h"

namespace dorva::test {

// Writes three uppercase hex digits, zero-padded, then the symbol: position 100 with 'O' gives
// "064O", and Cell(3, 1) = 54 with 'X' gives "036X". Positions up to 1500 fit in three digits and
// in the eight-byte buffer.
std::string LastMove(int position, char symbol) {
    char text[8];
    std::snprintf(text, sizeof text, "%03X%c", static_cast<unsigned>(position), symbol);
    return text;
}

// Only a 200 status returns the body; any other status throws, naming the status and at most the
// first 80 characters of the unencoded record.
std::string TrackerClient::Get(const std::string& record) const {
    const HttpResult result = tracker_->Get("/tracker.php?REQUEST=" + PercentEncode(record));
    if (result.status != 200) {
        throw std::runtime_error("HTTP " + std::to_string(result.status) + " for " + record.substr(0, 80));
    }
    return result.body;
}

// Copies "OLCK", "GLCK" and "T3CK" into positions 0, 1 and 2 of marks_, so marks_ must keep at
// least three characters, as its initial three spaces do. A value that is not exactly one
// character leaves its position as it was.
void TrackerClient::KeepMarks(const std::string& reply) {
    const char* const keys[] = {"OLCK", "GLCK", "T3CK"};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string mark = GetTag(reply, keys[i]);
        if (mark.size() == 1) marks_[i] = mark[0];
    }
}

// Unlike Send, no "CST" or "UNM" follow "CHCK" here.
std::string TrackerClient::Enter(const std::string& identity) {
    const std::string reply = Get(MakeTag("CO", "PRICHOD") + MakeTag("V1", "2") + MakeTag("V2", "4") +
                                  MakeTag("V3", "3") + identity + MakeTag("CHCK", marks_));
    if (GetTag(reply, "CO") == "OK") {
        token_ = GetTag(reply, "CSTR");
        name_ = GetTag(reply, "UNM");
        guestKey_ = GetTag(reply, "NHSH");
        // Only a guest entry records the guest name, so a registered entry leaves ReturnAsGuest
        // and SignOut the name of an earlier guest entry.
        if (GetTag(reply, "UTP") == "HOST") guestName_ = name_;
    }
    // Marks are kept from every reply, "OK" or not.
    KeepMarks(reply);
    return reply;
}

std::string TrackerClient::ReturnAsGuest() {
    return Enter(MakeTag("UNM", guestName_) + MakeTag("CST", guestKey_));
}

// The token and name are never changed here, only the marks.
std::string TrackerClient::Send(const std::string& co, const std::string& elements) {
    const std::string reply = Get(MakeTag("CO", co) + elements + MakeTag("CHCK", marks_) +
                                  MakeTag("CST", token_) + MakeTag("UNM", name_));
    KeepMarks(reply);
    return reply;
}

std::string TrackerClient::Register(const std::string& name, const std::string& password,
                                    const std::string& sex) {
    return Send("REGISTRACE", MakeTag("JMENO", name) + MakeTag("PASSWORD", password) +
                                  MakeTag("POHLAVI", sex) + MakeTag("EMAIL", ""));
}

std::string TrackerClient::SignIn(const std::string& name, const std::string& password) {
    const std::string reply = Send("LOGIN", MakeTag("JMENO", name) + MakeTag("PASSWORD", password));
    // The name kept is the reply's "NAME", not the argument, and the token is left as it was, so
    // the same session goes on under the signed-in name.
    if (GetTag(reply, "CO") == "OK") {
        name_ = GetTag(reply, "NAME");
        guestKey_ = GetTag(reply, "NHSH");
    }
    return reply;
}

std::string TrackerClient::SignOut() {
    const std::string reply =
        Send("LOGIN", MakeTag("JMENO", guestName_) + MakeTag("NHSH", guestKey_) + MakeTag("UNLOG", "A"));
    if (GetTag(reply, "CO") == "OK") {
        // Both the signed name and the guest name become the reply's "NAME".
        name_ = guestName_ = GetTag(reply, "NAME");
        guestKey_ = GetTag(reply, "NHSH");
    }
    return reply;
}

std::string TrackerClient::RefreshGame(GameWindow& window, const GameActions& actions) {
    // The leading space makes an empty chatId give " " for "Q", while chatId "12" gives "2".
    std::string elements = MakeTag("GAMEID", window.gameId) + MakeTag("N", window.gameNum) +
                           MakeTag("Q", std::string(1, (" " + window.chatId).back()));
    // The optional elements follow in this fixed order; a move of 0 or less sends no "HRAJ".
    if (!window.loaded) elements += MakeTag("1ST", "1");
    if (actions.timeLimit) elements += MakeTag("TO", "STO");
    if (!actions.chat.empty()) elements += MakeTag("CHAT", actions.chat);
    if (!actions.seat.empty()) elements += MakeTag("SetMeAs", actions.seat);
    if (actions.start) elements += MakeTag("START", "1");
    if (actions.move > 0) elements += MakeTag("HRAJ", std::to_string(actions.move));
    const std::string reply = Send("RFSHGAME" + std::to_string(window.slot), elements);
    // A refused refresh leaves the window untouched, so a window that never loaded still sends
    // "1ST" next time.
    if (GetTag(reply, "CO") != "OK") return reply;

    window.loaded = true;
    const std::string qref = GetTag(reply, "QREF");
    // The state is the third character of "QREF" when it is a digit, else 0: "121036X" gives 1 and
    // "  0000 " gives 0.
    const int state = qref.size() >= 3 && qref[2] >= '0' && qref[2] <= '9' ? qref[2] - '0' : 0;
    const std::string history = GetTag(reply, "GT");
    if (const std::string board = GetTag(reply, "GAMESTRING"); !board.empty()) {
        // The board is padded or cut to exactly 1500 cells, and the history is replaced only
        // together with a whole board.
        window.board = (board + std::string(1500, ' ')).substr(0, 1500);
        window.history = history;
    }
    if (const std::string num = GetTag(reply, "GAMENUM"); !num.empty()) window.gameNum = num;
    const auto running = [](int s) { return s == 1 || s == 2; };
    // Characters 3 to 5 of "QREF" are the last move's hex position and character 6 is its symbol:
    // "121036X" gives 54 and 'X', while "  0000 " gives 0 and changes nothing.
    const int position = qref.size() >= 7 ? std::stoi(qref.substr(3, 3), nullptr, 16) : 0;
    // The move is applied while the old or the new state is running, so the move that ends a game
    // (2 before, 3 after) still reaches the board.
    if (position >= 1 && position <= 1500 && (running(window.state) || running(state))) {
        char& cell = window.board[static_cast<std::size_t>(position - 1)];
        // A cell that is already filled, as after a whole board that contains the move, adds
        // nothing to the history. Otherwise "X54" is put before "O4X53..." and the result is cut
        // to 20 characters.
        if (cell == ' ')
            window.history = (qref.substr(6, 1) + std::to_string(position) + window.history).substr(0, 20);
        cell = qref[6];
    }
    if (const std::string chat = GetTag(reply, "CHAT"); !chat.empty()) {
        window.chat = chat;
        window.chatId = GetTag(reply, "CHATID");
    }
    // The state is stored only after the move check, which needs the previous state.
    window.state = state;
    // A server history that does not continue the window's own asks for the
    // whole board with the next refresh.
    if (history.empty() || history.find(window.history.substr(0, 10)) == std::string::npos) {
        // Only the first ten characters of the window history are looked for, so "X54O4X53O3" must
        // appear in "GT". An empty window history is found in any text.
        window.gameNum = "0";
    }
    return reply;
}

}  // namespace dorva::test
