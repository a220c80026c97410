// Messages added to a shown message view, each followed by the paint it
// causes: a message of 10000 characters in ordinary words (about a hundred
// wrapped lines), and a short message added to a view that holds 1000. The
// counters give the median and the 90th percentile of single additions.

#include <benchmark/benchmark.h>

#include "bench/support/frame_times.h"
#include "bench/support/show_exposed.h"
#include "chat/widgets/chat_window.h"

namespace dorva::bench {
namespace {

QString Words(int characters) {
    const QString words =
        QStringLiteral("Ahoj, jak se máš? Dnes jsem vyhrál tři hry za sebou a jednu prohrál. ");
    QString text;
    while (text.size() < characters) text += words;
    text.truncate(characters);
    return text;
}

void BM_AddLongMessage(benchmark::State& state) {
    const QString text = Words(static_cast<int>(state.range(0)));
    ChatWindow view;
    view.resize(460, 300);
    if (!ShowExposed(view)) {
        state.SkipWithError("the view's window was never exposed");
        return;
    }
    FrameTimes times;
    for (auto _ : state) {
        times.Time([&] {
            view.AddMsg(QStringLiteral("Zeda.Dizar"), text);
            view.repaint();
        });
    }
    times.Report(state);
}
BENCHMARK(BM_AddLongMessage)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_AddToAFullView(benchmark::State& state) {
    const int held = static_cast<int>(state.range(0));
    ChatWindow view;
    view.resize(460, 300);
    if (!ShowExposed(view)) {
        state.SkipWithError("the view's window was never exposed");
        return;
    }
    for (int n = 0; n < held; ++n) view.AddMsg(QStringLiteral("eva"), Words(40 + n % 120));
    // The view keeps what it holds: each addition drops the oldest.
    if (!view.SetMaxMsg(held)) return;
    const QString text = QStringLiteral("Ještě jednu? (12:34:56)");
    FrameTimes times;
    for (auto _ : state) {
        times.Time([&] {
            view.AddMsg(QStringLiteral("jan"), text, Qt::blue);
            view.repaint();
        });
    }
    times.Report(state);
}
BENCHMARK(BM_AddToAFullView)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dorva::bench
