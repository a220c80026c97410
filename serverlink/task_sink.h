#pragma once
// Where the executor hands every finished task: to the dispatcher when the
// reply echoes the task's name, to the failure handler otherwise.

#include <string>

#include "platform/http_transfer.h"

namespace dorva {

class TaskSink {
public:
    virtual ~TaskSink() = default;

    // The reply's "VTD" equals the task's name. `taskId` is the request
    // address; `reply` the whole reply text, which is also
    // GetTaskResources(taskId) until the next task ends.
    virtual void HandleReply(const std::string& taskId, const std::string& reply) = 0;

    // The task ended without a usable reply (its second attempt failed, its
    // re-queued item came up again, or the reply did not echo its name).
    virtual void HandleTaskFailure(const std::string& taskName) = 0;

    // The same failure, when its last attempt failed because the server's
    // certificate was refused: the user must learn that, not that the
    // server is down.
    virtual void HandleCertificateRefusal(const std::string& taskName, CertificateProblem problem) = 0;
};

}  // namespace dorva
