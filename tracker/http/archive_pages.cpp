/*
 * Answers every path under /games: the list of recent games, one game's page, a game's PSQ and
 * JSON downloads, and the bundled style sheet, icon and viewer script. ArchiveReply picks the
 * answer by path. The page builders assemble HTML from Page, Players, ResultText and LengthText,
 * and every name from the archive passes through Shown. Reply adds nosniff to every answer but the
 * content security policy only to HTML pages. A game is looked up in the GameArchive by the id
 * that ParseArchiveId reads from the path.
 */
#include "tracker/http/archive_pages.h"

#include <cstdio>
#include <string>

#include "archive_assets.h"
#include "foundations/windows1250.h"
#include "tracker/http/html_text.h"

namespace dorva::tracker {
namespace {

// The pages run their own script and style sheet and nothing else: a name
// that slipped through as markup could not run or load anything.
constexpr const char* kPagePolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; img-src 'self'; "
    "base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

// Conversion comes before escaping, so the escaper gets the UTF-8 text that the page declares in
// its meta charset.
std::string Shown(std::string_view cp1250) {
    return HtmlEscape(Cp1250ToUtf8(cp1250));
}

// Always status 200, since errors go through StatusReply. The policy is added only when page is
// true, so the assets and downloads carry nosniff alone.
HttpReply Reply(std::string_view contentType, std::string body, bool page = false) {
    HttpReply reply = TextReply(200, contentType, std::move(body));
    reply.headers.emplace_back("X-Content-Type-Options", "nosniff");
    if (page) reply.headers.emplace_back("Content-Security-Policy", kPagePolicy);
    return reply;
}

// Title and content are inserted as given, so callers must pass them already escaped. The style
// sheet and icon it links are assets that ArchiveReply serves.
std::string Page(const std::string& title, const std::string& content) {
    return "<!DOCTYPE html>\n<html lang=\"cs\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
           title +
           "</title>\n<link rel=\"icon\" href=\"/games/icon.svg\">\n<link rel=\"stylesheet\" "
           "href=\"/games/style.css\">\n</head>\n<body>\n" +
           content + "</body>\n</html>\n";
}

// A running game shows no outcome. Any outcome other than "O" or "X", empty included, reads as a
// draw. An unknown reason adds nothing, so outcome "X" with reason "FIVE" gives "Vyhrály křížky
// (pět v řadě)".
std::string ResultText(const ArchivedGame& game) {
    if (game.running) return "Hra ještě běží";
    std::string text = game.outcome == "O"   ? "Vyhrála kolečka"
                       : game.outcome == "X" ? "Vyhrály křížky"
                                             : "Remíza";
    if (game.reason == "FIVE") text += " (pět v řadě)";
    if (game.reason == "TIME") text += " (vypršel čas na tah)";
    if (game.reason == "LEFT") text += " (hráč odešel)";
    if (game.reason == "FULL") text += " (plná hrací plocha)";
    return text;
}

// The length is divided by 1000 and the remainder dropped. For 125400: 125 seconds, printed
// "2:05". Minutes never roll into hours, so 3725 seconds shows "62:05". With no length the cell
// shows a dash.
std::string LengthText(const ArchivedGame& game) {
    const auto length = GameLength(game);
    if (!length) return "–";
    const long long seconds = *length / 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", seconds / 60, seconds % 60);
    return text;
}

// The ○ and × marks and the nought and cross classes match the columns of the list page.
std::string Players(const ArchivedGame& game) {
    return "<span class=\"nought\">○ " + Shown(game.noughts) + "</span> proti <span class=\"cross\">× " +
           Shown(game.crosses) + "</span>";
}

// Shows at most kArchiveListLength games, in the order RecentGames returns them.
HttpReply ListPage(GameArchive& archive) {
    const auto games = archive.RecentGames(kArchiveListLength);
    std::string content = "<h1>Odehrané partie</h1>\n<p>Posledních " + std::to_string(kArchiveListLength) +
                          " dohraných partií. Každou si můžete přehrát tah po tahu nebo stáhnout.</p>\n";
    // An empty archive gets the intro and a note instead of an empty table.
    if (games.empty())
        return Reply(kHtmlContentType,
                     Page("Odehrané partie", content + "<p>Zatím tu není žádná dohraná partie.</p>\n"), true);
    content +=
        "<table>\n<thead><tr><th>Partie</th><th>Kolečka</th><th>Křížky</th><th>Výsledek</th>"
        "<th>Tahů</th><th>Délka</th><th>Dohráno</th></tr></thead>\n<tbody>\n";
    for (const ArchivedGame& game : games) {
        // Each row links to /games/<id>, the form ArchiveReply parses back with ParseArchiveId.
        // The move count is the number of stored moves.
        content += "<tr><td><a href=\"/games/" + ArchiveId(game) + "\">" + Shown(game.name) +
                   "</a></td><td class=\"nought\">" + Shown(game.noughts) + "</td><td class=\"cross\">" +
                   Shown(game.crosses) + "</td><td>" + ResultText(game) + "</td><td class=\"number\">" +
                   std::to_string(game.moves.size()) + "</td><td class=\"number\">" + LengthText(game) +
                   "</td><td>" + Shown(game.finishedAt) + "</td></tr>\n";
    }
    content += "</tbody>\n</table>\n";
    return Reply(kHtmlContentType, Page("Odehrané partie", content), true);
}

// The page holds no moves itself. The canvas carries the id in data-game, and viewer.js fills the
// board, slider, counter and move list.
HttpReply GamePage(const ArchivedGame& game) {
    const std::string id = ArchiveId(game);
    const std::string title = Shown(game.name);
    std::string content = "<p><a href=\"/games/\">Všechny partie</a></p>\n<h1>" + title + "</h1>\n<p>" +
                          Players(game) + "</p>\n<p class=\"result\">" + ResultText(game) + "</p>\n";
    // The times paragraph is built in parts. It opens with whichever time exists, and the length
    // and closing tag come only if either exists. With both empty there is no paragraph.
    if (!game.startedAt.empty()) content += "<p>Začátek " + Shown(game.startedAt);
    if (!game.finishedAt.empty())
        content += (game.startedAt.empty() ? "<p>Konec " : ", konec ") + Shown(game.finishedAt);
    if (!game.startedAt.empty() || !game.finishedAt.empty())
        content += ", délka " + LengthText(game) + "</p>\n";
    // The download links are relative ("12-3.psq"), so they resolve beside the page under /games/.
    content += "<canvas id=\"board\" width=\"601\" height=\"361\" data-game=\"" + id +
               "\" role=\"img\" aria-label=\"Hrací plocha\"></canvas>\n"
               "<div class=\"controls\">\n"
               "<button id=\"first\" type=\"button\">« Začátek</button>\n"
               "<button id=\"back\" type=\"button\">◀ Zpět</button>\n"
               "<input id=\"slider\" type=\"range\" min=\"0\" max=\"0\" value=\"0\" aria-label=\"Tah\">\n"
               "<button id=\"next\" type=\"button\">Vpřed ▶</button>\n"
               "<button id=\"last\" type=\"button\">Konec »</button>\n"
               "<span id=\"counter\" aria-live=\"polite\"></span>\n</div>\n"
               "<p><a href=\"" +
               id + ".psq\" download>Stáhnout partii (PSQ)</a> · <a href=\"" + id +
               ".json\">JSON</a></p>\n<h2>Tahy</h2>\n<ol id=\"moves\"></ol>\n"
               "<script src=\"/games/viewer.js\"></script>\n";
    return Reply(kHtmlContentType, Page(title + " – odehraná partie", content), true);
}

}  // namespace

// The fixed asset paths are tried first. Anything else is read as an id with an optional .psq or
// .json suffix.
HttpReply ArchiveReply(std::string_view path, GameArchive& archive) {
    if (path == "/games" || path == "/games/") return ListPage(archive);
    if (path == "/games/style.css")
        return Reply("text/css; charset=utf-8", std::string(archive_assets::k_style_css));
    if (path == "/games/icon.svg") return Reply("image/svg+xml", std::string(archive_assets::k_dorva_svg));
    if (path == "/games/viewer.js")
        return Reply("text/javascript; charset=utf-8", std::string(archive_assets::k_viewer_js));
    // Cuts the seven characters of "/games/". For example, "/games/12-3.json" leaves "12-3.json",
    // which the split below turns into name "12-3" and format "json".
    std::string_view name = path.substr(std::string_view("/games/").size());
    std::string_view format;  // "" for the page
    // rfind takes the last dot, so "12-3.x.json" splits into "12-3.x" and "json", and the id
    // parser decides the rest.
    if (const auto dot = name.rfind('.'); dot != std::string_view::npos) {
        format = name.substr(dot + 1);
        name = name.substr(0, dot);
        // Any other suffix is a 404 before the archive is consulted.
        if (format != "psq" && format != "json") return StatusReply(404);
    }
    const auto id = ParseArchiveId(name);
    // An unparsable id short-circuits to no game, so a bad id and an unknown game both answer 404.
    const auto game = id ? archive.FindGame(id->first, id->second) : std::nullopt;
    if (!game) return StatusReply(404);
    if (format.empty()) return GamePage(*game);
    HttpReply reply = format == "psq" ? Reply("text/plain; charset=us-ascii", GamePsq(*game))
                                      : Reply("application/json", GameJson(*game));
    // The moves so far of a running game may be fetched, but never kept.
    reply.headers.emplace_back("X-Game-Status", game->running ? "running" : "finished");
    if (game->running) reply.headers.emplace_back("Cache-Control", "no-store");
    // Only the PSQ is sent as an attachment, named after the id (partie-12-3.psq). The JSON opens
    // in the browser.
    if (format == "psq")
        reply.headers.emplace_back("Content-Disposition",
                                   "attachment; filename=\"partie-" + ArchiveId(*game) + ".psq\"");
    return reply;
}

}  // namespace dorva::tracker
