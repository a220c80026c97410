#pragma once
// The baseline the engine is measured against: it looks one move ahead only
// and takes the cell with the best local count, its own lines and the
// opponent's alike.

#include <random>

#include "tracker/rules/board.h"

namespace dorva::tracker::bot {

int GreedyMove(const Board& board, char symbol, std::mt19937_64& random);

}  // namespace dorva::tracker::bot
