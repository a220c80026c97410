#include "lobby/widgets/ranking_lines.h"

#include <cmath>

#include "foundations/helpers.h"
#include "foundations/tag_record.h"

namespace dorva {

std::string WinRateText(double won, double played, char separator) {
    if (played == 0) return "0";
    const long long tenths = static_cast<long long>(std::floor(10 * won * 100 / played));
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10 != 0) {
        text += separator;
        text += std::to_string(std::llabs(tenths % 10));
    }
    return text;
}

namespace {

std::string NumberText(double value) {
    return std::to_string(static_cast<long long>(value));
}

std::string Line(std::string_view place, char separator) {
    const double won = ToNumber(GetTag(place, "VHR"));
    const double played = ToNumber(GetTag(place, "OHR"));
    return GetTag(place, "UN") + "::" + GetTag(place, "UE") + "::" + WinRateText(won, played, separator) +
           "% (" + NumberText(won) + "/" + NumberText(played) + ")";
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
