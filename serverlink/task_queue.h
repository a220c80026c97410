#pragma once
// Requests as tasks: a feature builds a request record, queues it and forgets
// it; the executor sends the waiting tasks one at a time, and the task's name
// ties the reply, or the failure, back to the sender.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_set>

#include "foundations/clock.h"
#include "serverlink/request_context.h"

namespace dorva {

// record + MakeTag(key, value); numbers in their ordinary decimal form.
std::string AddParam(std::string_view record, std::string_view key, std::string_view value);
std::string AddParam(std::string_view record, std::string_view key, long long value);

// One entry of the waiting list.
struct QueueItem {
    std::string id;    // the task id: its request address
    std::string name;  // the task name, which the reply's "VTD" must echo
    // 0 when queued, 2 after one failed attempt, 4 after two (the executor
    // drops an item that comes up with more than 3).
    int attempts = 0;

    bool operator==(const QueueItem&) const = default;
};

// Told of what changes the executor's work.
class TaskQueueObserver {
public:
    virtual ~TaskQueueObserver() = default;
    virtual void TaskQueued() = 0;
    virtual void QueueReset() = 0;
};

class TaskQueue {
public:
    // More waiting items than this, and the next task empties the list first.
    static constexpr std::size_t kMaxWaiting = 50;

    // `serverUrl` is the tracker script's address; requests go to
    // serverUrl + "?REQUEST=" + the percent-encoded record.
    TaskQueue(std::string serverUrl, const RequestContext& session, SecondsClock& clock);

    void SetObserver(TaskQueueObserver* observer) { observer_ = observer; }

    // Adds "CHCK" (when withCheck), queues the record as task `taskName`
    // (signed unless `login` is false) and returns the task id.
    std::string QueueRequest(std::string record, bool login, std::string_view taskName,
                             bool withCheck = true);
    // Queues without "CHCK"; QueueRequest's last step.
    std::string ExecuteRequest(const std::string& taskParameters, bool login, std::string_view taskName);
    // The request address; a signed record first gets "CST" and "UNM".
    std::string BuildRequestUrl(std::string record, bool signedRequest) const;

    // True when the task is finished or was never queued.
    bool GetTaskState(const std::string& taskId) const;
    // The last reply received when the task is finished, else "".
    std::string GetTaskResources(const std::string& taskId) const;

    // Empties the waiting list and the pending set and forgets the last
    // reply; the executor drops its transfer (the task in flight then ends
    // with what it had received).
    void ResetTaskQueue();

    long long TaskCounter() const { return taskCounter_; }
    double LastRequestTime() const { return lastRequestTime_; }
    const std::string& TasksCache() const { return tasksCache_; }
    std::size_t WaitingCount() const { return waiting_.size(); }
    const std::deque<QueueItem>& Waiting() const { return waiting_; }

    // The executor's side.
    QueueItem TakeFirst();
    void Requeue(QueueItem item) { waiting_.push_back(std::move(item)); }
    // The task is over: no longer pending, and `reply` is the last reply.
    void FinishTask(const std::string& taskId, std::string reply);

private:
    std::string serverUrl_;
    const RequestContext& session_;
    SecondsClock& clock_;
    TaskQueueObserver* observer_ = nullptr;

    std::deque<QueueItem> waiting_;
    // Ids never contain "<" or ">" (they are percent-encoded), so a set of
    // ids behaves as the text of ">id<" entries it stands for.
    std::unordered_set<std::string> pending_;
    std::string tasksCache_;
    long long taskCounter_ = 0;
    double lastRequestTime_ = 0;
};

}  // namespace dorva
