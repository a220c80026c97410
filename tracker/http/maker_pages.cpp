/*
 * Serves the maker's site from the configured program list record. MakerReply reads the "A" query
 * parameter and either returns the record unchanged, or parses it into Program entries and renders
 * one of two HTML pages inside a shared layout. The record is parsed again on every page request,
 * so nothing is kept between requests. Names are converted to UTF-8 for display, but ids stay in
 * the list's own encoding, both for matching and for the links built from them.
 */
#include "tracker/http/maker_pages.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "foundations/files.h"
#include "foundations/helpers.h"
#include "foundations/tag_record.h"
#include "foundations/windows1250.h"
#include "tracker/http/html_text.h"
#include "tracker/http/target.h"

namespace dorva::tracker {
namespace {

// The list holds a handful of programs; the bound only keeps a mistyped
// count from making a page of millions of empty rows.
constexpr int kMaxPrograms = 1000;

struct Program {
    std::string name;     // UTF-8
    std::string id;       // Windows-1250, as in the list
    std::string version;  // 12 digits
};

std::vector<Program> ParsePrograms(const std::optional<std::string>& record) {
    std::vector<Program> list;
    if (!record) return list;
    // The count is clamped to 0..kMaxPrograms, so a negative count gives an empty list and a count
    // of 5000 gives 1000 entries; entries are read as P1 to Pcount.
    const int count = std::clamp(static_cast<int>(ToNumber(GetTag(*record, "CNT", "0"))), 0, kMaxPrograms);
    for (int i = 1; i <= count; ++i) {
        const std::string entry = GetTag(*record, "P" + std::to_string(i));
        list.push_back({Cp1250ToUtf8(GetTag(entry, "N")), GetTag(entry, "I"), GetTag(entry, "V")});
    }
    return list;
}

std::string DecodedParameter(std::string_view query, std::string_view name) {
    std::string value;
    // An absent parameter and one that fails to decode both come back empty, so callers cannot
    // tell either from an empty value.
    if (const auto raw = QueryValue(query, name); !raw || !PercentDecode(*raw, value)) value.clear();
    return value;
}

// "000200050000" → "2.5.0"; anything else is shown as it came.
std::string VersionText(std::string_view version) {
    const bool digits = version.size() == 12 && std::all_of(version.begin(), version.end(),
                                                            [](unsigned char c) { return std::isdigit(c); });
    if (!digits) return std::string(version);
    std::string text;
    // For example, "001000000003" is read as the numbers 0010, 0000 and 0003 and becomes "10.0.3";
    // an 11-digit or lettered version was already returned untouched above.
    for (std::size_t part = 0; part < 12; part += 4) {
        if (!text.empty()) text += '.';
        text += std::to_string(static_cast<long long>(ToNumber(version.substr(part, 4))));
    }
    return text;
}

// Title and content are inserted as given, so callers must pass them already HTML-escaped.
std::string Page(std::string_view title, std::string_view content) {
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"cs\"><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
        "<title>";
    html += title;
    html +=
        "</title><style>"
        "body{font-family:system-ui,sans-serif;max-width:40em;margin:3em auto;padding:0 1em;"
        "color:#222;line-height:1.5}"
        "h1{font-weight:600;border-bottom:1px solid #ddd;padding-bottom:.3em}"
        "a{color:#1a5fb4}li{margin:.4em 0}.verze{color:#666}footer{margin-top:3em;color:#888;font-size:.9em}"
        "</style></head><body>\n";
    html += content;
    html += "\n<footer>Zelvar Software®</footer></body></html>\n";
    return html;
}

std::string ProgramLink(const Program& program) {
    // The id is percent-encoded in its Windows-1250 bytes, and then the whole href is
    // HTML-escaped, which turns each "&" into "&amp;" inside the attribute.
    const std::string href =
        "/zelvarsoft.php?A=P&P=" + PercentEncode(program.id) + "&V=" + PercentEncode(program.version);
    return "<a href=\"" + HtmlEscape(href) + "\">" + HtmlEscape(program.name) + "</a>";
}

HttpReply MakerHome(const std::vector<Program>& programs) {
    std::string content = "<h1>Zelvar Software®</h1>\n";
    if (programs.empty()) {
        content += "<p>Momentálně nenabízíme žádné programy.</p>";
    } else {
        content += "<p>Naše programy:</p>\n<ul>\n";
        for (const Program& program : programs) {
            content += "<li>" + ProgramLink(program) + " <span class=\"verze\">verze " +
                       HtmlEscape(VersionText(program.version)) + "</span></li>\n";
        }
        content += "</ul>";
    }
    return TextReply(200, kHtmlContentType, Page("Zelvar Software", content));
}

HttpReply ProgramPage(const std::vector<Program>& programs, std::string_view query) {
    const std::string id = DecodedParameter(query, "P");
    const auto found = std::find_if(programs.begin(), programs.end(), [&](const Program& program) {
        // Both sides are upper-cased in Windows-1250, so the match ignores case, and with
        // duplicate ids the first one listed wins. The query id is compared as decoded bytes, so a
        // link built by ProgramLink finds its own program again.
        return UpperCp1250(program.id) == UpperCp1250(id);
    });
    const std::string back = "<p><a href=\"/zelvarsoft.php?A=U\">Všechny programy</a></p>";
    // An unknown id still gets a 200 page, which names the id converted to UTF-8 and escaped.
    if (found == programs.end()) {
        const std::string shown = HtmlEscape(Cp1250ToUtf8(id));
        return TextReply(
            200, kHtmlContentType,
            Page(shown, "<h1>" + shown + "</h1>\n<p>Tento program v nabídce nenajdete.</p>\n" + back));
    }
    const std::string name = HtmlEscape(found->name);
    const std::string content =
        "<h1>" + name + "</h1>\n<p>Nejnovější verze: " + HtmlEscape(VersionText(found->version)) + "</p>\n";
    return TextReply(200, kHtmlContentType, Page(name, content + back));
}

}  // namespace

HttpReply MakerReply(std::string_view query, const std::optional<std::string>& programs) {
    const std::string action = DecodedParameter(query, "A");
    if (action == "L") {
        // The record is sent unparsed; when no list is configured, a record with a count of zero
        // is sent.
        HttpReply reply = TextReply(200, kRecordContentType, programs.value_or("<CNT>0</CNT>"));
        reply.headers.emplace_back("Cache-Control", "no-store");
        return reply;
    }
    if (action == "P") return ProgramPage(ParsePrograms(programs), query);
    if (action == "U") return MakerHome(ParsePrograms(programs));
    // Any other action, including a missing or undecodable "A", gets 404.
    return StatusReply(404);
}

}  // namespace dorva::tracker
