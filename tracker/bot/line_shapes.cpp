#include "tracker/bot/line_shapes.h"

#include <algorithm>
#include <numeric>

namespace dorva::tracker::bot {
namespace {

using Line = std::array<LineCell, 9>;
constexpr int kMiddle = 4;

Line Decode(int key) {
    Line line{};
    for (int i = 0; i < 9; ++i) {
        if (i == kMiddle) {
            line[static_cast<std::size_t>(i)] = kLineOwn;
            continue;
        }
        line[static_cast<std::size_t>(i)] = static_cast<LineCell>(key % 3);
        key /= 3;
    }
    return line;
}

int Encode(const Line& line) {
    int key = 0;
    for (int i = 0, slot = 0; i < 9; ++i) {
        if (i == kMiddle) continue;
        key += line[static_cast<std::size_t>(i)] * kLineDigitWeights[static_cast<std::size_t>(slot++)];
    }
    return key;
}

int OwnCount(const Line& line) {
    return static_cast<int>(std::count(line.begin(), line.end(), kLineOwn));
}

// Only the fives through the middle cell count, so a line's shape never
// depends on what lies beyond a blocked cell.
Shape Classify(const Line& line, const std::array<Shape, kLineKeys>& known) {
    bool alive = false;
    std::array<bool, 9> completes{};
    for (int start = 0; start <= kMiddle; ++start) {
        int own = 0, empty = 0, emptyAt = -1;
        for (int i = start; i < start + 5; ++i) {
            const LineCell cell = line[static_cast<std::size_t>(i)];
            if (cell == kLineOwn) ++own;
            if (cell == kLineEmpty) ++empty, emptyAt = i;
        }
        if (own + empty < 5) continue;
        alive = true;
        if (own == 5) return kFive;
        if (own == 4) completes[static_cast<std::size_t>(emptyAt)] = true;
    }
    const auto completions = std::count(completes.begin(), completes.end(), true);
    if (completions >= 2) return kOpenFour;
    if (completions == 1) return kFour;
    if (!alive) return kDead;
    // Otherwise the line is worth what its best next stone would make of it.
    Shape best = kOne;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != kLineEmpty) continue;
        Line next = line;
        next[i] = kLineOwn;
        const Shape after = known[static_cast<std::size_t>(Encode(next))];
        const Shape now = after == kOpenFour    ? kOpenThree
                          : after == kFour      ? kThree
                          : after == kOpenThree ? kOpenTwo
                          : after == kThree     ? kTwo
                                                : kOne;
        best = std::max(best, now);
    }
    return best;
}

std::array<Shape, kLineKeys> BuildShapes() {
    std::array<Shape, kLineKeys> shapes{};
    // A line with more stones first: a shape is read from the shapes of the
    // lines one stone further on.
    std::array<int, kLineKeys> order{};
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [](int a, int b) { return OwnCount(Decode(a)) > OwnCount(Decode(b)); });
    for (int key : order) shapes[static_cast<std::size_t>(key)] = Classify(Decode(key), shapes);
    return shapes;
}

}  // namespace

const std::array<Shape, kLineKeys>& LineShapes() {
    static const std::array<Shape, kLineKeys> shapes = BuildShapes();
    return shapes;
}

}  // namespace dorva::tracker::bot
