#pragma once
// The logic of one game window: it follows one game on the server by sending
// "RFSHGAME" + slot every few seconds and showing what each reply brings (the
// board, the seats, the state, the time limit, the chat). Everything the user
// does only waits in the window for the next refresh request. The widgets
// draw through GameWindowView and the board's observer, and forward input
// here; the client around the window is reached through GameHost.

#include <QString>
#include <memory>
#include <optional>
#include <string>

#include "game/board.h"
#include "game/game_state.h"
#include "game/game_window_view.h"
#include "platform/timer.h"
#include "serverlink/connection_view.h"
#include "serverlink/ports/window_slots_port.h"

namespace dorva {

class GameWindow final : public GamePort {
public:
    static constexpr int kOpenInterval = 500;      // the first request after opening
    static constexpr int kMoveInterval = 100;      // a clicked move goes out this soon
    static constexpr int kRunningInterval = 3000;  // refresh of a running game
    static constexpr int kLoadWatchInterval = 40000;
    static constexpr int kCountdownInterval = 1000;
    static constexpr const char* kDefaultRefresh = "5000";
    static constexpr const char* kTurnSound = "sounds/na_tahu.wav";

    // `slot` is 1 to 3; the view, the host and the timer factory must outlive
    // the window. The loading watchdog runs from here on.
    GameWindow(int slot, GameWindowView& view, GameHost& host, TimerFactory& timers);
    ~GameWindow() override;
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Life cycle.
    // Blank board, the game, the caption "Načítání hry..." and the first
    // refresh in 500 ms.
    void Open(const std::string& gameId);
    // "LEFTGAME" (unless there is no game or the program is closing), timers
    // stopped, the slot given back. Later replies and ticks change nothing.
    void Close();
    // tmrRefreshGame going again: a reply is about to be applied, or the
    // request failed.
    void EnableRefresh() override;
    // A reply to "RFSHGAME" whose "CO" is "OK".
    void ApplyAnswer(const std::string& reply) override;

    // The configured refresh interval, a text setting read as a number at
    // every tick ("5000" as shipped).
    const std::string& RefreshSetting() const { return refreshSetting_; }
    void SetRefreshSetting(std::string value) { refreshSetting_ = std::move(value); }

    // Seats and state, as a reply assigns them (seats first).
    void SetKolecka(const std::string& name);
    void SetKrizky(const std::string& name);
    void SetGameState(int value);
    // Caption "Hra: " + name and the window's item in the "Hry" menu.
    void SetGameName(const std::string& name);
    // The window's button in the main window: GameName with the user's seat,
    // and ":: text ::" below; `barva` flashes it while another window is active.
    void SetButton(const QString& text = {}, std::optional<Colour> barva = std::nullopt);

    // The user's actions; each waits for the next refresh request.
    void SelectSeat(Seat seat);              // "Vybrat"
    void GetUp();                            // "Uvolnit"
    void SetStartTicked(bool ticked);        // "Chci začít hrát"
    void MouseMove(Cell cell);               // over the board
    void MouseRelease(Cell cell);            // left button released over the board
    void AskTimeLimit();                     // the clock picture
    void SendChat(const std::string& text);  // "Odeslat" with the input line's text

    // The turn time limit: seconds left, or below 0 for none.
    void TimeOut(int sekundy);
    // The game chat's whole text and its version.
    void SetChat(const std::string& chat, const std::string& chatId);

    GameBoard& Board() { return board_; }
    const GameBoard& Board() const { return board_; }

    int MyIndex() const { return slot_; }
    const std::string& GameID() const { return gameId_; }
    const std::string& GameName() const { return gameName_; }
    const std::string& GameNum() const { return gameNum_; }
    bool GameLoaded() const { return gameLoaded_; }
    bool Closed() const { return closed_; }
    int PickSymbol() const { return pickSymbol_; }
    const std::string& SeatRequest() const { return seatRequest_; }
    bool TimeLimitRequest() const { return timeLimitRequest_; }
    const std::string& OutgoingChat() const { return outgoingChat_; }
    const std::string& ChatID() const { return chatId_; }
    const std::string& Kolecka() const { return kolecka_; }
    const std::string& Krizky() const { return krizky_; }
    int GameState() const { return gameState_; }
    bool NaTahu() const { return naTahu_; }
    bool NaposledNaTahu() const { return naposledNaTahu_; }
    int RemainingSeconds() const { return remainingSeconds_; }
    const StartBox& StartBoxState() const { return startBox_; }

    Timer& tmrRefreshGame() { return *tmrRefreshGame_; }
    Timer& tmrGL() { return *tmrGL_; }
    Timer& tmrTmo() { return *tmrTmo_; }

private:
    void RefreshTick();
    std::string RefreshRequest();
    int RefreshNumber() const;
    void AssignSeat(Seat seat, const std::string& name);
    bool Holds(Seat seat) const;
    Role UserRole() const;
    std::string& SeatName(Seat seat) { return seat == Seat::kNoughts ? kolecka_ : krizky_; }

    int slot_;
    GameWindowView& view_;
    GameHost& host_;
    GameBoard board_;
    std::unique_ptr<Timer> tmrRefreshGame_, tmrGL_, tmrTmo_;

    std::string refreshSetting_ = kDefaultRefresh;
    std::string gameId_;
    std::string gameName_;
    std::string gameNum_;
    bool gameLoaded_ = false;
    bool closed_ = false;
    int pickSymbol_ = 0;
    std::string seatRequest_;
    bool timeLimitRequest_ = false;
    std::string outgoingChat_;
    std::string chatId_;
    std::string kolecka_, krizky_;
    int gameState_ = 0;
    bool naTahu_ = false;
    bool naposledNaTahu_ = false;
    int remainingSeconds_ = -1;
    StartBox startBox_;
};

}  // namespace dorva
