/*
 * The rules of one game as a state machine over the states listed in its header. The constructor
 * rebuilds a stored game. TakeSeat and Agree lead to StartBoard, which opens a new board. Play,
 * ExpireLimit and Leave end games through Finish, which resets the state but keeps the final board
 * and moves until the next start. Time is passed in by the caller for the move limit.
 */
#include "tracker/rules/game.h"

#include <cmath>
#include <utility>

namespace dorva::tracker {

Game::Game(std::string noughts, std::string crosses, int state, long long boardNumber,
           const std::vector<int>& moves, int limitMove, double now)
    : noughts_(std::move(noughts)), crosses_(std::move(crosses)), boardNumber_(boardNumber) {
    // Invalid or repeated moves are skipped. Symbols follow the accepted moves, so one skipped
    // move swaps the symbols of every move after it.
    for (int position : moves) {
        if (!Board::IsPosition(position) || !board_.IsEmpty(position)) continue;
        board_.Place(position, SymbolOfMove(moves_.size()));
        moves_.push_back(position);
    }
    const bool seated = !noughts_.empty() && !crosses_.empty();
    if (!seated) {
        state_ = kStateSeatFree;
    } else if (state <= kStateSeatFree || state > kStateCrossesAgreed) {
        // Both seated: a stored "seat free" or an unknown state is a game
        // waiting for its start agreement.
        state_ = kStateBothSeated;
    } else {
        state_ = state;
    }
    // A running game's turn follows from its moves, whatever was stored.
    if (Running()) state_ = moves_.size() % 2 == 0 ? kStateNoughtsToMove : kStateCrossesToMove;
    limitMove_ = limitMove;
    // A limit stored on the current move gets a full 60 s from `now`.
    if (LimitRunning()) limitDeadline_ = now + kMoveLimitSeconds;
}

char Game::SeatOf(const std::string& user) const {
    // An empty user never matches an empty seat.
    if (user.empty()) return 0;
    if (user == noughts_) return 'O';
    if (user == crosses_) return 'X';
    return 0;
}

bool Game::TakeSeat(char seat, const std::string& user) {
    // A user may hold only one seat.
    if (user.empty() || SeatOf(user) != 0 || (seat != 'O' && seat != 'X')) return false;
    std::string& place = seat == 'O' ? noughts_ : crosses_;
    if (!place.empty()) return false;
    place = user;
    // Filling the second seat always restarts from "both seated, nobody agreed".
    if (!noughts_.empty() && !crosses_.empty()) state_ = kStateBothSeated;
    return true;
}

bool Game::LeaveSeat(const std::string& user) {
    const char seat = SeatOf(user);
    // A running game cannot be left this way; Leave forfeits it instead.
    if (seat == 0 || Running()) return false;
    (seat == 'O' ? noughts_ : crosses_).clear();
    // Freeing a seat also drops any agreement already given.
    state_ = kStateSeatFree;
    return true;
}

bool Game::Agree(const std::string& user) {
    const char seat = SeatOf(user);
    if (seat == 0) return false;
    switch (state_) {
        case kStateBothSeated:
            state_ = seat == 'O' ? kStateNoughtsAgreed : kStateCrossesAgreed;
            return true;
        case kStateNoughtsAgreed:
            // The player who already agreed cannot start the board alone.
            if (seat == 'O') return false;
            StartBoard();
            return true;
        case kStateCrossesAgreed:
            if (seat == 'X') return false;
            StartBoard();
            return true;
        default:
            return false;
    }
}

void Game::StartBoard() {
    ++boardNumber_;
    board_ = Board();
    moves_.clear();
    // Clearing the limit keeps an old limit move from matching the new board's move count.
    limitMove_ = -1;
    state_ = kStateNoughtsToMove;
}

GameStep Game::Play(const std::string& user, int position) {
    GameStep step;
    // Any rejected move returns a step with `changed` false and no end.
    if (!Running() || !Board::IsPosition(position) || !board_.IsEmpty(position)) return step;
    const char toMove = state_ == kStateNoughtsToMove ? 'O' : 'X';
    if (SeatOf(user) != toMove) return step;
    board_.Place(position, toMove);
    moves_.push_back(position);
    step.changed = true;
    // Five is checked before a full board, so a five on the last empty cell is a win, not a draw.
    if (board_.MakesFive(position)) {
        step.end = Finish(toMove, "FIVE");
    } else if (board_.IsFull()) {
        step.end = Finish('D', "FULL");
    } else {
        state_ = toMove == 'O' ? kStateCrossesToMove : kStateNoughtsToMove;
    }
    return step;
}

bool Game::LimitRunning() const {
    // Any move makes the count differ, so a limit lapses by itself once the player moves.
    return Running() && limitMove_ == static_cast<int>(moves_.size());
}

bool Game::StartLimit(const std::string& user, double now) {
    // Refused when a limit already runs on this move, so it starts only once per move.
    if (!Running() || limitMove_ == static_cast<int>(moves_.size())) return false;
    const char toMove = state_ == kStateNoughtsToMove ? 'O' : 'X';
    const char seat = SeatOf(user);
    // Only the player waiting for the opponent may start it.
    if (seat == 0 || seat == toMove) return false;
    limitMove_ = static_cast<int>(moves_.size());
    limitDeadline_ = now + kMoveLimitSeconds;
    return true;
}

std::optional<int> Game::LimitLeft(double now) const {
    if (!LimitRunning()) return std::nullopt;
    const double left = limitDeadline_ - now;
    // For example, 12.3 s left reads as 13; at or past the deadline it reads 0.
    return left <= 0 ? 0 : static_cast<int>(std::ceil(left));
}

GameStep Game::ExpireLimit(double now) {
    GameStep step;
    if (!LimitRunning() || now < limitDeadline_) return step;
    const char loser = state_ == kStateNoughtsToMove ? 'O' : 'X';
    step.changed = true;
    // The player to move loses, so the other symbol wins.
    step.end = Finish(loser == 'O' ? 'X' : 'O', "TIME");
    return step;
}

GameStep Game::Leave(const std::string& user) {
    GameStep step;
    const char seat = SeatOf(user);
    if (seat == 0) return step;
    // Leaving a running game loses it; the seat is freed either way.
    if (Running()) step.end = Finish(seat == 'O' ? 'X' : 'O', "LEFT");
    (seat == 'O' ? noughts_ : crosses_).clear();
    state_ = kStateSeatFree;
    step.changed = true;
    return step;
}

GameEnd Game::Finish(char outcome, const char* reason) {
    // Keeps the board and moves; only the state goes back to both seated, or to a free seat.
    state_ = !noughts_.empty() && !crosses_.empty() ? kStateBothSeated : kStateSeatFree;
    return GameEnd{outcome, reason};
}

}  // namespace dorva::tracker
