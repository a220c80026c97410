// The board picture of a game window as a refresh reply drives it: a
// GameBoard observed by a BoardView. A whole game string (a crowded board,
// every cell taken) is drawn and the whole picture painted; one move reported
// by the server is drawn and the window paints what is due, as it does when
// the platform asks it to. Offscreen.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <string>

#include "game/board.h"
#include "game/widgets/board_view.h"

namespace dorva::bench {
namespace {

// Every cell taken, in runs that are no pattern of one symbol.
std::string CrowdedBoard() {
    std::string s(kBoardCells, kCross);
    for (int i = 0; i < kBoardCells; ++i)
        s[static_cast<std::size_t>(i)] = (i * 7 + i / 50) % 3 == 0 ? kNought : kCross;
    return s;
}

struct Shown {
    Shown() {
        board.SetObserver(&view);
        view.show();
        // The platform's expose of the new window.
        QCoreApplication::processEvents();
    }
    // What the window does when the platform asks it to paint what is due.
    void PaintDue() {
        QEvent due(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(&view, &due);
    }
    BoardView view;
    GameBoard board;
    QImage image{view.size(), QImage::Format_RGB32};
};

void BM_SetGameStringCrowded(benchmark::State& state) {
    Shown shown;
    const std::string crowded = CrowdedBoard();
    for (auto _ : state) {
        shown.board.SetGameString(crowded);
        shown.view.render(&shown.image);
        shown.PaintDue();
    }
}
BENCHMARK(BM_SetGameStringCrowded)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The last move of a reply (drawn whatever the cell holds), alternating
// between two cells so that the marker moves every time.
void BM_PlaceServerMove(benchmark::State& state) {
    Shown shown;
    shown.board.SetGameString(CrowdedBoard());
    shown.PaintDue();
    int i = 0;
    for (auto _ : state) {
        const bool even = (++i & 1) == 0;
        shown.board.PlaceSymbol(even ? "X" : "O", even ? 20 : 21, 10, GameBoard::kServerMove);
        shown.PaintDue();
    }
}
BENCHMARK(BM_PlaceServerMove)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The same move with the whole picture rendered, as a grab would.
void BM_PlaceServerMoveWholeRender(benchmark::State& state) {
    Shown shown;
    shown.board.SetGameString(CrowdedBoard());
    int i = 0;
    for (auto _ : state) {
        const bool even = (++i & 1) == 0;
        shown.board.PlaceSymbol(even ? "X" : "O", even ? 20 : 21, 10, GameBoard::kServerMove);
        shown.view.render(&shown.image);
    }
}
BENCHMARK(BM_PlaceServerMoveWholeRender)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace dorva::bench
