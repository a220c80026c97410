#pragma once
// The three lobby lists as the client reads them (players present, open
// games, rankings), and the one-character version marks that let a poll
// skip a list the client already holds.

#include <string>
#include <string_view>
#include <vector>

namespace dorva::tracker {

struct PresentPlayer {
    std::string name;
    bool registered = false;
    bool away = false;
    bool invisible = false;
    long long version = 0;
    int rating = 0;
    int won = 0;
    int played = 0;
    std::string sex;  // "M", "Z" or "N"
    std::string address;
};

// "N", "A", "V", "E", "P", "G", "IV", "VH", "OH" and, for administrators, "ADR".
std::string PlayerRecord(const PresentPlayer& player, bool forAdministrator);

// Registered users first, then guests, each by name.
void SortPlayers(std::vector<PresentPlayer>& players);

struct OpenGameRow {
    long long id = 0;
    std::string name;
    std::string noughts;
    std::string crosses;
    int state = 0;
};

// "NM", "KL", "KR", "NT" (play code), "ID".
std::string GameListRecord(const OpenGameRow& game);

struct RankedUser {
    std::string name;
    int rating = 0;
    int won = 0;
    int played = 0;
};

// Registered users with more than 5 games, best rating first, then by name.
inline constexpr int kRankingMinGames = 5;
std::vector<RankedUser> RankUsers(std::vector<RankedUser> users);

// Places "1p".."np" with "UN", "UE", "VHR", "OHR", for the first `places`.
std::string RankingRecord(const std::vector<RankedUser>& ranked, std::size_t places);

// A version mark from 0-9A-Za-z that moves on whenever its list's text
// changes. The first mark is chosen at random, so a client that kept a mark
// from before a restart is not taken to hold the new list.
class ListMark {
public:
    ListMark();
    // Takes the list's current text; returns true when it changed.
    bool Update(std::string text);
    char Mark() const { return kMarks[index_]; }
    const std::string& Text() const { return text_; }

private:
    static constexpr std::string_view kMarks =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    std::size_t index_;
    std::string text_;
};

}  // namespace dorva::tracker
