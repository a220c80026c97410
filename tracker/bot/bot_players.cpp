/*
 * Drives computer players on the tracker by calling TrackerService::Handle directly with tagged
 * requests marked as coming from 127.0.0.1. On each Tick, every bot logs in if it has no session
 * token, refreshes, answers and deletes messages from people, plays each game it sits in, and
 * keeps one game open where it waits for an opponent. Send attaches the bot's token, name and
 * three list marks so that replies carry only changed lists. A reply flagged as a bad login clears
 * the token, and the next Tick logs in again. Moves come from ChooseMove, with the budget
 * callback's limit and the seeded random generator.
 */
#include "tracker/bot/bot_players.h"

#include <algorithm>

#include "foundations/protocol.h"
#include "foundations/tag_record.h"
#include "foundations/windows1250.h"
#include "tracker/rules/game.h"

namespace dorva::tracker::bot {
namespace {

// The limit counts the whole game name, the number suffix included.
constexpr std::size_t kGameNameLength = 20;
// A person who thinks this long gets the move limit started, so that a game
// left without a word ends by the rules instead of keeping the bot's game.
constexpr double kPatienceSeconds = 60;
// This context goes with every request the bots send.
const RequestContext kInside{"127.0.0.1"};

std::string AnswerText() {
    // The reply text is written in UTF-8 here and converted to Windows-1250 for the protocol.
    return Utf8ToCp1250(
        "Jsem počítač, hráč tohoto serveru. Chcete-li si se mnou zahrát, sedněte si v mé hře na "
        "kolečka a zaškrtněte „Chci začít hrát“: hned souhlasím a začínáte vy. Hry se mnou se "
        "nepočítají do žebříčku.");
}

// "Počítač", then "Počítač #2" and on, cut to the longest game name.
std::string GameName(const std::string& bot, int number) {
    // Number 1 gets no suffix; for a 25-character bot name and number 3, the suffix " #3" leaves
    // 17 characters of the name, 20 in all.
    const std::string suffix = number == 1 ? "" : " #" + std::to_string(number);
    return bot.substr(0, kGameNameLength - suffix.size()) + suffix;
}

int Count(const std::string& text) {
    int n = 0;
    for (char c : text) {
        // Any non-digit, including a sign, gives 0, and so does the empty string; the value is cut
        // off once it passes 100000 before the last digit, so "1000000" gives 1000000 but
        // "10000000" gives 0, and n cannot overflow.
        if (c < '0' || c > '9' || n > 100000) return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace

BotPlayers::BotPlayers(TrackerService& service, BotOptions options, std::function<MoveBudget()> budget,
                       std::uint64_t seed)
    : service_(service), options_(std::move(options)), budget_(std::move(budget)), random_(seed) {
    for (const std::string& name : Names(options_)) {
        Bot bot;
        bot.name = name;
        bots_.push_back(bot);
    }
}

// A single bot uses the name unchanged, while several get " 1", " 2" and so on appended; a count
// of zero or less gives no bots.
std::vector<std::string> BotPlayers::Names(const BotOptions& options) {
    std::vector<std::string> names;
    for (int i = 1; i <= options.count; ++i)
        names.push_back(options.count == 1 ? options.name : options.name + " " + std::to_string(i));
    return names;
}

std::string BotPlayers::Send(Bot& bot, std::string_view co, const std::string& elements) {
    const std::string reply =
        service_.Handle(MakeTag(key::kCommand, co) + elements + MakeTag(key::kListMarks, bot.chck) +
                            MakeTag(key::kSessionToken, bot.token) + MakeTag(key::kUserName, bot.name),
                        kInside);
    // Once the token is cleared, Tick skips the rest of this bot and logs in again on the next
    // tick.
    if (GetTag(reply, key::kBadLogin) == value::kBadLogin) bot.token.clear();
    // The marks of the lists received, so that replies carry only changed lists.
    const std::string_view marks[] = {key::kPlayersMark, key::kGamesMark, key::kTop3Mark};
    // Only one-character marks are kept, and the positions in chck follow the order of marks:
    // players, games, top 3.
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string mark = GetTag(reply, marks[i]);
        if (mark.size() == 1) bot.chck[i] = mark[0];
    }
    return reply;
}

void BotPlayers::Tick(double now) {
    for (Bot& bot : bots_) {
        // A bot that the service refused once is never tried again by this object.
        if (bot.refused) continue;
        if (bot.token.empty()) {
            const auto token = service_.EnterInside(bot.name);
            if (!token) {
                bot.refused = true;
                continue;
            }
            bot.token = *token;
            // Games of an earlier run where the bot still sits are its own again.
            bot.games.clear();
            const std::string list = Send(bot, cmd::kGames, "");
            // Items are tagged kGame1, kGame2 and so on up to the count, and a bot keeps each game
            // where its name holds the crosses or the noughts seat.
            for (int i = 1; i <= Count(GetTag(list, key::kGamesCount)); ++i) {
                const std::string item = GetTag(list, std::string(key::kGame) + std::to_string(i));
                if (GetTag(item, key::kListCrosses) == bot.name ||
                    GetTag(item, key::kListNoughts) == bot.name) {
                    OwnGame game;
                    game.id = GetTag(item, key::kListGameId);
                    bot.games.push_back(game);
                }
            }
        }
        const std::string reply = Send(bot, cmd::kRefresh, "");
        // The refresh itself can reveal a lost login; the bot then waits for the next tick.
        if (bot.token.empty()) continue;
        AnswerMessages(bot, reply);
        // Games for which Play returns false are dropped from the bot's list.
        std::erase_if(bot.games, [&](OwnGame& game) { return !Play(bot, game, now); });
        KeepOneWaiting(bot, now);
    }
}

void BotPlayers::AnswerMessages(Bot& bot, const std::string& reply) {
    const int count = Count(GetTag(reply, key::kNewMessagesCount));
    for (int i = 1; i <= count; ++i) {
        const std::string item = GetTag(reply, std::string(key::kMessage) + std::to_string(i));
        const std::string from = GetTag(item, key::kMessageFrom);
        // Bots do not talk among themselves: they would never stop.
        const bool fromBot =
            std::any_of(bots_.begin(), bots_.end(), [&](const Bot& b) { return b.name == from; });
        // A message with no sender or from a bot gets no reply, but every message is deleted
        // afterwards.
        if (!fromBot && !from.empty()) {
            Send(bot, SlotTaskName(cmd::kPostMessage, 1),
                 MakeTag(key::kRecipient, from) + MakeTag(key::kMessageBody, AnswerText()));
        }
        Send(bot, cmd::kDeleteMessage, MakeTag(key::kDeleteId, GetTag(item, key::kMessageId)));
    }
}

bool BotPlayers::Play(Bot& bot, OwnGame& game, double now) {
    const std::string task = SlotTaskName(cmd::kRefreshGame, 1);
    const std::string id = MakeTag(key::kGameId, game.id);
    // An empty board number always brings the whole board.
    std::string reply = Send(bot, task, id + MakeTag(key::kBoardNumber, "") + MakeTag(key::kChatMark, " "));
    if (GetTag(reply, key::kCommand) != value::kOk) return false;
    std::string state = GetTag(reply, key::kGameState);
    // If the second state character is not '2', the bot sits down as X, but only when that
    // character is a space and the first is not '2'; otherwise the game is given up.
    if (state.size() < 3) return false;
    if (state[1] != '2') {
        if (state[1] != ' ' || state[0] == '2') return false;
        reply = Send(bot, task, id + MakeTag(key::kSeat, "X") + MakeTag(key::kBoardNumber, ""));
        state = GetTag(reply, key::kGameState);
        if (state.size() < 3 || state[1] != '2') return false;
    }
    game.waiting = state[0] == ' ';
    // The third character is a digit code that is compared with the kState constants.
    const int code = state[2] - '0';
    // Always ready: whoever sits down (again, after a game) starts with a tick.
    if (code == kStateBothSeated || code == kStateNoughtsAgreed) {
        Send(bot, task, id + MakeTag(key::kStart, value::kFlagOn));
        return true;
    }
    Board board;
    const std::string text = GetTag(reply, key::kGameString);
    int stones = 0;
    // Only the first kBoardCells characters count, any character other than O or X is an empty
    // cell, and positions are numbered from 1.
    for (std::size_t i = 0; i < text.size() && i < static_cast<std::size_t>(kBoardCells); ++i) {
        if (text[i] != 'O' && text[i] != 'X') continue;
        board.Place(static_cast<int>(i) + 1, text[i]);
        ++stones;
    }
    if (code == kStateCrossesToMove) {
        // A position of 0 means that no move was chosen, and then nothing is sent.
        const MoveChoice choice = ChooseMove(board, 'X', budget_(), random_);
        if (choice.position != 0) {
            Send(bot, task,
                 id + MakeTag(key::kBoardNumber, GetTag(reply, key::kGameNumber)) +
                     MakeTag(key::kMove, std::to_string(choice.position)));
        }
    } else if (code == kStateNoughtsToMove) {
        // The number of stones measures progress: each time it changes, the opponent's thinking
        // time restarts at now.
        if (game.movesSeen != stones) {
            game.movesSeen = stones;
            game.opponentSince = now;
        } else if (now - game.opponentSince >= kPatienceSeconds && !FindTag(reply, key::kTimeLeft)) {
            Send(bot, task, id + MakeTag(key::kTimeout, value::kStartLimit));
        }
    }
    return true;
}

// One game where the bot waits for a person, and more only while the others
// are taken, up to the limit.
void BotPlayers::KeepOneWaiting(Bot& bot, double now) {
    std::size_t waiting = 0;
    // The first waiting game is kept, and each further waiting game is left and removed from the
    // list.
    for (auto it = bot.games.begin(); it != bot.games.end();) {
        if (it->waiting && ++waiting > 1) {
            Send(bot, SlotTaskName(cmd::kLeaveGame, 1), MakeTag(key::kGameId, it->id));
            it = bot.games.erase(it);
        } else {
            ++it;
        }
    }
    // No new game is opened while one is waiting or while the bot already has options_.games
    // games; a negative limit counts as 0.
    if (waiting > 0 || bot.games.size() >= static_cast<std::size_t>(std::max(options_.games, 0))) return;
    // Names numbered 1 up to twice the limit are tried, and a refused name moves on to the next;
    // the first game created ends the loop.
    for (int number = 1; number <= options_.games * 2; ++number) {
        const std::string created =
            Send(bot, cmd::kCreateGame, MakeTag(key::kGameName, GameName(bot.name, number)));
        if (GetTag(created, key::kCommand) != value::kOk) continue;
        OwnGame game;
        game.id = GetTag(created, key::kGameId);
        // The new game is played once straight away so that the bot sits down in it, and it is
        // kept only if Play succeeds.
        if (Play(bot, game, now)) bot.games.push_back(game);
        return;
    }
}

}  // namespace dorva::tracker::bot
