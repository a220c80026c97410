#pragma once
// What waits in a TaskQueue, read back as task names and request records.

#include <string>
#include <vector>

#include "foundations/files.h"
#include "serverlink/task_queue.h"

namespace dorva::test {

struct QueuedRequest {
    std::string name;    // the task name
    std::string record;  // the request record as sent, "CST"/"UNM" included when signed
};

// The record inside a request address (everything after "?REQUEST=").
inline std::string RequestRecord(const std::string& url) {
    const std::size_t at = url.find("?REQUEST=");
    std::string record;
    if (at != std::string::npos) PercentDecode(std::string_view(url).substr(at + 9), record);
    return record;
}

inline std::vector<QueuedRequest> QueuedRequests(const TaskQueue& queue) {
    std::vector<QueuedRequest> out;
    for (const QueueItem& item : queue.Waiting()) out.push_back({item.name, RequestRecord(item.id)});
    return out;
}

inline std::vector<std::string> QueuedNames(const TaskQueue& queue) {
    std::vector<std::string> names;
    for (const auto& request : QueuedRequests(queue)) names.push_back(request.name);
    return names;
}

}  // namespace dorva::test
