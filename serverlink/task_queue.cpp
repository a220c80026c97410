/*
 * Queues requests as tasks. QueueRequest may append the three list marks, counts the task and
 * hands it to ExecuteRequest, which builds the request address, marks it pending, appends a
 * waiting item and tells the observer. The executor pulls items with TakeFirst, may put them back
 * with Requeue, and ends each task with FinishTask. FinishTask stores the reply in one shared
 * cache and clears the pending mark, which GetTaskState and GetTaskResources then read. Because
 * the id is the address, two identical records share one pending entry, and finishing either one
 * finishes both. ResetTaskQueue wipes all of this and tells the observer.
 */
#include "serverlink/task_queue.h"

#include "foundations/files.h"
#include "foundations/protocol.h"
#include "foundations/tag_record.h"

namespace dorva {

namespace {

// A list mark goes into "CHCK" only as exactly one character.
std::string Mark(const std::string& value) {
    // For example "a" stays "a", while "" or "ab" becomes a space, so the CHCK value always has
    // three characters.
    return value.size() == 1 ? value : " ";
}

}  // namespace

// Works on a copy: the caller's record is unchanged, and the new tag goes at its end.
std::string AddParam(std::string_view record, std::string_view key, std::string_view value) {
    std::string out(record);
    out += MakeTag(key, value);
    return out;
}

std::string AddParam(std::string_view record, std::string_view key, long long value) {
    // std::to_string gives plain decimal, so -5 becomes "-5".
    return AddParam(record, key, std::to_string(value));
}

TaskQueue::TaskQueue(std::string serverUrl, const RequestContext& session, SecondsClock& clock)
    : serverUrl_(std::move(serverUrl)), session_(session), clock_(clock) {}

std::string TaskQueue::QueueRequest(std::string record, bool login, std::string_view taskName,
                                    bool withCheck) {
    if (withCheck) {
        // The marks keep a fixed order (OlCheck, GlCheck, T3Check), so each position stands for
        // one list.
        record += MakeTag(key::kListMarks,
                          Mark(session_.OlCheck()) + Mark(session_.GlCheck()) + Mark(session_.T3Check()));
    }
    // Counts every queued request, including ones a later overflow clear or reset throws away.
    ++taskCounter_;
    std::string id = ExecuteRequest(record, login, taskName);
    lastRequestTime_ = clock_.ClockSeconds();
    return id;
}

std::string TaskQueue::ExecuteRequest(const std::string& taskParameters, bool login,
                                      std::string_view taskName) {
    std::string address = BuildRequestUrl(taskParameters, login);
    // A queue this long means the server has not kept up for a while; what
    // waits is stale, and the senders' own timers will ask again.
    if (waiting_.size() > kMaxWaiting) waiting_.clear();
    // The id is marked pending before the observer hears of it, so the executor never sees an item
    // that is not yet pending.
    pending_.insert(address);
    waiting_.push_back({address, std::string(taskName), 0});
    if (observer_ != nullptr) observer_->TaskQueued();
    return address;
}

// Takes the record by value, so the session tags go onto a copy.
std::string TaskQueue::BuildRequestUrl(std::string record, bool signedRequest) const {
    if (signedRequest) {
        record += MakeTag(key::kSessionToken, session_.SessionToken());
        record += MakeTag(key::kUserName, session_.GetUserName());
    }
    // The whole record, token included, is percent-encoded, which keeps "<" and ">" out of the id.
    return serverUrl_ + "?REQUEST=" + PercentEncode(record);
}

bool TaskQueue::GetTaskState(const std::string& taskId) const {
    // This only tests membership, so an id that was never queued also reads as finished.
    return !pending_.contains(taskId);
}

std::string TaskQueue::GetTaskResources(const std::string& taskId) const {
    // One cache serves every task: it holds the reply of whichever task finished last. It must be
    // read before the next task ends.
    return GetTaskState(taskId) ? tasksCache_ : std::string();
}

void TaskQueue::ResetTaskQueue() {
    waiting_.clear();
    pending_.clear();
    tasksCache_.clear();
    lastRequestTime_ = 0;
    if (observer_ != nullptr) observer_->QueueReset();
}

// Precondition: the list is not empty, because front() on an empty deque is undefined.
QueueItem TaskQueue::TakeFirst() {
    QueueItem item = std::move(waiting_.front());
    waiting_.pop_front();
    return item;
}

void TaskQueue::FinishTask(const std::string& taskId, std::string reply) {
    tasksCache_ = std::move(reply);
    pending_.erase(taskId);
}

}  // namespace dorva
