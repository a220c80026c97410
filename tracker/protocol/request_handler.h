#pragma once
// The seam between the HTTP layer and the game service: the HTTP layer
// decodes "?REQUEST=", hands the record (Windows-1250 bytes) to a handler
// and sends back the reply record it returns.

#include <optional>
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

// The reply to a record the service will not take now (the password queue
// is full, a rate is exceeded): without "VTD", so the client counts a failed
// task and shows the failure it has for that task: the entry is tried again
// 13 s later, a sign-in or a registration shows that the server could not
// be reached and gives the form back, a message stays typed in its window.
// Every other reply the client knows for these tasks says something untrue
// ("BADPW", "DB") or nothing at all (an "ERROR" of unknown type).
inline constexpr std::string_view kBusyType = "BUSY";  // the client reads no "TYP" without "VTD"
inline std::string BusyRecord() {
    return MakeTag(key::kCommand, value::kError) + MakeTag(key::kErrorType, kBusyType);
}

struct RequestContext {
    std::string peerAddress;  // the client's IP address, as text
    bool admitted = false;    // a slow record that Admit has taken: what it checked holds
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

    // Asked for a slow record before it waits for a slow thread: its reply
    // when it is answered at once (the queue of slow records is full, or
    // the record needs no slow work after all), or nothing, and then the
    // record holds a place in the queue until ReleasePlace, which comes after its
    // Handle or when it is dropped unhandled.
    virtual std::optional<std::string> Admit(std::string_view /*record*/, const RequestContext& /*context*/) {
        return std::nullopt;
    }
    virtual void ReleasePlace() {}
};

}  // namespace dorva::tracker
