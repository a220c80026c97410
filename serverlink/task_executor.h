#pragma once
// Sends the queued tasks one at a time. Each tick of tmrTasksHP2 advances one
// step (take a task, wait for the answer, read a piece of the body, finish)
// and returns, so nothing ever waits on the network; the timer runs only
// while a task waits or runs. A request has 10 seconds for the whole answer
// to arrive (headers alone are not an answer) and then 10 for reading it
// out; a task gets two attempts.

#include <map>
#include <memory>
#include <string>

#include "foundations/clock.h"
#include "platform/http_transfer.h"
#include "platform/timer.h"
#include "serverlink/connection_view.h"
#include "serverlink/server_measures.h"
#include "serverlink/task_queue.h"
#include "serverlink/task_sink.h"

namespace dorva {

class TaskExecutor : public TaskQueueObserver {
public:
    enum State { kIdle = 0, kSent = 1, kResponse = 2, kReceiving = 3, kDone = 4 };

    // How one attempt at a task ended.
    enum class Outcome {
        kReplied,  // an answer came (whatever it holds): it is never retried
        kRetry,    // the first attempt failed; the task is queued again
        kFailed,   // the second attempt failed: reported, and queued once more
        kDropped,  // that last item came up: reported again, and gone
    };

    static constexpr int kStartChunk = 200;
    static constexpr double kPhaseSeconds = 10;

    // Registers with the queue as its observer; every reference must outlive
    // the executor.
    TaskExecutor(TaskQueue& queue, HttpTransfer& transfer, TimerFactory& timers, SecondsClock& clock,
                 ServerMeasures& measures, TaskSink& sink, ConnectionView& view);
    ~TaskExecutor() override;
    TaskExecutor(const TaskExecutor&) = delete;
    TaskExecutor& operator=(const TaskExecutor&) = delete;

    // While paused the executor does nothing and its timer stays off; update
    // mode pauses it for good.
    void SetPaused(bool paused);
    bool Paused() const { return paused_; }

    // Diagnostics.
    int ExecState() const { return state_; }
    int DwnSpeed() const { return dwnSpeed_; }
    long long TotalDwn() const { return totalDwn_; }
    double StartTime() const { return startTime_; }
    long long RunSeconds() const { return runSeconds_; }
    long long BytesPerSecond() const { return bytesPerSecond_; }
    const std::string& StatusText() const { return status_; }      // Windows-1250
    const std::string& ExchangeText() const { return exchange_; }  // the last command and its reply
    const Timer& tmrTasksHP2() const { return *tmrTasksHP2_; }
    const Timer& tmrRunTime() const { return *tmrRunTime_; }

    void TaskQueued() override;
    void QueueReset() override;

private:
    void Tick();
    void Step();
    void TakeTask();
    void WaitForAnswer();
    void StartReading();
    void ReadPiece();
    void Done();
    void FailAttempt();
    void Finish(Outcome outcome);
    void Deliver();
    void ReportFailure();
    void Settle();
    void ShowLabels();
    void RunTimeTick();
    double SecondsSince(double start) { return clock_.ClockSeconds() - start; }

    TaskQueue& queue_;
    HttpTransfer& transfer_;
    SecondsClock& clock_;
    ServerMeasures& measures_;
    TaskSink& sink_;
    ConnectionView& view_;
    std::unique_ptr<Timer> tmrTasksHP2_;
    std::unique_ptr<Timer> tmrRunTime_;
    bool paused_ = false;

    int state_ = kIdle;
    QueueItem current_;   // the task being executed, as it was taken
    int retryCount_ = 0;  // its attempt under way: 1 or 3
    // Why the attempt under way failed, when the certificate was refused.
    CertificateProblem refusal_ = CertificateProblem::kNone;
    // The same for each item re-queued after its last attempt, so that its
    // drop is reported for the same reason.
    std::map<std::string, CertificateProblem> refusedItems_;
    double sentAt_ = 0;
    double phaseStart_ = 0;
    std::string received_;

    int dwnSpeed_ = kStartChunk;
    long long totalDwn_ = 0;
    double startTime_ = 0;
    long long runSeconds_ = 0;
    long long bytesPerSecond_ = 0;
    long long shownTaskCounter_ = -1;
    std::string status_;
    std::string exchange_;
};

}  // namespace dorva
