/*
 * Builds a deterministic lobby refresh reply from MakeTag pieces. Player and Game derive each
 * record's fields from its index n. TopThree writes a fixed ranking. RefreshReply joins the header
 * tags, the counted records U1..Un and G1..Gn, and the ranking.
 */
#include "bench/dispatch/refresh_reply.h"

#include "foundations/tag_record.h"

namespace dorva::bench {

namespace {

// Two players in three are guests, as in a busy evening lobby; the
// registered ones carry their rating and statistics.
std::string Player(int n) {
    const std::string id = std::to_string(n);
    // For example, n=1 and n=2 are guests, while n=3 is registered as "hrac3" with E = 900 + 3 =
    // 903.
    const bool guest = n % 3 != 0;
    std::string out = MakeTag("N", (guest ? "guest_" : "hrac") + id);
    out += MakeTag("A", n % 7 == 0 ? "1" : "0");
    out += MakeTag("V", "100020003");
    if (!guest) out += MakeTag("E", std::to_string(900 + n % 400));
    // Guests get "N", while registered players get "M" when n is odd and "Z" when n is even.
    out += MakeTag("P", guest ? "N" : n % 2 ? "M" : "Z");
    if (guest) out += MakeTag("G", "G");
    out += MakeTag("IV", "0");
    if (!guest) {
        out += MakeTag("VH", std::to_string(n % 50));
        out += MakeTag("OH", std::to_string(n % 50 + 20));
    }
    return out;
}

// Every other game has both seats taken and every fourth is being played.
std::string Game(int n) {
    const std::string id = std::to_string(n);
    const bool seated = n % 2 == 0;
    std::string out = MakeTag("NM", "hra " + id);
    out += MakeTag("KL", "hrac" + id);
    out += MakeTag("KR", seated ? "guest_" + id : std::string());
    // For example, n=4 gives "1", n=2 gives "3", and n=1 gives "0".
    out += MakeTag("NT", n % 4 == 0 ? "1" : seated ? "3" : "0");
    out += MakeTag("ID", std::to_string(1000 + n));
    return out;
}

std::string TopThree() {
    std::string out;
    for (int place = 1; place <= 3; ++place) {
        // Tags are named "1p", "2p" and "3p", and place 1 gets UE 1450.
        out += MakeTag(std::to_string(place) + "p", MakeTag("UN", "hrac" + std::to_string(place)) +
                                                        MakeTag("UE", std::to_string(1500 - 50 * place)) +
                                                        MakeTag("VHR", "120") + MakeTag("OHR", "200"));
    }
    return out;
}

}  // namespace

std::string RefreshReply(int players, int games) {
    std::string reply = MakeTag("VTD", "REFRESH") + MakeTag("USC", "1234");
    reply += MakeTag("OLCK", "C") + MakeTag("CNT", std::to_string(players));
    // The count tag comes before its records, so a reader learns how many U tags to expect.
    for (int n = 1; n <= players; ++n) reply += MakeTag("U" + std::to_string(n), Player(n));
    reply += MakeTag("GLCK", "R") + MakeTag("GCNT", std::to_string(games));
    for (int n = 1; n <= games; ++n) reply += MakeTag("G" + std::to_string(n), Game(n));
    reply += MakeTag("T3CK", "y") + MakeTag("T3STR", TopThree());
    return reply;
}

}  // namespace dorva::bench
