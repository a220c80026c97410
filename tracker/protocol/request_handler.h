#pragma once
// The seam between the HTTP layer and the game service: the HTTP layer
// decodes "?REQUEST=", hands the record (Windows-1250 bytes) to a handler
// and sends back the reply record it returns.

#include <string>
#include <string_view>

#include "foundations/protocol.h"
#include "foundations/tag_record.h"

namespace dorva::tracker {

// The reply to a record that cannot be read or names no command it knows:
// without "VTD", so the client counts a failed task.
inline std::string BadRequestRecord() {
    return MakeTag(key::kCommand, value::kError) + MakeTag(key::kErrorType, value::kBadRequest);
}

struct RequestContext {
    std::string peerAddress;  // the client's IP address, as text
};

class RequestHandler {
public:
    virtual ~RequestHandler() = default;

    // True when handling this record does slow work (password hashing) and
    // must run away from the threads that answer polls.
    virtual bool IsSlow(std::string_view record) const = 0;

    // The reply record for a decoded request record. Safe to call from
    // several threads at once.
    virtual std::string Handle(std::string_view record, const RequestContext& context) = 0;
};

}  // namespace dorva::tracker
