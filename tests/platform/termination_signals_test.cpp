// Termination signals reach the event loop as events, one per signal, and
// get their default action back when the catcher goes.

#include "platform/termination_signals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <vector>

#include "tests/support/qt_wait.h"

namespace dorva {
namespace {

// Reads the signal's current disposition without changing it, by passing no new action.
bool DefaultAction(int signal) {
    struct sigaction current = {};
    ::sigaction(signal, nullptr, &current);
    return current.sa_handler == SIG_DFL;
}

// Three signals raised in a row must each come out as one Received event, in the order they were
// raised.
TEST(TerminationSignalsTest, EachSignalArrivesOnTheEventLoopInTurn) {
    std::vector<int> received;
    {
        TerminationSignals catcher;
        ASSERT_TRUE(catcher.Installed());
        QObject::connect(&catcher, &TerminationSignals::Received, &catcher,
                         [&](int signal) { received.push_back(signal); });
        ASSERT_EQ(::raise(SIGTERM), 0);
        ASSERT_EQ(::raise(SIGINT), 0);
        ASSERT_EQ(::raise(SIGHUP), 0);
        EXPECT_TRUE(received.empty()) << "the handler itself does nothing but wake the loop";
        EXPECT_TRUE(test::WaitFor([&] { return received.size() == 3; }));
        EXPECT_EQ(received, (std::vector<int>{SIGTERM, SIGINT, SIGHUP}));

        TerminationSignals second;
        EXPECT_FALSE(second.Installed()) << "the handlers are the process's: one catcher at a time";
    }
    // Leaving the block destroyed both catchers, so every signal must be back to its default
    // action.
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) EXPECT_TRUE(DefaultAction(signal)) << signal;
}

}  // namespace
}  // namespace dorva
