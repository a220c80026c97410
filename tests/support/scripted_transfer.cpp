/*
 * Plays one TransferScript per Start() against the ManualScheduler's clock: the named constructors
 * build scripts, Start() takes the next queued one, and every query compares the time since
 * Start() with the script's offsets. HeadersIn() and Answered() are the two clock tests the rest
 * builds on. State() orders them into requesting, failed, response and closed. GetChunk() moves
 * due pieces into buffer_ and hands them out at most `max` bytes at a time. Drop() clears the
 * state of one transfer, so neither Cancel() nor a new Start() sees what the previous script left.
 */
#include "tests/support/scripted_transfer.h"

#include <algorithm>

namespace dorva::test {

TransferScript TransferScript::Answer(std::string body, std::int64_t after) {
    // Built on Headers(after), so the headers, the single body piece and the end of the answer all
    // fall at the same offset; e.g. Answer("x", 30) brings all three at 30 ms.
    TransferScript script = Headers(after);
    script.pieces.emplace_back(after, std::move(body));
    script.answeredAfter = after;
    return script;
}

TransferScript TransferScript::StartFails() {
    TransferScript script;
    script.startFails = true;
    return script;
}

TransferScript TransferScript::Refused(std::int64_t after) {
    // headersAfter stays set because Answered() and State() take it as the moment the connection
    // fails.
    TransferScript script = Headers(after);
    script.refused = true;
    return script;
}

TransferScript TransferScript::CertificateRefused(CertificateProblem problem, std::int64_t after) {
    TransferScript script = Refused(after);
    script.certificate = problem;
    return script;
}

TransferScript TransferScript::Headers(std::int64_t after) {
    TransferScript script;
    script.headersAfter = after;
    return script;
}

bool ScriptedTransfer::Start(const std::string& url) {
    // The url is recorded even when this script makes Start() fail.
    Drop();
    urls_.push_back(url);
    if (!scripts_.empty()) {
        current_ = std::move(scripts_.front());
        scripts_.pop_front();
    } else {
        current_ = TransferScript::NoAnswer();
    }
    // A failed start leaves active_ false, and State() then reports failed from
    // current_.startFails until the next Drop().
    if (current_.startFails) return false;
    active_ = true;
    startedAt_ = time_.Now();
    return true;
}

bool ScriptedTransfer::HeadersIn() const {
    return active_ && current_.headersAfter && time_.Now() >= startedAt_ + *current_.headersAfter;
}

bool ScriptedTransfer::Answered() const {
    // A refused connection ends the transfer when the headers would have come.
    const std::optional<std::int64_t> over =
        current_.refused ? current_.headersAfter : current_.answeredAfter;
    return active_ && over && time_.Now() >= startedAt_ + *over;
}

bool ScriptedTransfer::StillExecuting() const {
    return active_ && !Answered();
}

std::string ScriptedTransfer::Headers() const {
    return HeadersIn() && !current_.refused ? current_.headers : std::string();
}

std::optional<std::string> ScriptedTransfer::GetChunk(std::size_t max) {
    chunkRequests_.push_back(max);
    if (State() != kTransferResponse) return std::string();
    const std::int64_t elapsed = time_.Now() - startedAt_;
    // Pieces that are due join buffer_ in order; e.g. with pieces at 0 and 50 ms and 30 ms
    // elapsed, only the first moves.
    while (nextPiece_ < current_.pieces.size() && current_.pieces[nextPiece_].first <= elapsed) {
        buffer_ += current_.pieces[nextPiece_++].second;
    }
    if (!buffer_.empty()) {
        const std::size_t n = std::min(max, buffer_.size());
        std::string piece = buffer_.substr(0, n);
        buffer_.erase(0, n);
        return piece;
    }
    // With nothing buffered it is still waiting (nullopt) while pieces are due later or the answer
    // is incomplete; otherwise the empty string marks the end and State() turns closed.
    if (nextPiece_ < current_.pieces.size() || !Answered()) return std::nullopt;
    closed_ = true;
    return std::string();
}

void ScriptedTransfer::Cancel() {
    ++cancels_;
    Drop();
}

void ScriptedTransfer::Drop() {
    active_ = false;
    current_ = {};
    nextPiece_ = 0;
    buffer_.clear();
    closed_ = false;
}

int ScriptedTransfer::State() const {
    if (!active_) return current_.startFails ? kTransferFailed : kTransferIdle;
    if (!HeadersIn()) return kTransferRequesting;
    if (current_.refused) return kTransferFailed;
    return closed_ ? kTransferClosed : kTransferResponse;
}

CertificateProblem ScriptedTransfer::RefusedCertificate() const {
    return State() == kTransferFailed ? current_.certificate : CertificateProblem::kNone;
}

}  // namespace dorva::test
