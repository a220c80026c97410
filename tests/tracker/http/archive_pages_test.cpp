// "/games/" through the router: the pages, the exports, and what a bad id
// or a hostile name gets.

#include "tracker/http/archive_pages.h"

#include <gtest/gtest.h>

#include "tests/tracker/http/fake_handler.h"
#include "tracker/http/router.h"

namespace dorva::tracker {
namespace {

// Serves games from the public `games` vector: RecentGames returns at most `limit` of them from
// the front, and the min() keeps the end iterator inside the vector when `limit` exceeds its size.
class FakeArchive : public GameArchive {
public:
    std::vector<ArchivedGame> RecentGames(std::size_t limit) override {
        return {games.begin(), games.begin() + static_cast<std::ptrdiff_t>(std::min(limit, games.size()))};
    }
    // A game is found only when both the id and the board match, so "12-3" and "12-4" are separate
    // games.
    std::optional<ArchivedGame> FindGame(long long gameId, long long board) override {
        for (const auto& game : games)
            if (game.gameId == gameId && game.board == board) return game;
        return std::nullopt;
    }
    std::vector<ArchivedGame> games;
};

// Builds one finished game whose name and player names hold markup and quote characters, so each
// page test can check that they come out as text.
ArchivedGame Finished() {
    ArchivedGame game;
    game.gameId = 12;
    game.board = 3;
    // The name is stored in Windows-1250 and the tests expect it back as UTF-8 "Večer" in the
    // HTML.
    game.name =
        "Ve\xE8"
        "er <script>alert(1)</script>";  // "Večer" in Windows-1250
    game.noughts = "Eva\" onmouseover=\"x";
    game.crosses = "Jan & <b>";
    game.outcome = "O";
    game.reason = "FIVE";
    game.startedAt = "13.12.2026 9:00:00";
    game.finishedAt = "13.12.2026 9:04:05";
    // The expected export in ExportsSayWhetherTheGameRuns fits these values if each move is read
    // as column index mod 50 and row index / 50 + 1, so 51 is "1,2", and each time as the gap to
    // the previous cumulative value, so 245000 − 4000 = 241000.
    game.moves = {1, 51, 2, 52, 3};
    game.moveMillis = {1000, 2000, 3000, 4000, 245000};
    return game;
}

class ArchivePagesTest : public ::testing::Test {
protected:
    // Builds a fresh Router over the fake archive for every request, with an echo handler behind
    // it and a fixed peer address, and returns only the reply.
    HttpReply Get(const std::string& target) {
        SiteContent site;
        site.archive = &archive_;
        const Router router(handler_, site);
        return router.Route("GET", target, {"192.0.2.7"}).reply;
    }

    test::EchoHandler handler_;
    FakeArchive archive_;
};

TEST_F(ArchivePagesTest, TheListAndAGamePageShowNamesAsTextUnderAStrictPolicy) {
    archive_.games = {Finished()};
    // "/games" without the slash must serve the same list as "/games/".
    for (const std::string target : {"/games/", "/games", "/games/12-3"}) {
        const HttpReply page = Get(target);
        EXPECT_EQ(page.status, 200u) << target;
        EXPECT_EQ(page.contentType, "text/html; charset=utf-8");
        EXPECT_NE(page.Header("Content-Security-Policy").find("script-src 'self'"), std::string::npos);
        EXPECT_EQ(page.body.find("<script>alert"), std::string::npos) << target;
        EXPECT_EQ(page.body.find("<b>"), std::string::npos) << target;
        EXPECT_EQ(page.body.find("Eva\" on"), std::string::npos) << target;
        EXPECT_NE(page.body.find("Večer &lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos) << target;
        EXPECT_NE(page.body.find("Jan &amp; &lt;b&gt;"), std::string::npos) << target;
        EXPECT_NE(page.body.find("Vyhrála kolečka (pět v řadě)"), std::string::npos) << target;
    }
    const std::string list = Get("/games/").body;
    EXPECT_NE(list.find("<a href=\"/games/12-3\">"), std::string::npos);
    // 4:05 is 245 seconds, which is both 9:00:00 to 9:04:05 and the last cumulative move time of
    // 245000 ms.
    EXPECT_NE(list.find(">4:05<"), std::string::npos) << "the length as minutes and seconds";
    EXPECT_NE(Get("/games/12-3").body.find("<script src=\"/games/viewer.js\"></script>"), std::string::npos);

    // With no games, the list page must still answer and show its empty-archive text.
    archive_.games.clear();
    EXPECT_NE(Get("/games/").body.find("Zatím tu není žádná dohraná partie."), std::string::npos);
}

// Builds a second game on board 4 that is still running, so the same id gets one finished export
// and one running export.
TEST_F(ArchivePagesTest, ExportsSayWhetherTheGameRuns) {
    ArchivedGame running = Finished();
    running.board = 4;
    running.running = true;
    running.outcome.clear();
    running.moves = {1, 51};
    archive_.games = {Finished(), running};

    const HttpReply psq = Get("/games/12-3.psq");
    EXPECT_EQ(psq.status, 200u);
    EXPECT_EQ(psq.body,
              "Piskvorky 50x30, 11:11, 0\n1,1,1000\n1,2,1000\n2,1,1000\n2,2,1000\n3,1,241000\n-1\n");
    EXPECT_EQ(psq.Header("X-Game-Status"), "finished");
    // A running game's JSON must not be cached, because its moves can still change.
    const HttpReply json = Get("/games/12-4.json");
    EXPECT_EQ(json.contentType, "application/json");
    EXPECT_EQ(json.Header("X-Game-Status"), "running");
    EXPECT_EQ(json.Header("Cache-Control"), "no-store");
    EXPECT_NE(json.body.find("\"running\":true"), std::string::npos);
    EXPECT_NE(Get("/games/12-4").body.find("Hra ještě běží"), std::string::npos);
    EXPECT_EQ(Get("/games/viewer.js").contentType, "text/javascript; charset=utf-8");
    EXPECT_NE(Get("/games/style.css").body.find("canvas"), std::string::npos);
}

TEST_F(ArchivePagesTest, UnknownOrMalformedIdsAreNotFound) {
    archive_.games = {Finished()};
    // These cover an unknown board, an unknown id, an unknown or empty extension, a missing board,
    // a missing id, extra path segments, a step out of the directory, two extensions, and a prefix
    // that only looks like "/games".
    for (const std::string target :
         {"/games/12-9", "/games/13-3.psq", "/games/12-3.exe", "/games/12-3.", "/games/abc", "/games/12",
          "/games/-3", "/games/12-3/x", "/games/../tracker.php", "/games/12-3.psq.json", "/gamesx"})
        EXPECT_EQ(Get(target).status, 404u) << target;
}

}  // namespace
}  // namespace dorva::tracker
