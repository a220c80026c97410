// The executor on virtual time against a scripted transfer: what reaches the
// dispatcher and the failure handler, when, and what the status bar shows.

#include "serverlink/task_executor.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "foundations/tag_record.h"
#include "tests/support/manual_scheduler.h"
#include "tests/support/scripted_transfer.h"

namespace dorva {
namespace {

using test::TransferScript;

// Stands in for the dispatcher. Each call is kept as a string together with the newest waiting
// queue item at that moment, so a test can see what had been re-queued when a failure was
// reported.
struct RecordingSink : TaskSink {
    struct Call {
        std::string what;       // "reply:" + task id, or "failure:" + task name
        std::string reply;      // the reply handed over
        QueueItem lastWaiting;  // the newest waiting item at the time
    };
    explicit RecordingSink(const TaskQueue& queue) : queue(queue) {}
    void HandleReply(const std::string& taskId, const std::string& reply) override {
        // While throwsLeft is above zero, a reply throws instead of being recorded, which shows
        // that the executor carries on after a dispatcher error.
        if (throwsLeft > 0) {
            --throwsLeft;
            throw std::runtime_error("dispatcher error");
        }
        calls.push_back({"reply:" + taskId, reply, LastWaiting()});
    }
    void HandleTaskFailure(const std::string& taskName) override {
        calls.push_back({"failure:" + taskName, {}, LastWaiting()});
    }
    void HandleCertificateRefusal(const std::string& taskName, CertificateProblem problem) override {
        calls.push_back(
            {"refused:" + taskName + ":" + std::to_string(static_cast<int>(problem)), {}, LastWaiting()});
    }
    // An empty waiting list gives a default item instead of reading past the end.
    QueueItem LastWaiting() const { return queue.Waiting().empty() ? QueueItem{} : queue.Waiting().back(); }

    const TaskQueue& queue;
    std::vector<Call> calls;
    int throwsLeft = 0;
};

// Keeps every light colour in order and every error, but only the latest availability and quality
// texts.
struct RecordingView : ConnectionView {
    void SetConnectionLight(Colour colour) override { lights.push_back(colour); }
    void SetAvailability(const QString& text) override { availability = text; }
    void SetServerQuality(const QString& word) override { quality = word; }
    void ShowError(const QString& text) override { errors.push_back(text); }

    std::vector<Colour> lights;
    QString availability, quality;
    std::vector<QString> errors;
};

class TaskExecutorTest : public ::testing::Test {
protected:
    // Queues a login request whose record is just the command, named after it. The returned task
    // id is also what the transfer records as the URL it started.
    std::string Queue(const std::string& name) { return queue.QueueRequest(MakeTag("CO", name), true, name); }
    // A reply that names the task in VTD; the executor treats this as the reply echoing the task.
    static std::string Echo(const std::string& name, const std::string& more = "") {
        return MakeTag("VTD", name) + more;
    }
    std::vector<std::string> Calls() const {
        std::vector<std::string> out;
        for (const auto& call : sink.calls) out.push_back(call.what);
        return out;
    }

    // Members are declared in the order they depend on each other: the clock reads the scheduler,
    // the queue takes session and clock, the sink reads the queue and the executor takes all of
    // them. This way none of them is used before it is built.
    test::ManualScheduler time;
    SecondsClock clock{time.ClockSource()};
    SessionValues session;
    TaskQueue queue{"http://127.0.0.1:8080/tracker.php", session, clock};
    test::ScriptedTransfer transfer{time};
    ServerMeasures measures;
    RecordingSink sink{queue};
    RecordingView view;
    TaskExecutor executor{queue, transfer, time, clock, measures, sink, view};
};

TEST_F(TaskExecutorTest, AReplyThatEchoesTheTaskGoesToTheDispatcherAndTheTimerStops) {
    time.Advance(10);
    EXPECT_EQ(view.availability, QStringLiteral("0%"));
    // Before any task the tasks timer is off. Queuing a task turns it on, and finishing the task
    // turns it off again.
    EXPECT_FALSE(executor.tmrTasksHP2().Enabled());

    const std::string reply = Echo("GETOL", "<OLCK>5</OLCK>");
    transfer.Expect(TransferScript::Answer(reply, 300));
    const std::string id = Queue("GETOL");
    EXPECT_TRUE(executor.tmrTasksHP2().Enabled());
    time.Advance(1000);

    EXPECT_EQ(Calls(), std::vector<std::string>{"reply:" + id});
    EXPECT_EQ(sink.calls[0].reply, reply);
    EXPECT_EQ(transfer.Urls(), std::vector<std::string>{id});
    EXPECT_TRUE(queue.GetTaskState(id));
    EXPECT_EQ(queue.GetTaskResources(id), reply);
    EXPECT_EQ(queue.TasksCache(), reply);
    EXPECT_EQ(view.lights, std::vector<Colour>{kLightOrange});
    // Downloaded bytes count the body and the status line: 30 bytes of reply plus 15 gives 45.
    EXPECT_EQ(executor.TotalDwn(),
              static_cast<long long>(reply.size() + std::string("HTTP/1.1 200 OK").size()));
    EXPECT_EQ(executor.ExecState(), TaskExecutor::kIdle);
    EXPECT_FALSE(executor.tmrTasksHP2().Enabled());
}

TEST_F(TaskExecutorTest, AServerThatNeverAnswersGetsTwoAttemptsAndTwoFailureReports) {
    // "SLOW" waits behind "REFRESH"'s retry, so its "02" item can be seen.
    transfer.Expect(TransferScript::NoAnswer());
    transfer.Expect(TransferScript::Answer(Echo("SLOW"), 5000));
    const std::string id = Queue("REFRESH");
    Queue("SLOW");

    // At 9.9 s the first attempt is still inside its ten seconds, so nothing has been counted yet.
    time.Advance(9'900);
    EXPECT_EQ(transfer.Urls().size(), 1u);
    EXPECT_EQ(measures.ErrorCount, 0);

    time.Advance(300);  // 10.2 s: the first attempt timed out, "SLOW" runs
    EXPECT_EQ(measures.ErrorCount, 1);
    EXPECT_TRUE(sink.calls.empty());
    ASSERT_EQ(queue.WaitingCount(), 1u);
    // The timed-out REFRESH is back in the list with attempt count 2 while SLOW runs.
    EXPECT_EQ(queue.Waiting().front(), (QueueItem{id, "REFRESH", 2}));
    // The stalled transfer was cancelled.
    EXPECT_GE(transfer.Cancels(), 1);

    time.Advance(30'000);
    ASSERT_EQ(Calls(), (std::vector<std::string>{"reply:" + transfer.Urls()[1], "failure:REFRESH",
                                                 "failure:REFRESH"}));
    // The second time-out reports and re-queues with "04"; that item is
    // dropped when it comes up, and reported once more.
    EXPECT_EQ(sink.calls[1].lastWaiting, (QueueItem{id, "REFRESH", 4}));
    // There are only three starts: the re-queued REFRESH runs after SLOW, and the item with count
    // 4 is dropped without being sent.
    EXPECT_EQ(transfer.Urls(), (std::vector<std::string>{id, transfer.Urls()[1], id}));
    EXPECT_EQ(queue.WaitingCount(), 0u);
    // A task dropped after its attempts counts as finished, not pending.
    EXPECT_TRUE(queue.GetTaskState(id));
    EXPECT_EQ(measures.ErrorCount, 1);  // the failure handler counts the rest
    EXPECT_FALSE(executor.tmrTasksHP2().Enabled());
}

TEST_F(TaskExecutorTest, HeadersAtOnceAndThenAStalledBodyAreCutOffAndRetriedAsSilenceIs) {
    transfer.Expect(TransferScript::Headers(50));
    transfer.Expect(TransferScript::Headers(50));
    const std::string id = Queue("REFRESH");

    time.Advance(9'900);
    // Headers alone do not move the executor out of the sent state.
    EXPECT_EQ(executor.ExecState(), TaskExecutor::kSent);
    time.Advance(300);  // 10.2 s: cut off like a silent server, and sent again
    EXPECT_EQ(measures.ErrorCount, 1);
    EXPECT_TRUE(sink.calls.empty());
    EXPECT_EQ(transfer.Urls(), (std::vector<std::string>{id, id}));

    time.Advance(30'000);
    ASSERT_EQ(Calls(), (std::vector<std::string>{"failure:REFRESH", "failure:REFRESH"}));
    // As with a silent server, the first report comes when the count-4 item is already waiting.
    EXPECT_EQ(sink.calls[0].lastWaiting, (QueueItem{id, "REFRESH", 4}));
    EXPECT_EQ(transfer.Urls().size(), 2u);
    EXPECT_EQ(queue.WaitingCount(), 0u);
}

TEST_F(TaskExecutorTest, AnAnswerCompleteWithinTenSecondsIsTakenALaterOneIsRetried) {
    // The headers come at once in the last two; only the end of the body
    // counts.
    const auto slowBody = [](std::int64_t end) {
        TransferScript script = TransferScript::Headers(100);
        script.pieces = {{100, Echo("GETGL", "<GLCK>")}, {end, "x</GLCK>"}};
        script.answeredAfter = end;
        return script;
    };
    // Each case gives the first answer's script, the starts expected and the errors counted. A
    // last byte at 9.99 s is in time; one at 10.1 s is retried once.
    const struct {
        TransferScript first;
        std::size_t starts;
        long long errors;
    } cases[] = {{TransferScript::Answer(Echo("GETGL"), 9'000), 1, 0},
                 {TransferScript::Answer(Echo("GETGL"), 9'990), 1, 0},
                 {TransferScript::Answer(Echo("GETGL"), 10'100), 2, 1},
                 {TransferScript::Answer(Echo("GETGL"), 60'000), 2, 1},
                 {slowBody(9'900), 1, 0},
                 {slowBody(10'100), 2, 1}};
    for (const auto& c : cases) {
        const std::int64_t end = *c.first.answeredAfter;
        // Each case builds its own scheduler, queue, transfer and executor, so virtual time,
        // counters and scripts start fresh. Only the view is shared, and it is not checked here.
        test::ManualScheduler caseTime;
        SecondsClock caseClock{caseTime.ClockSource()};
        TaskQueue caseQueue{"http://h/t", session, caseClock};
        test::ScriptedTransfer caseTransfer{caseTime};
        ServerMeasures caseMeasures;
        RecordingSink caseSink{caseQueue};
        TaskExecutor caseExecutor{caseQueue, caseTransfer, caseTime, caseClock, caseMeasures, caseSink, view};
        caseTransfer.Expect(c.first);
        // The retry's answer. When the first answer is in time this one is never used, so one
        // start is expected.
        caseTransfer.Expect(TransferScript::Answer(Echo("GETGL"), 100));
        caseQueue.QueueRequest(MakeTag("CO", "GETGL"), true, "GETGL");
        caseTime.Advance(40'000);
        EXPECT_EQ(caseTransfer.Urls().size(), c.starts) << end;
        EXPECT_EQ(caseMeasures.ErrorCount, c.errors) << end;
        ASSERT_EQ(caseSink.calls.size(), 1u) << end;
        EXPECT_EQ(caseSink.calls[0].what.substr(0, 6), "reply:") << end;
    }
}

TEST_F(TaskExecutorTest, ABodyStillBeingReadAfterTenSecondsIsDispatchedAsFarAsItCame) {
    // The answer is complete at once, but reading it out takes longer than
    // its 10 s.
    TransferScript script = TransferScript::Headers(100);
    // The body trickles in until 10.3 s, although the answer is complete at 100 ms. What arrived
    // within ten seconds is dispatched without its closing tag and without a retry.
    script.pieces = {{200, Echo("RFSHGAME1", "<QREF>")}, {9'000, "1X2"}, {10'300, "</QREF>"}};
    script.answeredAfter = 100;
    transfer.Expect(script);
    const std::string id = Queue("RFSHGAME1");
    time.Advance(30'000);
    ASSERT_EQ(Calls(), std::vector<std::string>{"reply:" + id});
    EXPECT_EQ(sink.calls[0].reply, Echo("RFSHGAME1", "<QREF>1X2"));
    EXPECT_EQ(transfer.Urls().size(), 1u);
    // Ten seconds and more from sending to the end: the slowest class.
    EXPECT_DOUBLE_EQ(measures.ServerLag, 2.5);
}

TEST_F(TaskExecutorTest, RepliesThatDoNotEchoTheTaskNameFailWithoutRetry) {
    // A reply naming POSTMSG does not echo the task POSTMSG7, so a prefix of the name is not
    // enough.
    transfer.Expect(TransferScript::Answer(Echo("POSTMSG"), 50));
    transfer.Expect(TransferScript::Answer("<ERROR>DBERROR</ERROR>", 50));
    transfer.Expect(TransferScript::Answer("", 50));
    Queue("POSTMSG7");
    Queue("CGAME");
    Queue("GETUC");
    time.Advance(2000);
    // Each of these fails at once with no second start, and a single error text about the server's
    // database is shown.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"failure:POSTMSG7", "failure:CGAME", "failure:GETUC"}));
    EXPECT_EQ(transfer.Urls().size(), 3u);
    ASSERT_EQ(view.errors.size(), 1u);
    EXPECT_TRUE(view.errors[0].startsWith(QStringLiteral("Byl zjištěn problém s databází serveru")));
    // Failed replies are not kept as the last reply.
    EXPECT_EQ(queue.TasksCache(), "");
}

TEST_F(TaskExecutorTest, ARequestThatCannotStartOrIsRefusedIsRetried) {
    // Starts in order: GETOL, LOGIN, both again behind each other.
    transfer.Expect(TransferScript::StartFails());
    transfer.Expect(TransferScript::Refused(20));
    transfer.Expect(TransferScript::Answer(Echo("GETOL"), 10));
    transfer.Expect(TransferScript::Refused(20));
    const std::string ok = Queue("GETOL");
    Queue("LOGIN");
    time.Advance(2000);
    // GETOL fails to start and LOGIN is refused; each is counted and re-queued. GETOL then
    // succeeds, while LOGIN is refused again and reported twice: once on failing and once when its
    // dropped item comes up.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"reply:" + ok, "failure:LOGIN", "failure:LOGIN"}));
    EXPECT_EQ(transfer.Urls().size(), 4u);
    // Only the two first-attempt failures are counted; the recording sink counts none of the
    // reports.
    EXPECT_EQ(measures.ErrorCount, 2);
}

TEST_F(TaskExecutorTest, ARefusedCertificateIsReportedWithItsReasonWhenTheLastAttemptFailsForIt) {
    const auto refused = [](const std::string& task, CertificateProblem problem) {
        // The number is the problem's enum value, written the same way RecordingSink writes it.
        return "refused:" + task + ":" + std::to_string(static_cast<int>(problem));
    };
    // Starts in order: PRICHOD, LOGIN, GETOL, then each again; the dropped
    // items come up last.
    transfer.Expect(TransferScript::CertificateRefused(CertificateProblem::kExpired, 20));
    transfer.Expect(TransferScript::CertificateRefused(CertificateProblem::kWrongHost, 20));
    transfer.Expect(TransferScript::Refused(20));
    transfer.Expect(TransferScript::CertificateRefused(CertificateProblem::kExpired, 20));
    transfer.Expect(TransferScript::Refused(20));  // the last attempt decides
    transfer.Expect(TransferScript::CertificateRefused(CertificateProblem::kUntrusted, 20));
    Queue("PRICHOD");
    Queue("LOGIN");
    Queue("GETOL");
    time.Advance(2000);
    // Each drop is reported for the reason of its task's last attempt, not
    // of whichever attempt failed just before.
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{refused("PRICHOD", CertificateProblem::kExpired), "failure:LOGIN",
                                        refused("GETOL", CertificateProblem::kUntrusted),
                                        refused("PRICHOD", CertificateProblem::kExpired), "failure:LOGIN",
                                        refused("GETOL", CertificateProblem::kUntrusted)}));
    // There are six starts, two for each task, and six reports, two for each task.
    EXPECT_EQ(transfer.Urls().size(), 6u);
}

TEST_F(TaskExecutorTest, ChunksGrowByTwentyUpTo512AndResetGoesBackTo200) {
    transfer.Expect(TransferScript::Answer(Echo("GETTOP100", std::string(8000, 'u')), 10));
    Queue("GETTOP100");
    time.Advance(1000);
    const std::vector<std::size_t>& asked = transfer.ChunkRequests();
    ASSERT_GT(asked.size(), 18u);
    // Each read asks for 20 bytes more than the last, starting from 200. The sixteenth read asks
    // for 500, and the next would be 520, so it is capped at 512.
    for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(asked[i], 200 + 20 * i);
    EXPECT_EQ(asked[16], 512u);
    EXPECT_EQ(asked.back(), 512u);
    ASSERT_EQ(sink.calls.size(), 1u);
    // Chunked reading loses nothing of the 8000-byte body.
    EXPECT_EQ(sink.calls[0].reply.size(), Echo("GETTOP100").size() + 8000);

    queue.ResetTaskQueue();
    // A queue reset sets the chunk size back to its starting value.
    EXPECT_EQ(executor.DwnSpeed(), TaskExecutor::kStartChunk);
}

TEST_F(TaskExecutorTest, QualityWordFollowsTheServersSpeed) {
    for (int i = 0; i < 3; ++i) transfer.Expect(TransferScript::Answer(Echo("REFRESH"), 800));
    for (int i = 1; i <= 3; ++i) {
        Queue("REFRESH");
        time.Advance(2000);
        EXPECT_EQ(view.quality, i < 3 ? QStringLiteral("normální") : QStringLiteral("výborná")) << i;
    }
    // The numbers fit a lag starting at 2. Each 0.8 s answer steps it by -0.4 and settling adds
    // 0.05, giving 1.65, 1.30 and 0.95; the first two read normální and the last, below 1, reads
    // výborná.
    EXPECT_NEAR(measures.ServerLag, 0.95, 1e-9);

    for (int i = 0; i < 30; ++i) {
        transfer.Expect(TransferScript::Answer(Echo("REFRESH"), 7000));
        Queue("REFRESH");
        // Each 7 s answer adds 0.5 and settling takes 0.05 back, so the lag climbs past 6 into
        // hrozná and is held at 10 at most.
        time.Advance(8000);
    }
    EXPECT_EQ(view.quality, QStringLiteral("hrozná"));
    EXPECT_LE(measures.ServerLag, 10);
}

TEST_F(TaskExecutorTest, AvailabilityIsRecomputedWhenTheTaskCountGrows) {
    time.Advance(10);
    EXPECT_EQ(view.availability, QStringLiteral("0%"));
    measures.SuccessScore = 3;
    measures.FailureScore = 1;
    time.Advance(10);
    // Changed scores alone do not update the text; queuing a task does, and 3 against 1 gives 75%.
    EXPECT_EQ(view.availability, QStringLiteral("0%"));  // no new task yet
    transfer.Expect(TransferScript::Answer(Echo("GETUC")));
    Queue("GETUC");
    time.Advance(10);
    EXPECT_EQ(view.availability, QStringLiteral("75%"));
}

TEST_F(TaskExecutorTest, ResetDuringATransferEndsTheTaskWithWhatHadArrived) {
    transfer.Expect(TransferScript::Answer(Echo("LOGIN"), 3000));
    const std::string login = Queue("LOGIN");
    Queue("GETOL");
    time.Advance(1000);
    // The reset comes one second into LOGIN's three-second answer. LOGIN is reported as failed,
    // and GETOL is dropped unsent and never reported.
    queue.ResetTaskQueue();
    time.Advance(1000);
    EXPECT_EQ(Calls(), std::vector<std::string>{"failure:LOGIN"});
    EXPECT_EQ(transfer.Urls(), std::vector<std::string>{login});
    EXPECT_TRUE(queue.GetTaskState(login));
    EXPECT_EQ(queue.WaitingCount(), 0u);
}

TEST_F(TaskExecutorTest, AnErrorInTheDispatcherAbandonsThatReplyOnly) {
    transfer.Expect(TransferScript::Answer(Echo("GETOL"), 10));
    transfer.Expect(TransferScript::Answer(Echo("GETGL"), 10));
    Queue("GETOL");
    const std::string second = Queue("GETGL");
    sink.throwsLeft = 1;
    time.Advance(1000);
    // The first reply's exception is swallowed for that reply alone; the second reply is still
    // dispatched.
    EXPECT_EQ(Calls(), std::vector<std::string>{"reply:" + second});
}

TEST_F(TaskExecutorTest, PausedItSendsNothingAndItsTimerStaysOff) {
    executor.SetPaused(true);
    transfer.Expect(TransferScript::Answer(Echo("UPDATED"), 10));
    const std::string id = Queue("UPDATED");
    time.Advance(5000);
    EXPECT_TRUE(transfer.Urls().empty());
    // While paused, nothing is sent and the tasks timer stays off even though a task waits. After
    // unpausing, the task is sent within a second.
    EXPECT_FALSE(executor.tmrTasksHP2().Enabled());

    executor.SetPaused(false);
    time.Advance(1000);
    EXPECT_EQ(Calls(), std::vector<std::string>{"reply:" + id});
}

TEST_F(TaskExecutorTest, TheScoresDecayEverySecond) {
    measures.FailureScore = 0.12;
    measures.SuccessScore = 1.1;
    time.Advance(3000);
    EXPECT_DOUBLE_EQ(measures.FailureScore, 0);
    EXPECT_NEAR(measures.SuccessScore, 0.99, 1e-9);
    // Over three seconds the failure score falls to zero and no lower, the success score falls
    // from 1.1 to 0.99, and the run-time timer keeps counting seconds.
    EXPECT_EQ(executor.RunSeconds(), 3);
    EXPECT_TRUE(executor.tmrRunTime().Enabled());
}

}  // namespace
}  // namespace dorva
