// One lobby "REFRESH" reply that rebuilds both lists, handed to the client's
// own dispatcher: the real Client with its main window at the design size,
// the status bar and the lobby panel grown, offscreen. Each iteration is the
// dispatch plus the next frame: the window's pending repaint, in which the
// players list and the games list both draw. Players and games come in equal
// numbers (100 and 1000). Goal: a median below one frame, 16.7 ms.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>
#include <memory>
#include <string>

#include "app/client.h"
#include "bench/dispatch/refresh_reply.h"
#include "bench/support/frame_times.h"
#include "bench/support/show_exposed.h"
#include "game/widgets/game_list.h"
#include "lobby/widgets/online_list.h"
#include "tests/support/manual_scheduler.h"
#include "tests/support/scripted_transfer.h"
#include "tests/support/temp_dir.h"
#include "tests/support/virtual_client.h"

namespace dorva::bench {
namespace {

// Counts the paint events of the widgets it watches.
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
    int paints = 0;
};

class ShownLobby {
public:
    ShownLobby() {
        client_ = std::make_unique<Client>(test::VirtualClientOptions(folder_, time_, transfer_));
        client_->Session().SetUserName("hrac3");
        frmH& window = client_->Window();
        window.resize(frmH::kDesignWidth, frmH::kDesignHeight);
        window.ShowInfo();
        window.ShowRightPanel();
        time_.Advance(2000);  // both slide-ins have ended
        exposed_ = ShowExposed(window);
        players_ = window.findChild<OnlineList*>();
        games_ = window.findChild<GameList*>();
    }

    bool Ready() const {
        return exposed_ && players_ != nullptr && games_ != nullptr && players_->isVisible() &&
               games_->isVisible();
    }

    void Refresh(const std::string& reply) {
        client_->ReplyDispatcher().HandleReply("REFRESH", reply);
        // The frame after the reply: every widget the reply changed repaints.
        QCoreApplication::sendPostedEvents();
    }

    const OnlineList& Players() const { return *players_; }
    const GameList& Games() const { return *games_; }

    // Paints of the two lists during `work`.
    template <typename Work>
    int ListPaints(Work&& work) {
        PaintCounter counter;
        players_->installEventFilter(&counter);
        games_->installEventFilter(&counter);
        work();
        players_->removeEventFilter(&counter);
        games_->removeEventFilter(&counter);
        return counter.paints;
    }

private:
    test::TempDir folder_;
    test::ManualScheduler time_;
    test::ScriptedTransfer transfer_{time_};
    std::unique_ptr<Client> client_;
    bool exposed_ = false;
    OnlineList* players_ = nullptr;
    GameList* games_ = nullptr;
};

void BM_RefreshRebuildsBothLists(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::string reply = RefreshReply(count, count);
    ShownLobby lobby;
    if (!lobby.Ready()) {
        state.SkipWithError("the window with both lists was not shown");
        return;
    }
    lobby.Refresh(reply);  // the first list and the count label settle in
    const int paints = lobby.ListPaints([&] { lobby.Refresh(reply); });
    if (lobby.Players().Model().RowCount() != count || lobby.Games().Model().ShownCount() != count) {
        state.SkipWithError("the lists did not receive every record");
        return;
    }
    if (paints != 2) {
        state.SkipWithError("the frame after the reply did not draw each list once");
        return;
    }
    FrameTimes times;
    for (auto _ : state) times.Time([&] { lobby.Refresh(reply); });
    times.Report(state);
    state.counters["list_paints"] = paints;
    state.counters["reply_bytes"] = static_cast<double>(reply.size());
}
BENCHMARK(BM_RefreshRebuildsBothLists)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dorva::bench
