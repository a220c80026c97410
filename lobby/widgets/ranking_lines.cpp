/*
 * Builds ranking text from a tag record: each place is a nested record whose name, rating and won
 * and played counts become one line, with the win rate written using the given decimal separator.
 */
#include "lobby/widgets/ranking_lines.h"

#include "foundations/helpers.h"
#include "foundations/protocol.h"
#include "foundations/tag_record.h"
#include "lobby/win_rate.h"
#include "serverlink/whole_number.h"

namespace dorva {

namespace {

std::string Line(std::string_view place, char separator) {
    const long long won = WholeNumber(GetTag(place, key::kPlaceWon));
    const long long played = WholeNumber(GetTag(place, key::kPlacePlayed));
    return GetTag(place, key::kPlaceName) + "::" + GetTag(place, key::kPlaceRating) +
           "::" + WinRateText(won, played, separator) + "% (" + std::to_string(won) + "/" +
           std::to_string(played) + ")";
}

}  // namespace

std::string PlaceLine(std::string_view record, int place, char separator) {
    // The place's key is its number followed by key::kPlace.
    return Line(GetTag(record, std::to_string(place) + std::string(key::kPlace)), separator);
}

std::vector<std::string> Top100Lines(std::string_view record, char separator) {
    std::vector<std::string> lines;
    for (int i = 1; i <= 100; ++i) {
        const std::string place = GetTag(record, std::to_string(i) + std::string(key::kPlace));
        // The first empty place ends the list, even if later places exist.
        if (place.empty()) break;
        lines.push_back(PadLeft(i, 3) + ". " + Line(place, separator));
    }
    return lines;
}

}  // namespace dorva
