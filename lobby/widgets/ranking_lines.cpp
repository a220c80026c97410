#include "lobby/widgets/ranking_lines.h"

#include "foundations/helpers.h"
#include "foundations/tag_record.h"

namespace dorva {

namespace {

std::string Line(std::string_view place, char separator) {
    const double won = ToNumber(GetTag(place, "VHR"));
    const double played = ToNumber(GetTag(place, "OHR"));
    return GetTag(place, "UN") + "::" + GetTag(place, "UE") + "::" + WinRateText(won, played, separator) +
           "% (" + CountText(won) + "/" + CountText(played) + ")";
}

}  // namespace

std::string PlaceLine(std::string_view record, int place, char separator) {
    return Line(GetTag(record, std::to_string(place) + "p"), separator);
}

std::vector<std::string> Top100Lines(std::string_view record, char separator) {
    std::vector<std::string> lines;
    for (int i = 1; i <= 100; ++i) {
        const std::string place = GetTag(record, std::to_string(i) + "p");
        if (place.empty()) break;
        lines.push_back(PadLeft(i, 3) + ". " + Line(place, separator));
    }
    return lines;
}

}  // namespace dorva
