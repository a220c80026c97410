#include "serverlink/task_executor.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "foundations/protocol.h"
#include "foundations/tag_record.h"
#include "foundations/windows1250.h"

namespace dorva {

namespace {

constexpr int kMinStartChunk = 100;
constexpr int kMinChunk = 80;
constexpr int kMaxChunk = 512;
constexpr int kChunkGrowth = 20;
// An item past this attempt count is dropped when it comes up.
constexpr int kLastAttempt = 3;

std::string SecondsLeft(double elapsed) {
    return std::to_string(static_cast<long long>(std::floor(TaskExecutor::kPhaseSeconds - elapsed))) + "s";
}

}  // namespace

TaskExecutor::TaskExecutor(TaskQueue& queue, HttpTransfer& transfer, TimerFactory& timers,
                           SecondsClock& clock, ServerMeasures& measures, TaskSink& sink,
                           ConnectionView& view)
    : queue_(queue),
      transfer_(transfer),
      clock_(clock),
      measures_(measures),
      sink_(sink),
      view_(view),
      tmrTasksHP2_(timers.CreateTimer()),
      tmrRunTime_(timers.CreateTimer()),
      startTime_(clock.ClockSeconds()) {
    queue_.SetObserver(this);
    tmrTasksHP2_->onTick = [this] { Tick(); };
    tmrTasksHP2_->SetInterval(1);
    // The first tick shows the labels (availability "0%") and stops the
    // timer until a task is queued.
    tmrTasksHP2_->SetEnabled(true);
    tmrRunTime_->onTick = [this] { RunTimeTick(); };
    tmrRunTime_->SetInterval(1000);
    tmrRunTime_->SetEnabled(true);
}

TaskExecutor::~TaskExecutor() {
    queue_.SetObserver(nullptr);
}

void TaskExecutor::SetPaused(bool paused) {
    paused_ = paused;
    tmrTasksHP2_->SetEnabled(!paused);
}

void TaskExecutor::TaskQueued() {
    if (!paused_) tmrTasksHP2_->SetEnabled(true);
}

void TaskExecutor::QueueReset() {
    dwnSpeed_ = kStartChunk;
    startTime_ = clock_.ClockSeconds();
    refusedItems_.clear();
    // The task in flight runs on against an idle transfer and ends with what
    // it had received.
    transfer_.Cancel();
}

void TaskExecutor::Tick() {
    if (paused_ || (state_ == kIdle && queue_.WaitingCount() == 0)) {
        ShowLabels();
        tmrTasksHP2_->SetEnabled(false);
        return;
    }
    try {
        Step();
    } catch (const std::exception&) {
        // The task in hand is abandoned without a call to either handler.
        state_ = kIdle;
    }
    ShowLabels();
}

void TaskExecutor::Step() {
    switch (state_) {
        case kIdle:
            TakeTask();
            break;
        case kSent:
            WaitForAnswer();
            break;
        case kResponse:
            StartReading();
            break;
        case kReceiving:
            ReadPiece();
            break;
        case kDone:
            Done();
            break;
        default:
            state_ = kIdle;
            break;
    }
}

void TaskExecutor::TakeTask() {
    received_.clear();
    status_ = Utf8ToCp1250("Neprovádí se nic");
    view_.SetConnectionLight(measures_.IdleColour);
    dwnSpeed_ = std::clamp(dwnSpeed_, kMinStartChunk, kMaxChunk);

    current_ = queue_.TakeFirst();
    refusal_ = CertificateProblem::kNone;
    if (current_.attempts > kLastAttempt) {
        retryCount_ = 0;
        if (const auto refused = refusedItems_.find(current_.id); refused != refusedItems_.end()) {
            refusal_ = refused->second;
            refusedItems_.erase(refused);
        }
        Finish(Outcome::kDropped);
        return;
    }
    retryCount_ = current_.attempts + 1;
    status_ = Utf8ToCp1250("Odesílá se požadavek...");
    if (!transfer_.Start(current_.id)) {
        FailAttempt();
        return;
    }
    status_ = Utf8ToCp1250("Požadavek odeslán.");
    sentAt_ = clock_.ClockSeconds();
    phaseStart_ = sentAt_;
    state_ = kSent;
}

void TaskExecutor::WaitForAnswer() {
    const double elapsed = SecondsSince(phaseStart_);
    status_ = "Timeout: " + SecondsLeft(elapsed);
    if (!transfer_.StillExecuting() || elapsed > kPhaseSeconds) state_ = kResponse;
}

void TaskExecutor::StartReading() {
    // Still no whole answer after 10 s (a silent server, or headers and then
    // a stalled body), or no answer at all (refused, unreachable): the
    // attempt failed and the task is tried again.
    if (transfer_.StillExecuting() || transfer_.State() == kTransferFailed) {
        refusal_ = transfer_.RefusedCertificate();
        FailAttempt();
        return;
    }
    status_ = Utf8ToCp1250("Začíná příjem dat.");
    phaseStart_ = clock_.ClockSeconds();
    totalDwn_ += static_cast<long long>(transfer_.Headers().size());
    state_ = kReceiving;
}

void TaskExecutor::ReadPiece() {
    const std::optional<std::string> piece = transfer_.GetChunk(static_cast<std::size_t>(dwnSpeed_));
    if (piece) {
        // A piece that has arrived is handed over at once, so every piece
        // lets the next one be larger.
        dwnSpeed_ = std::clamp(dwnSpeed_ + kChunkGrowth, kMinChunk, kMaxChunk);
        received_ += *piece;
        totalDwn_ += static_cast<long long>(piece->size());
    }
    const double elapsed = SecondsSince(phaseStart_);
    status_ =
        Utf8ToCp1250("Přijato: ") + std::to_string(received_.size()) + "B, Timeout: " + SecondsLeft(elapsed);
    // A body cut off after 10 s is dispatched as far as it came.
    if ((piece && piece->empty()) || elapsed > kPhaseSeconds) state_ = kDone;
}

void TaskExecutor::Done() {
    measures_.ServerLag += LagChangeForDuration(SecondsSince(sentAt_));
    exchange_ = Utf8ToCp1250("Příkaz: ") + current_.name + "\r\n\r\n" + Utf8ToCp1250("Odpověď: ") + "\r\n" +
                received_;
    Finish(Outcome::kReplied);
}

void TaskExecutor::FailAttempt() {
    // Queued again after the second failure too: that item comes up once
    // more only to be dropped.
    queue_.Requeue({current_.id, current_.name, retryCount_ + 1});
    if (retryCount_ >= kLastAttempt && refusal_ != CertificateProblem::kNone)
        refusedItems_[current_.id] = refusal_;
    Finish(retryCount_ >= kLastAttempt ? Outcome::kFailed : Outcome::kRetry);
}

void TaskExecutor::Finish(Outcome outcome) {
    transfer_.Cancel();
    switch (outcome) {
        case Outcome::kReplied:
            Deliver();
            break;
        case Outcome::kRetry:
            ++measures_.ErrorCount;
            break;
        case Outcome::kFailed:
            ReportFailure();
            break;
        case Outcome::kDropped:
            // It ends as a task whose reply was empty.
            queue_.FinishTask(current_.id, {});
            ReportFailure();
            break;
    }
    Settle();
}

void TaskExecutor::ReportFailure() {
    if (refusal_ != CertificateProblem::kNone)
        sink_.HandleCertificateRefusal(current_.name, refusal_);
    else
        sink_.HandleTaskFailure(current_.name);
}

void TaskExecutor::Deliver() {
    std::string reply = std::move(received_);
    received_.clear();
    queue_.FinishTask(current_.id, reply);
    // A reply either answers this task or the task has failed.
    if (GetTag(reply, key::kEcho) == current_.name) {
        sink_.HandleReply(current_.id, reply);
        return;
    }
    sink_.HandleTaskFailure(current_.name);
    if (GetTag(reply, key::kError) == value::kDatabaseError) {
        view_.ShowError(
            QStringLiteral("Byl zjištěn problém s databází serveru, pokud potrvá, program se "
                           "automaticky prepne do nouzového režimu..."));
    }
}

void TaskExecutor::Settle() {
    SettleServerLag(measures_.ServerLag);
    view_.SetServerQuality(ServerQualityWord(measures_.ServerLag));
    state_ = kIdle;
}

void TaskExecutor::ShowLabels() {
    // The availability follows every growth of the task count.
    if (queue_.TaskCounter() == shownTaskCounter_) return;
    shownTaskCounter_ = queue_.TaskCounter();
    view_.SetAvailability(AvailabilityText(measures_.SuccessScore, measures_.FailureScore));
}

void TaskExecutor::RunTimeTick() {
    runSeconds_ = std::max(0LL, static_cast<long long>(std::floor(SecondsSince(startTime_))));
    bytesPerSecond_ = runSeconds_ > 0 ? totalDwn_ / runSeconds_ : 0;
    measures_.FailureScore = std::max(0.0, measures_.FailureScore - 0.05);
    if (measures_.SuccessScore > 1) measures_.SuccessScore -= 0.055;
}

}  // namespace dorva
