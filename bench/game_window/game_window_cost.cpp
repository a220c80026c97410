// What open game windows cost a running client: the real client (Qt's timers
// and HTTP transfer, offscreen) enters a local tracker and idles with its
// lobby shown; then it opens three games, each window polling its game, and
// idles again. Prints the heap and resident memory each game window takes,
// and the CPU the three windows add over the same stretch of time.
//   build/bench/game_window_cost [seconds]     (30 by default)

#include <malloc.h>
#include <sys/resource.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/client.h"
#include "lobby/new_game.h"
#include "tests/support/qt_wait.h"
#include "tests/support/real_client.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tracker_process.h"

namespace {

using dorva::test::WaitFor;

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double HeapBytes() {
    return static_cast<double>(mallinfo2().uordblks);
}

double ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    double pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// CPU seconds the process spends over `seconds` of its own event loop.
double IdleCpu(int seconds) {
    const double before = CpuSeconds();
    WaitFor([] { return false; }, seconds * 1000);
    return CpuSeconds() - before;
}

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 30;

    dorva::test::TrackerProcess tracker;
    tracker.Start();
    dorva::test::TempDir folder;
    dorva::Client client(dorva::test::RealClientOptions(tracker, folder));
    client.Start({});
    if (!WaitFor([&] { return dorva::test::Entered(client); }, 15000)) {
        std::fprintf(stderr, "game_window_cost: the client did not enter\n");
        return 1;
    }
    client.Window().resize(900, 700);
    WaitFor([] { return false; }, 3000);  // the bars slide in, the first lists come

    const double lobbyCpu = IdleCpu(seconds);

    const double heap0 = HeapBytes(), resident0 = ResidentBytes();
    constexpr int kWindows = 3;
    for (int i = 1; i <= kWindows; ++i) {
        dorva::CreateGame(client.Queue(), client.Window(), "Hra" + std::to_string(i));
        if (!WaitFor([&] { return client.WindowSlots().GameCount() == i; }, 15000)) {
            std::fprintf(stderr, "game_window_cost: game %d did not open\n", i);
            return 1;
        }
    }
    WaitFor([] { return false; }, 3000);  // each window has had its first answers
    const double heapPerWindow = (HeapBytes() - heap0) / kWindows;
    const double residentPerWindow = (ResidentBytes() - resident0) / kWindows;

    const double gamesCpu = IdleCpu(seconds);

    std::printf("game window: heap %.2f MB, resident %.2f MB each (goal < 2 MB)\n", heapPerWindow / 1e6,
                residentPerWindow / 1e6);
    std::printf("idle client over %d s: %.3f s CPU with the lobby, %.3f s with %d game windows polling\n",
                seconds, lobbyCpu, gamesCpu, kWindows);
    std::printf("the game windows add %.3f s CPU per %d s (goal < 0.1 s per 30 s)\n", gamesCpu - lobbyCpu,
                seconds);
    return 0;
}
