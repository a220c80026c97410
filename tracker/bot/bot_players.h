#pragma once
// The tracker's computer players. Each is present in the lobby like a person
// and keeps a game of its own open with itself on crosses; whoever sits on
// noughts and agrees gets a game at once. They speak to the game service
// the way a client does, with the same records, so the service knows of them
// only their names (unrated) and how they enter (EnterInside).
//
// Driven by Tick, about once a second, from outside the service's lock; a
// move is thought over within the budget that `budget` gives.

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tracker/bot/engine.h"
#include "tracker/protocol/tracker_service.h"

namespace dorva::tracker::bot {

struct BotOptions {
    int count = 1;                          // 0: none
    std::string name = "Po\xe8\xedta\xe8";  // Windows-1250 "Počítač"
    int games = 3;                          // open games of one bot at most
};

class BotPlayers {
public:
    BotPlayers(TrackerService& service, BotOptions options, std::function<MoveBudget()> budget,
               std::uint64_t seed);

    // The players' names: the name itself for one, numbered from 1 for more.
    static std::vector<std::string> Names(const BotOptions& options);

    // Keeps every bot present, answers its messages and plays its games;
    // `now` in steady seconds.
    void Tick(double now);

private:
    struct OwnGame {
        std::string id;
        int movesSeen = -1;        // moves of the running board when the opponent's wait began
        double opponentSince = 0;  // when the opponent began to think
        bool waiting = false;      // noughts free
    };
    struct Bot {
        std::string name;
        std::string token;
        std::string chck = "   ";
        bool refused = false;  // a person holds the name
        std::vector<OwnGame> games;
    };

    std::string Send(Bot& bot, std::string_view co, const std::string& elements);
    void AnswerMessages(Bot& bot, const std::string& reply);
    // False when the game is gone or the bot no longer waits in it.
    bool Play(Bot& bot, OwnGame& game, double now);
    void KeepOneWaiting(Bot& bot, double now);

    TrackerService& service_;
    BotOptions options_;
    std::function<MoveBudget()> budget_;
    std::mt19937_64 random_;
    std::vector<Bot> bots_;
};

}  // namespace dorva::tracker::bot
