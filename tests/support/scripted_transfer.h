#pragma once
// A scripted HttpTransfer on the virtual time of a ManualScheduler: each
// Start() plays the next script (when the headers come, which body pieces
// come when, when the whole answer is in, or a failure), and the test reads
// back what was asked.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/http_transfer.h"
#include "tests/support/manual_scheduler.h"

namespace dorva::test {

struct TransferScript {
    // Start() itself fails: the request-failed error at once.
    bool startFails = false;
    // Milliseconds after Start() when the headers arrive; never when empty.
    std::optional<std::int64_t> headersAfter;
    // When the headers would arrive, the connection fails instead.
    bool refused = false;
    // Why it failed, when the server's certificate was refused.
    CertificateProblem certificate = CertificateProblem::kNone;
    std::string headers = "HTTP/1.1 200 OK";
    // Body pieces with their arrival in milliseconds after Start(), in time
    // order; a piece never arrives before the headers.
    std::vector<std::pair<std::int64_t, std::string>> pieces;
    // Milliseconds after Start() when the whole answer is in and the transfer
    // stops running; never when empty (the server stalls after what it
    // sent). Pieces timed later than this are read out slowly from an answer
    // that is already complete.
    std::optional<std::int64_t> answeredAfter;

    // The whole body `body` arrives with the headers, `after` ms after start.
    static TransferScript Answer(std::string body, std::int64_t after = 0);
    static TransferScript NoAnswer() { return {}; }
    static TransferScript StartFails();
    static TransferScript Refused(std::int64_t after = 0);
    // The connection fails `after` ms after start, its certificate refused.
    static TransferScript CertificateRefused(CertificateProblem problem, std::int64_t after = 0);
    // Headers `after` ms after start, and then the body stalls.
    static TransferScript Headers(std::int64_t after);
};

class ScriptedTransfer : public HttpTransfer {
public:
    explicit ScriptedTransfer(const ManualScheduler& time) : time_(time) {}

    // Scripts for the coming Start() calls, in order; once they are used up,
    // requests are never answered.
    void Expect(TransferScript script) { scripts_.push_back(std::move(script)); }

    // Every address Start() was given, in order.
    const std::vector<std::string>& Urls() const { return urls_; }
    int Cancels() const { return cancels_; }
    // The `max` of every GetChunk() call, in order.
    const std::vector<std::size_t>& ChunkRequests() const { return chunkRequests_; }

    bool Start(const std::string& url) override;
    bool StillExecuting() const override;
    std::string Headers() const override;
    std::optional<std::string> GetChunk(std::size_t max) override;
    void Cancel() override;
    int State() const override;
    CertificateProblem RefusedCertificate() const override;

private:
    bool HeadersIn() const;
    bool Answered() const;
    void Drop();

    const ManualScheduler& time_;
    std::deque<TransferScript> scripts_;
    std::vector<std::string> urls_;
    int cancels_ = 0;
    std::vector<std::size_t> chunkRequests_;

    bool active_ = false;
    TransferScript current_;
    std::int64_t startedAt_ = 0;
    std::size_t nextPiece_ = 0;
    std::string buffer_;
    bool closed_ = false;
};

}  // namespace dorva::test
