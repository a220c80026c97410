#pragma once
// One HTTP GET at a time, asked step by step: the executor and the update
// download poll it from their timers and never wait on it.

#include <cstddef>
#include <optional>
#include <string>

namespace dorva {

// The numbers State() reports. A transfer goes kRequesting → kResponse →
// kClosed when the server answers (any HTTP status is an answer), or
// kRequesting → kFailed when no answer comes at the connection level
// (refused, unreachable, host not found, ...).
enum TransferState : int {
    kTransferIdle = 0,        // nothing started, or cancelled
    kTransferRequesting = 5,  // sent, no answer yet
    kTransferClosed = 10,     // the answer is over and its body has been read out
    kTransferFailed = 11,     // no answer: the request-failed error
    kTransferResponse = 12,   // headers in; the body is being read
};

// Why the server's certificate was refused, when that is why a request got
// no answer. Each is a different thing for the operator to mend, so the user
// is told which.
enum class CertificateProblem {
    kNone,         // not refused (or the failure was another one)
    kSelfSigned,   // signed by itself, and not trusted as such
    kUntrusted,    // its issuer is not among the trusted authorities
    kExpired,      // its validity has ended
    kNotYetValid,  // its validity has not begun
    kWrongHost,    // made out to another host name than the one asked
    kInvalid,      // refused for another reason (revoked, damaged, wrong purpose)
};

class HttpTransfer {
public:
    virtual ~HttpTransfer() = default;

    // Starts a GET of `url` (bytes, already percent-encoded), dropping any
    // transfer under way. False when it cannot even start (a malformed
    // address): the request-failed error.
    virtual bool Start(const std::string& url) = 0;

    // True from Start() until the whole answer (headers and body) is in or
    // the request has failed. Headers followed by a stalled body are still
    // executing: the answer is not there yet.
    virtual bool StillExecuting() const = 0;

    // The status line as received ("HTTP/1.1 200 OK") and then one
    // "Name: value" line per header, joined by CR LF; empty before the answer.
    virtual std::string Headers() const = 0;

    // The next piece of the body, at most `max` bytes, of what has arrived.
    // std::nullopt: nothing new yet but more is coming; "": the body is
    // exhausted (or there is no transfer).
    virtual std::optional<std::string> GetChunk(std::size_t max) = 0;

    // Drops the transfer: afterwards the transfer is idle as if new.
    virtual void Cancel() = 0;

    virtual int State() const = 0;

    // Why the last request failed when the server's certificate was refused
    // (State() is kTransferFailed); kNone otherwise.
    virtual CertificateProblem RefusedCertificate() const { return CertificateProblem::kNone; }
};

}  // namespace dorva
