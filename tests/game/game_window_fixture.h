#pragma once
// A game window on virtual time, with a view that keeps what its widgets
// would show and a host that records what the window asked of the client.

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "foundations/tag_record.h"
#include "foundations/windows1250.h"
#include "game/game_window.h"
#include "tests/support/manual_scheduler.h"

namespace dorva::test {

struct ScreenView final : GameWindowView {
    std::map<Seat, QString> seatLabel;
    std::map<Seat, bool> select{{Seat::kNoughts, false}, {Seat::kCrosses, false}};
    bool getUp = false;
    std::optional<Seat> getUpRow;
    QString stateLine;
    Colour stateColour;
    bool stateBold = false;
    StartBox box;
    bool picture = false;
    QString limitLine;
    bool limitLineShown = false;
    QString chat;
    int inputCleared = 0;
    bool sendEnabled = true;
    std::optional<Cell> hover;
    Preview preview = Preview::kNone;
    QString caption;

    void SetSeatLabel(Seat seat, const QString& text) override { seatLabel[seat] = text; }
    void ShowSelect(Seat seat, bool shown) override { select[seat] = shown; }
    void ShowGetUp(bool shown) override { getUp = shown; }
    void MoveGetUp(Seat row) override { getUpRow = row; }
    void SetStateLine(const QString& text, Colour colour, bool bold) override {
        stateLine = text;
        stateColour = colour;
        stateBold = bold;
    }
    void SetStartBox(const StartBox& shown) override { box = shown; }
    void ShowTimeLimitPicture(bool shown) override { picture = shown; }
    void SetTimeLimitLine(const QString& text) override { limitLine = text; }
    void ShowTimeLimitLine(bool shown) override { limitLineShown = shown; }
    void SetChatText(const QString& text) override { chat = text; }
    void ClearChatInput() override { ++inputCleared; }
    void EnableSend(bool enabled) override { sendEnabled = enabled; }
    void ShowHover(std::optional<Cell> cell, Preview shown) override {
        hover = cell;
        preview = shown;
    }
    void SetCaption(const QString& text) override { caption = text; }
};

struct RecordingHost final : GameHost {
    struct Request {
        std::string record;
        std::string task;
    };
    std::string user = "Eva";
    std::vector<Request> requests;
    QString button;
    std::optional<Colour> flash;
    QString menu;
    bool sounds = true;
    std::vector<std::string> played;
    bool shuttingDown = false;
    std::vector<int> closed;

    std::string UserName() const override { return user; }
    void QueueRequest(const std::string& record, const std::string& taskName) override {
        requests.push_back({record, taskName});
    }
    void SetGameButton(int, const QString& caption, std::optional<Colour> colour) override {
        button = caption;
        flash = colour;
    }
    void SetMenuText(int, const QString& text) override { menu = text; }
    bool SoundsOn() const override { return sounds; }
    void PlaySoundFile(const std::string& path) override { played.push_back(path); }
    bool ShuttingDown() const override { return shuttingDown; }
    void GameClosed(int slot) override { closed.push_back(slot); }
};

class GameWindowTest : public ::testing::Test {
public:
    static constexpr int kSlot = 2;
    static constexpr const char* kAdam = "Adam";
    static constexpr const char* kBara = "Bára";  // UTF-8 here, Windows-1250 on the wire

    // A state record: the two seat characters ("21": the user on noughts,
    // another user on crosses), the state, the last move and its symbol.
    static std::string Qref(const std::string& seats, int state, int move = 0, char symbol = ' ') {
        char text[16];
        std::snprintf(text, sizeof text, "%s%d%03X%c", seats.c_str(), state, static_cast<unsigned>(move),
                      symbol);
        return text;
    }
    // A whole board with crosses and noughts at the given positions.
    static std::string BoardWith(std::initializer_list<std::pair<int, char>> symbols) {
        std::string board(1500, ' ');
        for (const auto& [position, symbol] : symbols) board[static_cast<std::size_t>(position - 1)] = symbol;
        return board;
    }
    // An "OK" reply: the state record, the names of the other users it
    // seats (Adam on noughts, Bára on crosses), and further elements as key,
    // value.
    static std::string Reply(const std::string& qref,
                             const std::vector<std::pair<std::string, std::string>>& more = {}) {
        std::string reply = MakeTag("CO", "OK") + MakeTag("QREF", qref);
        if (qref.size() > 0 && qref[0] == '1') reply += MakeTag("O", kAdam);
        if (qref.size() > 1 && qref[1] == '1') reply += MakeTag("X", Utf8ToCp1250(kBara));
        for (const auto& [key, value] : more) reply += MakeTag(key, value);
        return reply;
    }

protected:
    // What the dispatcher does with an "OK" reply.
    void Answer(const std::string& reply) {
        game.EnableRefresh();
        game.ApplyAnswer(reply);
    }
    // A game opened and its first reply applied, the first request answered.
    void Loaded(const std::string& qref = Qref("  ", 0),
                const std::vector<std::pair<std::string, std::string>>& more = {}) {
        game.Open("17");
        time.Advance(GameWindow::kOpenInterval);
        Answer(Reply(qref, more));
    }
    const RecordingHost::Request& Last() const { return host.requests.back(); }
    std::string LastField(const std::string& key) const { return GetTag(Last().record, key, "(none)"); }
    // The button's second line, between ":: " and " ::".
    QString ButtonText() const {
        const qsizetype at = host.button.indexOf(QStringLiteral("\r\n:: "));
        return at < 0 ? QString() : host.button.mid(at + 5, host.button.size() - at - 8);
    }

    ManualScheduler time;
    ScreenView view;
    RecordingHost host;
    GameWindow game{kSlot, view, host, time};
};

}  // namespace dorva::test
